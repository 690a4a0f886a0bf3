/*
 * Helpers that let a test prepare, start and drive the real calculator window. Avvia builds the
 * configuration lines, starts the program, waits for the window and steps past the logo; Premi and
 * Quando_Aperta then act on it through Qt's focus and modal state. Azzera_Impostazioni and
 * Impostazione_Salvata meet the program only through the settings file, so stored values have to
 * be prepared before Avvia if the start is to see them.
 */
#include "tests/calculator/Calcolatrice.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace calctest {

QStringList Righe_Config(const QMap<QString, QString>& valori) {
    Inizializza_Risorse();
    QFile file(":/zoqcalc/Configurazione.txt");
    file.open(QIODevice::ReadOnly);
    QStringList righe = Carica_Righe_Config(QString::fromUtf8(file.readAll()));
    for (auto v = valori.begin(); v != valori.end(); ++v) {
        // Lines are replaced or removed, not added: a key without a line in the text leaves the
        // list as it was.
        for (qsizetype i = 0; i < righe.size(); ++i) {
            const QString chiave = righe[i].section('=', 0, 0).trimmed();
            if (chiave != v.key()) continue;
            // Null and empty differ: QString() drops the line, while "" keeps it as key = "".
            if (v.value().isNull())
                righe.removeAt(i);
            else
                righe[i] = v.key() + " = \"" + v.value() + "\"";
            // Only the first line with the key changes, and the index is not used again after
            // removeAt has shifted the list.
            break;
        }
    }
    return righe;
}

static QString Chiave(const QString& nome) {
    return "Software/Vobra/VobraCalc/ZoqCalc/Impostazioni/" + nome;
}

void Azzera_Impostazioni(const QMap<QString, QString>& valori) {
    // The old file goes first, so keys from an earlier test don't survive beside the new ones. The
    // values reach the disk at the latest when s is destroyed on return.
    QFile::remove(Radice_Registro::Percorso_File());
    QSettings s(Radice_Registro::Percorso_File(), QSettings::IniFormat);
    for (auto v = valori.begin(); v != valori.end(); ++v) s.setValue(Chiave(v.key()), v.value());
}

QString Impostazione_Salvata(const QString& nome) {
    return QSettings(Radice_Registro::Percorso_File(), QSettings::IniFormat)
        .value(Chiave(nome))
        .toString();
}

// Calls the timer's handler directly instead of waiting for real ticks, until the handler hides
// the logo panel.
void Via_Logo(TfrmCalcolatrice& finestra) {
    while (finestra.findChild<QWidget*>("pnlSplash")->isVisible()) finestra.TimerTimer();
}

std::unique_ptr<TAvvio> Avvia(const QMap<QString, QString>& config) {
    auto avvio = std::make_unique<TAvvio>();
    avvio->Righe_Config = Righe_Config(config);
    // qFail records the failure but doesn't leave the test function, so the caller still gets an
    // object, whose Finestra may be null.
    if (!Avvia_Calcolatrice(*avvio) || !avvio->Finestra) {
        QTest::qFail("the calculator did not start", __FILE__, __LINE__);
        return avvio;
    }
    if (!QTest::qWaitForWindowExposed(avvio->Finestra.get())) qWarning("window not exposed");
    Via_Logo(*avvio->Finestra);
    return avvio;
}

void Quando_Aperta(std::function<void(QDialog*)> azione) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    // A modal dialog's exec() blocks the caller but runs its own event loop, in which this timer
    // keeps firing. That is why it must be started beforehand.
    QObject::connect(timer, &QTimer::timeout, [timer, azione] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isVisible() || QApplication::activeWindow() != dialogo) return;
        // Stopped before azione runs, since azione may process events and a further tick would
        // call it a second time.
        timer->stop();
        timer->deleteLater();
        azione(dialogo);
        if (dialogo->isVisible()) dialogo->close();
    });
    timer->start();
}

void Premi(QWidget* finestra, const QString& tasti) {
    static const QMap<QString, Qt::Key> nomi = {
        {"Invio", Qt::Key_Return}, {"Esc", Qt::Key_Escape},     {"Canc", Qt::Key_Delete},
        {"Bksp", Qt::Key_Backspace}, {"Fine", Qt::Key_End},      {"PagSu", Qt::Key_PageUp},
        {"PagGiu", Qt::Key_PageDown}, {"Tab", Qt::Key_Tab},      {"Giu", Qt::Key_Down},
        {"F1", Qt::Key_F1},   {"F2", Qt::Key_F2},   {"F3", Qt::Key_F3},   {"F4", Qt::Key_F4},
        {"F5", Qt::Key_F5},   {"F6", Qt::Key_F6},   {"F7", Qt::Key_F7},   {"F8", Qt::Key_F8},
        {"F9", Qt::Key_F9},   {"F11", Qt::Key_F11}};
    for (QString parola : tasti.split(' ', Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers modificatori;
        if (parola.startsWith("Ctrl+")) {
            modificatori = Qt::ControlModifier;
            parola = parola.mid(5);
        }
        // Looked up again for each word, because a key such as Tab can move the focus. Focus in
        // another window is ignored and the keys go to finestra itself.
        QWidget* destinatario = QApplication::focusWidget() && QApplication::focusWidget()->window() ==
                                                                   finestra->window()
                                    ? QApplication::focusWidget()
                                    : finestra;
        if (nomi.contains(parola)) {
            QTest::keyClick(destinatario, nomi[parola], modificatori);
        } else if (modificatori != Qt::NoModifier) {
            // Qt's codes for letters and digits equal their upper-case character codes: "Ctrl+c"
            // leaves "c", then 'C' (0x43), which is Qt::Key_C.
            QTest::keyClick(destinatario, Qt::Key(parola.toUpper().at(0).unicode()), modificatori);
        } else {
            for (QChar c : parola) QTest::keyClicks(destinatario, QString(c));
        }
    }
}

}  // namespace calctest
