#include "calculator/Servizi.h"
#include "tests/calculator/Messaggi.h"

#include <QPrinter>
#include <QTest>

namespace calctest {

Messaggi::Messaggi() { Imposta_Servizi(this); }

Messaggi::~Messaggi() { Vieta_Messaggi(); }

int Messaggi::Mostra_Messaggio(const QString& testo, const QString& titolo, int flags) {
    Visti.append({testo, titolo, flags});
    // Answers are used up in order: with two queued, the third box gets Pulsante_Ok.
    return Risposte.isEmpty() ? Pulsante_Ok : Risposte.takeFirst();
}

bool Messaggi::Apri_Indirizzo(const QUrl& indirizzo) {
    Indirizzi.append(indirizzo);
    return Aperture.isEmpty() ? true : Aperture.takeFirst();
}

bool Messaggi::Scegli_Stampante(QPrinter& stampante, QWidget*) {
    // Counted before the file check, so cancelled dialogs are included.
    ++Dialoghi_Stampa;
    if (File_Stampa.isEmpty()) return false;
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(File_Stampa);
    return true;
}

QStringList Messaggi::Testi() const {
    QStringList testi;
    for (const Messaggio& m : Visti) testi << m.testo;
    return testi;
}

namespace {
class Nessun_Messaggio : public Servizi_Calcolatrice {
public:
    int Mostra_Messaggio(const QString& testo, const QString&, int) override {
        QTest::qFail(qPrintable("message box not expected: " + testo), __FILE__, __LINE__);
        // qFail returns, so the calculator still needs an answer to carry on with.
        return Pulsante_Annulla;
    }
    bool Apri_Indirizzo(const QUrl& indirizzo) override {
        QTest::qFail(qPrintable("address not expected: " + indirizzo.toString()), __FILE__,
                     __LINE__);
        return false;
    }
    bool Scegli_Stampante(QPrinter&, QWidget*) override {
        QTest::qFail("print dialog not expected", __FILE__, __LINE__);
        return false;
    }
};
// Lives for the whole process, because Imposta_Servizi is handed its address.
Nessun_Messaggio nessuno;
}  // namespace

void Vieta_Messaggi() { Imposta_Servizi(&nessuno); }

}  // namespace calctest
