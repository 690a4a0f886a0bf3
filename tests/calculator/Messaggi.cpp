#include "tests/calculator/Messaggi.h"

#include <QTest>

namespace calctest {

Messaggi::Messaggi() { Imposta_Servizi(this); }

Messaggi::~Messaggi() { Vieta_Messaggi(); }

int Messaggi::Mostra_Messaggio(const QString& testo, const QString& titolo, int flags) {
    Visti.append({testo, titolo, flags});
    return Risposte.isEmpty() ? Pulsante_Ok : Risposte.takeFirst();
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
        return Pulsante_Annulla;
    }
};
Nessun_Messaggio nessuno;
}  // namespace

void Vieta_Messaggi() { Imposta_Servizi(&nessuno); }

}  // namespace calctest
