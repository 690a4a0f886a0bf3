/*
 * A timer polls for the application's active modal window, since such a window runs its own event
 * loop while the code that opened it waits. Each showing found takes one action from the front of
 * the queue. Apri and Quando only append to that queue, so they must be called before the window
 * comes up.
 */
#include "tests/support/gestione.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "archives/ManArcConfig.h"
#include "archives/frmManarc.h"
#include "startup/FileCartelle.h"

namespace zoqtest {

namespace {
// A count, not a flag: when one of two living objects goes, Attiva stays true.
int attive = 0;
}

GestioneArchivi::GestioneArchivi() {
    ++attive;
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { controlla(); });
    timer_.start();
}

GestioneArchivi::~GestioneArchivi() {
    timer_.stop();
    --attive;
}

bool GestioneArchivi::Attiva() { return attive > 0; }

void GestioneArchivi::Apri(const QString& percorso) {
    coda_.push_back([percorso](frmManarc& f) { Scegli(f, percorso); });
}

void GestioneArchivi::Quando(std::function<void(frmManarc&)> azione) {
    coda_.push_back(std::move(azione));
}

void GestioneArchivi::Scegli(frmManarc& f, const QString& percorso) {
    if (percorso.isEmpty()) {
        f.cmdEsci->click();
        return;
    }
    ManArcConfig().DirCorrente = DividiPercorso(percorso, 2);
    f.RicaricaFiles();
    f.SelezionaFile(NomeFile(percorso));
    const QListWidgetItem* voce = f.lstFile->currentItem();
    // The chosen row is compared by its text, so that an archive not in the list never leads to
    // opening another one.
    if (!voce || voce->text() != NomeFile(percorso)) {
        f.cmdEsci->click();
        QTest::qFail(("Archivio non elencato: " + percorso).toUtf8().constData(), __FILE__,
                     __LINE__);
        return;
    }
    f.cmdAprire->click();
}

void GestioneArchivi::controlla() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || w->objectName() != QLatin1String("frmManarc")) return;
    auto& f = static_cast<frmManarc&>(*w);
    ++Viste;
    if (coda_.empty()) {
        f.cmdEsci->click();
        QTest::qFail("Gestione archivi mostrata senza risposta preparata", __FILE__, __LINE__);
        return;
    }
    // Taken out before it runs, so an action that calls Rimaste or Quando sees the queue without
    // itself.
    auto azione = std::move(coda_.front());
    coda_.pop_front();
    azione(f);
}

}  // namespace zoqtest
