/*
 * A timer looks every 5 ms for the active modal window, logs its name, title, help topic and label
 * texts, and hands it to the next scripted action. Actions wait in a queue under a window name and
 * are used strictly in order, so a test queues them before the call that opens the windows. A
 * window that is not the one expected next is closed and noted, and the destructor makes a test
 * failure of those.
 */
#include "tests/archives/Finestre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "archives/FinestraAvanzamento.h"
#include "tests/support/gestione.h"

namespace zoqtest {

Finestre::Finestre() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { controlla(); });
    timer_.start();
}

Finestre::~Finestre() {
    timer_.stop();
    if (!Inattese.isEmpty())
        QTest::qFail(("Finestre inattese: " + Inattese.join(", ")).toUtf8().constData(), __FILE__,
                     __LINE__);
}

void Finestre::Quando(const QString& nome, Azione azione) {
    coda_.emplace_back(nome, std::move(azione));
}

void Finestre::Codice(const QString& testo) {
    Quando("frmManArcAskPwd", [testo](QWidget* w) {
        auto* t = w->findChild<QLineEdit*>("txtCodice");
        // keyClicks types into what is already there, so the field is emptied first.
        t->clear();
        QTest::keyClicks(t, testo);
        w->findChild<QAbstractButton*>("cmdConferma")->click();
    });
}

void Finestre::Chiudi(const QString& nome) {
    Quando(nome, [](QWidget* w) { w->close(); });
}

void Finestre::Esci(const QString& nome) {
    Quando(nome, [](QWidget* w) { w->findChild<QAbstractButton*>("cmdEsci")->click(); });
}

QStringList Finestre::Nomi() const {
    QStringList r;
    for (const auto& v : viste_) r << v.Nome;
    return r;
}

void Finestre::controlla() {
    QWidget* w = QApplication::activeModalWidget();
    // Progress windows do their work and close themselves.
    if (!w || !w->isVisible() || dynamic_cast<FinestraAvanzamento*>(w) ||
        w->objectName() == "frmManArcCopieSicEsegui")
        return;
    if (w->objectName() == "frmManarc" && GestioneArchivi::Attiva()) return;
    FinestraVista v;
    v.Nome = w->objectName();
    v.Titolo = w->windowTitle();
    v.Argomento = w->property("HelpContextID");
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->objectName().isEmpty()) v.Testi[l->objectName()] = l->text();
    viste_.push_back(v);
    // With A then B queued, a B shown first is closed as unexpected and A stays at the front.
    if (coda_.empty() || coda_.front().first != w->objectName()) {
        Inattese << w->objectName();
        w->close();
        return;
    }
    // The entry leaves the queue before its action runs, so whatever the action does finds the
    // next expected window in front.
    Azione a = std::move(coda_.front().second);
    coda_.pop_front();
    a(w);
}

}  // namespace zoqtest
