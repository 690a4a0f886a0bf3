#pragma once
// The open archive: the one program-wide record through which every window
// reaches the archive's database and its table recordsets.

#include "platform/jet/jet.h"

#include <QString>
#include <QVariant>

// The panel the main window shows: none while an archive opens, the home
// page or the register.
enum class ModoPrincipale : short { Nessuno = -1, PaginaIniziale = 0, Registro = 1 };

struct TDatiArchivio {
    bool StartHP = true;
    QString NomeArchivio;
    QString CodiceAccesso;
    jet::DatabasePtr DbArchivio;
    short VersioneDB = 0;
    // One table recordset on index "00i" per table.
    jet::RecordsetPtr rsRisorse, rsMov, rsGruppi, rsSottogruppi, rsSoggetti, rsModalita, rsTotali,
        rsCFG, rsDestinazioni, rsDescrizioni, rsValute, rsRaggruppamenti, rsScadenze, rsRubrica,
        rsAgenda, rsSchedeLibere, rsInvestimenti, rsCont;
    qint32 NumDecimali = 2;
    QString FormatoNumeri = QStringLiteral("#,##0.00");
    qint32 IDValutaPrincipale = 0;
    bool bMovModificati = false;
    bool bCaricamentoMese = false;
    bool AutoSaldo = false;
    bool SFONDOGRAFICIBIANCO = false;
    bool bWinRepos = false;
    short ColonnaOrdine = 0;
    bool SfondoExcelDefault = true;
    ModoPrincipale ModoMain = ModoPrincipale::Nessuno;
    bool bMultimediaCDROM = false;
    QVariant TaskCalcolatrice;  // empty until the calculator was started
};

TDatiArchivio& DatiArchivio();

// The number format of amounts with that many decimals: "#,##0", then "."
// and one "0" per decimal.
QString FormatoNumeriDecimali(qint32 decimali);

// The home-page settings of the open archive.
struct TImpostazioniHP {
    QString HPRiga1 = QStringLiteral("Benvenuto!");
    QString HPRiga2;
    bool HPSecPerIniziare = true;
    bool HPSecAvvisiGiorno = true;
    short HPSecAvvisiGiornoNr = 7;
    bool HPSecSituazione = true;
};

TImpostazioniHP& ImpostazioniHP();

// Opens the 18 table recordsets of DatiArchivio on DbArchivio, each on index
// "00i", in the order the archive opening uses.
void ApriTabelleArchivio();
