/*
 * Lists the documents of a 2002 archive and turns the ticked ones into rows to record. Variante02
 * supplies the texts, registry location and version limits to the base class; ElencaCandidati
 * reads the documents, filters them and fills the lists; RigheDaRegistrare later goes back to the
 * ticked ones and makes one row for a document without instalments, or up to three for one that
 * has them. Both methods reach a field by its enum position, so the enum and kCampi must stay in
 * step. Amounts are listed unsigned and get their sign when the rows are built.
 */
#include "exchange/frmImportQZ02.h"

#include <QCheckBox>

#include "startup/basRegistry.h"
#include "startup/modUtil.h"

namespace {

// The fields of TDocTestate read, in this order.
enum { IdDoc, TipoDoc, Data, Num, Causale, Nome, RegNum, RegData, Netto, Iva, RitAcconto,
       // The jumps leave room for fields reached by offset: DataRata1 is 13 and covers 13 to 15,
       // ImportoRata2 is 16 and covers 16 and 17, SaldataRata1 is 18 and covers 18 to 20, Saldata
       // is 21.
       RitVarie, ImportatoIn, DataRata1, ImportoRata2 = DataRata1 + 3, SaldataRata1 = ImportoRata2 + 2,
       Saldata = SaldataRata1 + 3 };

// Position is what counts: "importorata3" stands at 17 because the code reads it as ImportoRata2 +
// 1. A name inserted in the middle shifts those after it unless the enum changes too.
const QStringList kCampi = {"iddoc",        "TipoDoc",      "Data",         "num",
                            "causaledoc",   "Anagr_Nome",   "reg_num",      "reg_data",
                            "ImportoNetto", "iva",          "ritacconto",   "ritvarie",
                            "ImportatoInIDDOC", "DataRata1", "DataRata2",   "DataRata3",
                            "importorata2", "importorata3", "SaldataRata1", "SaldataRata2",
                            "SaldataRata3", "Saldata"};

VarianteQuarzeo Variante02() {
    VarianteQuarzeo v = VarianteDocumenti();
    v.Nome = QStringLiteral("frmImportQZ02");
    v.Titolo = QStringLiteral("Importazione dati Quarzeo 2002 / 2002 Pro");
    v.EtichettaFile = QStringLiteral("Nome archivio Quarzeo 2002 / 2002 PRO dal quale importare:");
    v.Informazioni = QStringLiteral(
        "Importazione dei documenti e delle registrazioni inseriti in Quarzeo 2002: un movimento "
        "per ciascuna rata.");
    v.RadiceCartella = HKEY_LOCAL_MACHINE;
    v.ChiaveCartella = QStringLiteral("Software\\Vobra\\Quarzeo2002");
    v.ValoreCartella = QStringLiteral("Directory");
    v.CartellaArchivi = true;
    v.Generazione = 2002;
    v.RevisioneMinima = 3;
    v.TestoGenerazione = QStringLiteral(
        "L'importazione è in grado di gestire solamente archivi Quarzeo 2002 (anche versione PRO) "
        "creati con le revisioni successive alla 02.");
    v.PrefissoCFG = QStringLiteral("ImpQZ02_");
    return v;
}

bool Nullo(const QVariant& v) { return !v.isValid() || v.isNull(); }

double Numero(const QVariant& v) { return NzNum(v).toDouble(); }

// Net amount and VAT less the withholdings.
double Totale(const RigaEstera& d) {
    // A net amount of 1000 with VAT 200 and withholding 150 gives 1050.
    return Numero(d[Netto]) + Numero(d[Iva]) - Numero(d[RitAcconto]) - Numero(d[RitVarie]);
}

}  // namespace

frmImportQZ02::frmImportQZ02(QWidget* genitore)
    : ImportazioneDocumenti(Variante02(), false, genitore) {}

bool frmImportQZ02::ElencaCandidati(const QDate& dal, const QDate& al) {
    LeggiDocumenti(kCampi, dal, al);
    SvuotaListe();
    const bool soloNuovi = chkOnlyNotImported->isChecked();
    for (const RigaEstera& d : rsDocumenti) {
        QString etichetta;
        int categoria = 0;
        GetInfoTipoDoc(NzStr(d[TipoDoc]), etichetta, categoria);
        // A type that gets no label is not offered. A non-zero ImportatoInIDDOC marks a document
        // taken into another one, whose money would otherwise be recorded twice.
        if (etichetta.isEmpty() || Numero(d[ImportatoIn]) != 0) continue;
        // The key must be built exactly as in RigheDaRegistrare, or documents already imported
        // would no longer be recognised.
        if (soloNuovi && GiaImportata(Chiave(d[IdDoc]))) continue;
        AggiungiVoce(categoria,
                     TestoVoce(etichetta, categoria, d[Num], d[Data], Totale(d),
                               categoria == 1 ? d[Causale] : QVariant(), d[Nome]),
                     d[IdDoc].toInt());
    }
    return MostraSchede();
}

QVector<RigaQuarzeo> frmImportQZ02::RigheDaRegistrare() {
    QVector<RigaQuarzeo> righe;
    for (const RigaEstera* p : DocumentiSpuntati()) {
        const RigaEstera& d = *p;
        const QString tipo = NzStr(d[TipoDoc]);
        QString etichetta;
        int categoria = 0;
        GetInfoTipoDoc(tipo, etichetta, categoria);
        QString numero = NzStr(d[Num]);
        QVariant data = d[Data];
        const int segno = Segno(tipo);
        // For these two types the description quotes the registration number and date; the date of
        // the row itself is not affected.
        if (tipo == QLatin1String("U") || tipo == QLatin1String("V")) {
            numero = NzStr(d[RegNum]);
            data = d[RegData];
        }
        // These two types count as settled whatever the archive's flags say.
        const bool sempreSaldato = tipo == QLatin1String("W") || tipo == QLatin1String("T");
        const QString desc = Descrizione(etichetta, categoria, tipo, numero, data, d[Causale], d[Nome]);
        // The first instalment is what the other two leave of the total.
        const double rate[3] = {
            segno * (Totale(d) - Numero(d[ImportoRata2]) - Numero(d[ImportoRata2 + 1])),
            segno * Numero(d[ImportoRata2]), segno * Numero(d[ImportoRata2 + 1])};
        const QString chiave = Chiave(d[IdDoc]);
        // The first date alone decides whether the document is treated as having instalments.
        if (Nullo(d[DataRata1])) {
            RigaQuarzeo r;
            r.Data = d[Data];
            r.Desc = desc.left(80);
            r.Importo = rate[0];
            r.Saldato = sempreSaldato || Vero(d[Saldata]);
            r.Chiave = chiave;
            righe << r;
            continue;
        }
        // An instalment without a date or amount gives no row; the others
        // keep their own numbers.
        for (int k = 0; k < 3; ++k) {
            // With a total of 1050, importorata2 at 0 and importorata3 at 250, rate holds 800, 0
            // and 250 for a positive sign: the rows are "Rata n.1" and "Rata n.3".
            if (Nullo(d[DataRata1 + k]) || rate[k] == 0) continue;
            RigaQuarzeo r;
            r.Data = d[DataRata1 + k];
            r.Desc = ConPrefisso(QStringLiteral("Rata n.") + QString::number(k + 1) + QStringLiteral(" - "),
                                 desc);
            r.Importo = rate[k];
            r.Saldato = sempreSaldato || Vero(d[SaldataRata1 + k]);
            // The instalments of a document share its key, so the "only new" filter takes or
            // leaves the document as a whole.
            r.Chiave = chiave;
            righe << r;
        }
    }
    return righe;
}
