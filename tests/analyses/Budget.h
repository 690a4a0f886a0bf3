#pragma once
// The analyses' archive: EUR (main) and USD at 0.8, an account in each;
// "Spesa" (expense, -100 a month) and "Stipendio" (income, 2000 a month);
// settled and unsettled rows of 2023 and 2024. The filtered list's tests add
// master rows and transactions of their own with the helpers below.

#include "tests/support/archivio.h"

namespace zoqtest {

struct ArchivioBudget : ArchivioAperto {
    ArchivioBudget();
    qint32 spesa = 0, stipendio = 0, cassa = 0, dollari = 0;
    void Movimento(const QDate& giorno, qint32 risorsa, qint32 gruppo, double ent, double usc,
                   bool saldato = true);

    // Master rows; each returns its ID.
    qint32 Sottogruppo(qint32 gruppo, const QString& nome, bool inUso = true);
    qint32 Soggetto(const QString& nome);
    qint32 Destinazione(const QString& nome);
    qint32 Modalita(qint32 risorsa, const QString& nome);
    qint32 Raggruppamento(const QString& nome, const QList<qint32>& gruppiInteri,
                          const QList<qint32>& sottogruppi);

    // A transaction with every field the analyses read; IDs of 0 are stored
    // as Null. Returns its MovID.
    struct Riga {
        QDate giorno = {};
        qint32 risorsa = 0;
        double ent = 0, usc = 0;
        bool saldato = true;
        QString desc = {};
        qint32 gruppo = 0, sottogruppo = 0, soggetto = 0, destinazione = 0, modalita = 0;
        QString rif = {}, check = {};
        qint32 giroconto = 0;
    };
    qint32 Scrivi(const Riga& r);
};

}  // namespace zoqtest
