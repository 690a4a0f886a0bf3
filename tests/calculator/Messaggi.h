#pragma once
// The scripted desktop: while one lives, every box the calculator shows is
// recorded and answered with the next queued button (OK when none is
// queued), every address it opens is recorded and answered with the next
// queued answer (taken when none is queued), and its print dialog prints to
// the PDF file File_Stampa (cancelled while that is empty). Outside one, any
// of them fails the running test.

#include <QList>
#include <QStringList>
#include <QUrl>

#include "calculator/Global.h"
#include "calculator/Servizi.h"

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
    bool Apri_Indirizzo(const QUrl& indirizzo) override;
    bool Scegli_Stampante(QPrinter& stampante, QWidget* padre) override;
    QStringList Testi() const;

    QList<Messaggio> Visti;
    QList<int> Risposte;
    QList<QUrl> Indirizzi;
    QList<bool> Aperture;
    QString File_Stampa;
    int Dialoghi_Stampa = 0;
};

// Installed by the test main for the whole process.
void Vieta_Messaggi();

}  // namespace calctest
