// Opening an archive as the open archive.
#include <QCoreApplication>

#include "archives/ManArcConfig.h"
#include "archives/bManArc.h"
#include "masterdata/frmZumboImpostazioni.h"
#include "platform/win/Interfaccia.h"
#include "startup/AggiornamentoArchivio.h"
#include "startup/AvviaRiorganizzazione.h"
#include "startup/DatiArchivio.h"
#include "startup/FinestraPrincipale.h"
#include "startup/bApriDB.h"
#include "startup/frmAbout.h"
#include "startup/modGenerale.h"
#include "startup/modMain.h"
#include "startup/modUtilKTV.h"

namespace {

constexpr short kVersioneRichiesta = 51;

// A number as the program writes it after text: a blank before a positive one.
QString ConSegno(long n) { return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n); }

template <class T>
T LeggiNum(const char* chiave, T predefinito) {
    T v = predefinito;
    if (!ConfReadNum(QString::fromLatin1(chiave), v)) v = predefinito;
    return v;
}

QString LeggiStr(const char* chiave, const QString& predefinito) {
    QString v;
    if (!ConfReadStr(QString::fromLatin1(chiave), v)) v = predefinito;
    return v;
}

void ChiudiDatabase() {
    TDatiArchivio& d = DatiArchivio();
    if (d.DbArchivio) d.DbArchivio->Close();
}

}  // namespace

void LeggiImpostazioniArchivio(double& ritardoRiparazione, double& meseApertura) {
    TDatiArchivio& d = DatiArchivio();
    d.NumDecimali = LeggiNum<qint32>("Decimals", 2);
    d.AutoSaldo = LeggiNum("AutoSaldo", false);
    d.SFONDOGRAFICIBIANCO = LeggiNum("SFONDOGRAFICIBIANCO", false);
    d.SfondoExcelDefault = LeggiNum("SfondoExcelDefault", true);
    d.StartHP = LeggiNum("StartHP", true);

    TImpostazioniHP& hp = ImpostazioniHP();
    hp.HPRiga1 = LeggiStr("HPRiga1", QStringLiteral("Benvenuto!"));
    hp.HPRiga2 = LeggiStr("HPRiga2", QString());
    hp.HPSecPerIniziare = LeggiNum("HPSecPerIniziare", true);
    hp.HPSecAvvisiGiorno = LeggiNum("HPSecAvvisiGiorno", true);
    hp.HPSecAvvisiGiornoNr = LeggiNum<short>("HPSecAvvisiGiornoNr", 7);
    hp.HPSecSituazione = LeggiNum("HPSecSituazione", true);

    ritardoRiparazione = LeggiNum("TimesDelayRepair", 0.0);
    meseApertura = LeggiNum("MESEAPERTURA", 0.0);

    d.FormatoNumeri = FormatoNumeriDecimali(d.NumDecimali);
}

bool bApriDB(ModoApertura modo, const QString& percorso) {
    TDatiArchivio& d = DatiArchivio();
    bool dbAperto = false;
    try {
        d.NomeArchivio = percorso;
        if (!bManArc(modo, d.DbArchivio, d.NomeArchivio, d.VersioneDB, d.CodiceAccesso, false))
            return false;
        dbAperto = true;
        // No mode until this archive is shown: the page or register of the
        // one before is not rebuilt from this one while it is being set up.
        d.ModoMain = ModoPrincipale::Nessuno;

        // An archive of the previous layout: all five changes or none.
        if (AggiornaArchivio51(*d.DbArchivio)) d.VersioneDB = kVersioneRichiesta;

        if (d.VersioneDB != kVersioneRichiesta) {
            Avviso(QStringLiteral("Archivio ") +
                   QStringLiteral(" non compatibile con la versione richiesta.") +
                   QStringLiteral("\r\n") + QStringLiteral("Viene richiesto un database V.") +
                   ConSegno(kVersioneRichiesta) +
                   QStringLiteral(" mentre il database aperto è: V.") + ConSegno(d.VersioneDB) +
                   QStringLiteral(" Per aprire questo archivio bisogna installare l'ultima "
                                  "revisione di aggiornamento del programma."));
            // A refused archive is not left open beside the next one.
            ChiudiDatabase();
            return false;
        }

        SalvaManArcConfig();
        QCoreApplication::processEvents();

        ApriTabelleArchivio();

        // An archive without accounts: the set-up wizard first, then its
        // balances and totals are built once.
        if (d.rsRisorse->RecordCount() == 0) {
            frmZumboImpostazioni::Istanza().exec();
            frmZumboImpostazioni::Scarica();
            AvviaRiorganizzazione(false);
        }

        d.IDValutaPrincipale = ValutaPrincipale();
        const QVariant simbolo =
            LeggiCampoID(d.rsValute, d.IDValutaPrincipale, QStringLiteral("Valuta"));
        if (!simbolo.isValid()) throw Errore(94, QStringLiteral("Utilizzo non valido di Null"));
        if (FinestraPrincipale().ValutaPrincipale)
            FinestraPrincipale().ValutaPrincipale(simbolo.toString());

        double ritardoRiparazione = 0;
        double meseApertura = 0;
        LeggiImpostazioniArchivio(ritardoRiparazione, meseApertura);

        // The first opening after a compaction, or of an archive that never had one.
        if (ritardoRiparazione == 1) AvviaRiorganizzazione(false);

        d.ColonnaOrdine = 0;
        FinestraPrincipale().MostraArchivio(meseApertura);
        return true;
    } catch (...) {
        frmAbout::Scarica();
        GestioneErrore(QStringLiteral("modMain!bApriDB"));
        if (dbAperto) ChiudiDatabase();
        return false;
    }
}
