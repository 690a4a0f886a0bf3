#pragma once
// Surroundings of the invoicing imports' tests: an open archive with two
// accounts ("Banca", "Cassa"), an income, an expense and a mixed category
// ("Vendite", "Acquisti", "Varie", the first with the sub-category
// "Fatture"), the scripted seam with the clock at 15/01/2024, archives of
// the product written into the test folder, and the wizard driven through
// its named controls.

#include <QString>
#include <QStringList>

#include "exchange/ImportazioneQuarzeo.h"
#include "tests/fixtures/ArchivioQuarzeo.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"

namespace zoqtest {

struct ProvaQuarzeo {
    ArchivioAperto a;
    Copione c;
    qint32 banca = 0, cassa = 0, vendite = 0, acquisti = 0, varie = 0, fatture = 0;

    ProvaQuarzeo();
    ~ProvaQuarzeo();

    // A .qzt of the test folder with TConfig and the tables.
    QString Scrivi(const ConfigQuarzeo& config, const QVector<TabellaJet>& tabelle,
                   const QString& codice = QString());

    // cmdSucc, with an OK queued for each box in attese; the texts of the
    // boxes shown during the click.
    QStringList Avanti(ImportazioneQuarzeo& f, int attese = 0);
    // From panel 0 to panel 2: the file, the period (dd/mm/yyyy texts) and
    // the check box; the boxes shown (an empty list when it got there).
    QStringList FinoAiCandidati(ImportazioneQuarzeo& f, const QString& file, const QString& dal,
                                const QString& al, bool soloNuovi = false);
    // From panel 2 on: through the parameters to "Avvia importazione"; the
    // result label's text.
    QString Registra(ImportazioneQuarzeo& f, int attese = 0);

    // The transactions in MovID order: "dd/mm/yyyy|Desc|Ent|Usc|sal|GruppoID|
    // SottogruppoID|RisorsaID|ImportQZ|check|Giroconto", Null as "-".
    QStringList Movimenti();
    // Every table an import may change, as text.
    QString Stato();
};

}  // namespace zoqtest
