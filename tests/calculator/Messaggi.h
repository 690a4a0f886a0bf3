#pragma once
// Scripted message boxes: while one lives, every box the calculator shows is
// recorded and answered with the next queued button (OK when none is queued).
// Outside one, a box fails the running test.

#include <QList>
#include <QStringList>

#include "calculator/Global.h"

namespace calctest {

class Messaggi : public Servizi_Calcolatrice {
public:
    struct Messaggio {
        QString testo;
        QString titolo;
        int flags;
    };
    Messaggi();
    ~Messaggi() override;
    int Mostra_Messaggio(const QString& testo, const QString& titolo, int flags) override;
    QStringList Testi() const;

    QList<Messaggio> Visti;
    QList<int> Risposte;
};

// Installed by the test main for the whole process.
void Vieta_Messaggi();

}  // namespace calctest
