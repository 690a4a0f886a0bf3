#include "tools/VariazioniAutomatiche.h"

#include <QApplication>

#include "startup/AvviaRiorganizzazione.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"

bool EseguiVariazione(const QString& sql, const QVariantList& valori, qint32 risorsaGiroconti) {
    jet::Database& db = *DatiArchivio().DbArchivio;
    win::InizioAttesa();
    bool fatta = false;
    bool fallita = false;
    Errore errore(0, QString());
    try {
        jet::Transazione transazione(db);
        try {
            if (risorsaGiroconti != 0)
                db.Execute(QStringLiteral("DELETE FROM T_Mov WHERE Giroconto IN (SELECT Giroconto "
                                          "FROM T_Mov WHERE RisorsaID=? AND Giroconto<>0)"),
                           {risorsaGiroconti});
            db.Execute(sql, valori);
        } catch (...) {
            errore = ErroreCorrente();
            fallita = true;
        }
        // The statement stands only with the rebuild it needs.
        if (!fallita && AvviaRiorganizzazione(false)) {
            transazione.Commit();
            fatta = true;
        }
    } catch (...) {
        errore = ErroreCorrente();
        fallita = true;
    }
    win::FineAttesa();
    if (fallita)
        Avviso(QStringLiteral("Si è verificato il seguente errore durante la variazione: ") +
               QString::number(errore.Number) + QLatin1Char('-') + TestoErrore(errore));
    return fatta;
}
