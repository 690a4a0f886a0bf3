/*
 * Lists the documents of a 2006 archive and turns the ticked ones into one row per payment due
 * date. ElencaCandidati first learns which payment terms move the money through another document,
 * then reads the documents, drops those and fills the lists. RigheDaRegistrare reads the due dates
 * of the ticked documents in a single pass, groups them by document id and builds the rows,
 * falling back on the document's own total when it has none. Both need dbOrigine open, and both
 * reach fields by enum positions that must match kCampi.
 */
#include "exchange/frmImportQZ06.h"

#include <QCheckBox>
#include <QSet>

#include "startup/basRegistry.h"
#include "startup/modUtil.h"

namespace {

// The fields of TDocTestate read, in this order.
enum { IdDoc, TipoDoc, Data, Num, Numeraz, NumDoc, DataDoc, Causale, Nome, Totale, Pagamento,
       // Saldato is 11 and Includibile 12, the places of "Pagam_Saldato" and "includibile" in
       // kCampi.
       Saldato, Includibile };

// Must keep the order of the enum above, since rows are read by position and not by name.
const QStringList kCampi = {"iddoc",      "TipoDoc",       "Data",       "num",
                            "numeraz",    "numdoc",        "DataDoc",    "causaledoc",
                            "Anagr_Nome", "TotDocNoRit",   "pagamento",  "Pagam_Saldato",
                            "includibile"};

VarianteQuarzeo Variante06() {
    VarianteQuarzeo v = VarianteDocumenti();
    v.Nome = QStringLiteral("frmImportQZ06");
    v.Titolo = QStringLiteral("Importazione dati Quarzeo 2006");
    v.EtichettaFile = QStringLiteral("Nome archivio Quarzeo 2006 (Standard o Professional)");
    v.Informazioni = QStringLiteral(
        "Importazione dei documenti e delle registrazioni inseriti in Quarzeo 2006: un movimento "
        "per ciascuna scadenza di pagamento.");
    v.RadiceCartella = HKEY_CURRENT_USER;
    v.ChiaveCartella = QStringLiteral("Software\\Vobra\\Quarzeo2006");
    v.ValoreCartella = QStringLiteral("ManArc.DbPath");
    // The archive's name is kept under the same registry key as its folder, in another value.
    v.ChiaveNome = v.ChiaveCartella;
    v.ValoreNome = QStringLiteral("ManArc.LatestDbpathName");
    v.Generazione = 2006;
    v.RevisioneMinima = 0;
    v.TestoGenerazione = QStringLiteral(
        "L'importazione è in grado di gestire solamente archivi Quarzeo 2006 (Standard e "
        "Professional).");
    v.PrefissoCFG = QStringLiteral("ImpQZ06_");
    return v;
}

bool Nullo(const QVariant& v) { return !v.isValid() || v.isNull(); }

}  // namespace

frmImportQZ06::frmImportQZ06(QWidget* genitore)
    : ImportazioneDocumenti(Variante06(), true, genitore) {}

bool frmImportQZ06::ElencaCandidati(const QDate& dal, const QDate& al) {
    // Terms under which the money moves through another document.
    QString inclusi, includente;
    // Flags separate from the names, so that a term whose name is empty still counts as found. The
    // first term of each category is the one kept.
    bool conInclusi = false, conIncludente = false;
    for (const RigaEstera& r : LeggiRigheEstere(*dbOrigine, QStringLiteral("TPagamenti"),
                                                {"NomePagamento", "CategPagamento"})) {
        const QString categoria = NzStr(r[1]);
        if (!conInclusi && categoria.compare(QLatin1String("PagatoInDocInclusi"), Qt::CaseInsensitive) == 0) {
            inclusi = NzStr(r[0]);
            conInclusi = true;
        }
        if (!conIncludente &&
            categoria.compare(QLatin1String("PagamInDocIncludente"), Qt::CaseInsensitive) == 0) {
            includente = NzStr(r[0]);
            conIncludente = true;
        }
    }
    LeggiDocumenti(kCampi, dal, al);
    SvuotaListe();
    const bool soloNuovi = chkOnlyNotImported->isChecked();
    for (const RigaEstera& d : rsDocumenti) {
        const QString tipo = NzStr(d[TipoDoc]);
        QString etichetta;
        int categoria = 0;
        GetInfoTipoDoc(tipo, etichetta, categoria);
        if (etichetta.isEmpty()) continue;
        // Only these two types look at the flag, and only when it is filled in: a null leaves the
        // document listed.
        if ((tipo == QLatin1String("A") || tipo == QLatin1String("L")) && !Nullo(d[Includibile]) &&
            !Vero(d[Includibile]))
            continue;
        // A document without a payment term skips the comparison and stays in the running.
        if (!Nullo(d[Pagamento])) {
            const QString pagamento = d[Pagamento].toString();
            if (pagamento.compare(inclusi, Qt::CaseInsensitive) == 0 ||
                pagamento.compare(includente, Qt::CaseInsensitive) == 0)
                continue;
        }
        if (soloNuovi && GiaImportata(Chiave(d[IdDoc]))) continue;
        // Category 1 shows its own document number, date and reason. The others join number and
        // series, so 12 and "/A" read "12/A", and show no reason.
        const QString testo =
            categoria == 1
                ? TestoVoce(etichetta, 1, d[NumDoc], d[DataDoc], d[Totale], d[Causale], d[Nome])
                : TestoVoce(etichetta, categoria, NzStr(d[Num]) + NzStr(d[Numeraz]), d[Data],
                            d[Totale], QVariant(), d[Nome]);
        AggiungiVoce(categoria, testo, d[IdDoc].toInt());
    }
    return MostraSchede();
}

QVector<RigaQuarzeo> frmImportQZ06::RigheDaRegistrare() {
    const QVector<const RigaEstera*> documenti = DocumentiSpuntati();
    QVector<RigaQuarzeo> righe;
    // With nothing ticked the due dates need not be read at all.
    if (documenti.isEmpty()) return righe;

    // The due dates of the ticked documents, each document's by date.
    QSet<qint32> spuntati;
    // A set keeps the row filter below quick: each due date costs one lookup instead of a walk
    // through the ticked documents.
    for (const RigaEstera* d : documenti) spuntati.insert((*d)[IdDoc].toInt());
    QHash<qint32, QVector<RigaEstera>> scadenze;
    // Columns by position: 0 document, 1 date, 2 amount, 3 settled. The null test comes before
    // toInt(), which would turn a missing document id into 0.
    for (const RigaEstera& s :
         LeggiRigheEstere(*dbOrigine, QStringLiteral("TDocPagamenti"),
                          {"IDDoc", "DataPagam", "ImportoPagam", "SaldatoPagam"},
                          [&](const RigaEstera& r) { return !Nullo(r[0]) && spuntati.contains(r[0].toInt()); }))
        scadenze[s[0].toInt()] << s;
    // Sorted in place by column 1, the date. The "Scad n." numbers below follow this order.
    for (QVector<RigaEstera>& s : scadenze) OrdinaRighe(s, {1});

    // Three rows per document is only a guess at the capacity; the vector grows beyond it when
    // needed.
    righe.reserve(documenti.size() * 3);
    for (const RigaEstera* p : documenti) {
        const RigaEstera& d = *p;
        const QString tipo = NzStr(d[TipoDoc]);
        QString etichetta;
        int categoria = 0;
        GetInfoTipoDoc(tipo, etichetta, categoria);
        QString numero = NzStr(d[Num]) + NzStr(d[Numeraz]);
        QVariant data = d[Data];
        const int segno = Segno(tipo);
        // As these two types are described by numdoc and DataDoc, only the description changes; a
        // row without due dates is still dated by Data.
        if (tipo == QLatin1String("U") || tipo == QLatin1String("V")) {
            numero = NzStr(d[NumDoc]);
            data = d[DataDoc];
        }
        const bool sempreSaldato = tipo == QLatin1String("T");
        const QString desc = Descrizione(etichetta, categoria, tipo, numero, data, d[Causale], d[Nome]);
        const QString chiave = Chiave(d[IdDoc]);
        // value() gives an empty vector for a document without due dates and, unlike operator[],
        // adds no entry to the hash.
        const QVector<RigaEstera> proprie = scadenze.value(d[IdDoc].toInt());
        // Without due dates the header supplies everything: date, total and settled flag.
        if (proprie.isEmpty()) {
            RigaQuarzeo r;
            r.Data = d[Data];
            r.Desc = desc.left(80);
            r.Importo = NzNum(d[Totale]).toDouble() * segno;
            r.Saldato = sempreSaldato || Vero(d[Saldato]);
            r.Chiave = chiave;
            righe << r;
            continue;
        }
        int k = 0;
        for (const RigaEstera& s : proprie) {
            RigaQuarzeo r;
            r.Data = s[1];
            // The number counts the due dates from 1 in date order, so dates of 31 January and 28
            // February become "Scad n.1 - " and "Scad n.2 - ".
            r.Desc = ConPrefisso(QStringLiteral("Scad n.") + QString::number(++k) + QStringLiteral(" - "),
                                 desc);
            // Each row carries the due date's own amount, with the document's sign; the header's
            // total is not used on this path.
            r.Importo = NzNum(s[2]).toDouble() * segno;
            r.Saldato = sempreSaldato || Vero(s[3]);
            // One key for all due dates of the document, the same that ElencaCandidati tests with
            // GiaImportata.
            r.Chiave = chiave;
            righe << r;
        }
    }
    return righe;
}
