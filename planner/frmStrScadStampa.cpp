/*
 * Builds the printable sheet of one due-date rule and hands it to the grid print service. The
 * constructor makes two hidden sheets with their fixed labels; Stampa calls Prepara, which reads
 * the rule, puts its schedule into words and, by the rule's Tipo, has RiempiMov fill grdMov or
 * RiempiGir fill grdGir. Both fillers take the generated rows from RigheRegola and end by setting
 * the sheet's last row. Stampa works out from that last row which rows must share a page, so the
 * filling has to come first.
 */
#include "planner/frmStrScadStampa.h"

#include <QApplication>
#include <QComboBox>

#include "planner/frmStrScad.h"
#include "platform/grid/F1Book.h"
#include "platform/win/Clessidra.h"
#include "register/MovimentoSaldato.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/LarghezzaStampa.h"
#include "startup/frmStampaGrid.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

constexpr short kSinistra = 2, kDestra = 4;
// Indexed by the Per field of a weekly rule: 0 is Sunday and 6 Saturday, so the order must not
// change.
const char* const kGiorni[] = {"Domenica", "Lunedi",  "Martedi", "Mercoledi",
                               "Giovedi",  "Venerdi", "Sabato"};

QString Data(const QVariant& v) {
    return jet::ComeData(v).toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// A sheet never shown: its texts in bold, its column headings and widths.
F1Book* Modello(QWidget* genitore, const char* nome,
                std::initializer_list<std::tuple<int, int, const char*>> testi,
                std::initializer_list<std::pair<const char*, int>> colonne) {
    auto* grd = new F1Book(genitore);
    grd->setObjectName(QString::fromLatin1(nome));
    grd->hide();
    // The column headings name the list's columns, but the sheet's own rows
    // head the print: no heading row over them, no row numbers.
    grd->MostraIntestazioniRighe(false);
    grd->MostraIntestazioniColonne(false);
    // Columns count from 1, and c advances with each width, so the order of the list is the order
    // of the columns.
    int c = 1;
    for (const auto& [titolo, larghezza] : colonne) {
        grd->TitoloColonna(c, QString::fromUtf8(titolo));
        grd->LarghezzaColonna(c++, larghezza);
    }
    for (const auto& [r, col, testo] : testi) {
        grd->TestoCella(r, col, QString::fromUtf8(testo));
        // Grassetto acts on the selection, so the cell is selected before it is made bold.
        grd->SelezionaArea(r, col, r, col);
        grd->Grassetto(true);
    }
    return grd;
}

// The generated rows of the rule, by date and transfer, as Q_Mov gives them.
jet::RecordsetPtr RigheRegola(qint32 id) {
    // Sorting by date and then by Giroconto puts the legs of a transfer on one day next to each
    // other. RiempiGir opens a new block whenever the number changes, and would split a transfer
    // whose legs came mixed with others.
    return DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT * FROM Q_Mov WHERE ScadenzaID=? ORDER BY dtA, Giroconto, MovID"),
        jet::dbOpenSnapshot, {id});
}

void Cella(F1Book* grd, const QVariant& valore, int r, int c, short allineamento, long colore = 0) {
    ScriviCella(grd, valore, r, c, allineamento, {.colore = colore});
}

// Takes the signed amount, since the colour depends on its sign. Amounts already turned into text
// go through Cella with a colour of their own.
void Importo(F1Book* grd, double valore, int r, int c) {
    ScriviCella(grd, valore, r, c, kDestra, {.rossoSeNegativo = true});
}

// A black line of that style under the selected cells, whose other edges
// turn black too.
void LineaSotto(F1Book* grd, short stile) {
    grd->ImpostaBordi({.contorno = {.colore = 0},
                       .sinistro = {.colore = 0},
                       .destro = {.colore = 0},
                       .sopra = {.colore = 0},
                       .sotto = {stile, 0}});
}

}  // namespace

// Joins start, end and interval into one sentence. With dtaDa 01/01/2024, tposca 0, dtaA
// 31/12/2024, OgniN 2, TpoPer 1 and Per 1 it gives "Dal 01/01/2024 fino al 31/12/2024 ogni 2
// settimane di Lunedi". testi counts only for monthly rules, TpoPer 2.
QString RicorrenzaInParole(jet::Recordset& rs, const TestiPeriodo& testi) {
    QString s = QStringLiteral("Dal ") + Data(rs["dtaDa"].Value());
    // A tposca of 1 ends the rule after perN times; with any other value the end date dtaA is
    // written.
    if (NzNum(rs["tposca"].Value()).toInt() == 1)
        s += QStringLiteral(" per ") + QString::number(NzNum(rs["perN"].Value()).toLongLong()) +
             QStringLiteral(" volte");
    else
        s += QStringLiteral(" fino al ") + Data(rs["dtaA"].Value());
    s += QStringLiteral(" ogni ") + QString::number(NzNum(rs["OgniN"].Value()).toLongLong());
    switch (NzNum(rs["TpoPer"].Value()).toInt()) {
    case 0:
        s += QStringLiteral(" giorni");
        break;
    case 1: {
        const int per = NzNum(rs["Per"].Value()).toInt();
        s += QStringLiteral(" settimane di ");
        // A Per outside 0 to 6 leaves the day's name out instead of reading past the array.
        if (per >= 0 && per < 7) s += QString::fromLatin1(kGiorni[per]);
        break;
    }
    case 2:
        // The days' list writes them with a blank before the number.
        s += QStringLiteral(" mesi il ") + testi.Periodo.trimmed();
        // "del mese" goes with the weekday only: the period " 15" alone gives "mesi il 15", while
        // "primo" with "Lunedi" gives "mesi il primo Lunedi del mese".
        if (testi.ConGiorno) s += ' ' + testi.Giorno + QStringLiteral(" del mese");
        break;
    // Another period code adds no unit, and the sentence ends after the number, as in "ogni 3".
    default:
        break;
    }
    return s;
}

// Only a reference to the planner window is kept, so that window must outlive this object.
frmStrScadStampa::frmStrScadStampa(const frmStrScad& finestra) : finestra_(finestra) {
    setObjectName(QStringLiteral("frmStrScadStampa"));
    hide();
    // The triples are row, column and text, the pairs heading and width. The sample texts beside
    // "Scadenza" and "Ricorrenza" are overwritten when the sheet is filled. The list headings, row
    // 10 here and row 4 in grdGir, are the rows Stampa repeats on paper, so moving them means
    // changing Stampa and the fillers too.
    grdMov = Modello(this, "grdMov",
                     {{1, 1, "Scadenza"},     {1, 2, "Descrizione della scadenza"},
                      {2, 1, "Importo"},      {2, 5, "Contr."},
                      {3, 1, "Gruppo"},       {3, 5, "Sottogruppo"},
                      {4, 1, "Risorsa"},      {4, 5, "Modalità"},
                      {5, 1, "Soggetto"},     {5, 5, "Destinazione"},
                      {7, 1, "Ricorrenza"},   {7, 2, "Ogni 10 giorni "},
                      {10, 1, "Data"},        {10, 4, "Importo"},
                      {10, 5, "S"}},
                     {{"Giorno", 2779},
                      {"Data", 2926},
                      {"Val", 1134},
                      {"Importo", 4535},
                      {"S", 439},
                      {"", 2743},
                      {"", 8265}});
    grdGir = Modello(this, "grdGir",
                     {{1, 1, "Scadenza"},
                      {1, 2, "Descrizione della scadenza"},
                      {2, 1, "Ricorrenza"},
                      {2, 2, "Ogni 10 giorni "},
                      {4, 1, "Data"},
                      {4, 3, "S"},
                      {4, 4, "Prelievo"},
                      {4, 5, "Versam. 1"},
                      {4, 6, "Versam. 2"},
                      {4, 7, "Versam. 3"}},
                     {{"Giorno", 2779},
                      {"Data", 2926},
                      {"S", 585},
                      {"Prelievo", 4096},
                      {"Vers 1", 4096},
                      {"Vers 2", 4096},
                      {"Vers 3", 4096}});
    // The bold headings of the list stay text cells in grdMov's row 10.
    grdMov->UltimaRiga(10);
    grdGir->UltimaRiga(4);
}

// The sheet returned is a child of this window: the caller must not delete it, nor use it once the
// window is gone.
F1Book* frmStrScadStampa::Prepara(qint32 ScadenzaID) {
    win::Clessidra clessidra;  // also on an error
    jet::RecordsetPtr regola = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT * FROM T_Scadenze WHERE ScadenzaID=?"), jet::dbOpenDynaset,
        {ScadenzaID});
    if (regola->Eof()) return nullptr;
    // The words for the period come from the planner's lists, not from the record, so ScadenzaID
    // must be the rule shown there. isHidden tells whether the weekday list itself was hidden;
    // isVisible would also be false while the planner window is not on screen.
    const TestiPeriodo testi{finestra_.cboPer->currentText(), finestra_.cboGio->currentText(),
                             !finestra_.cboGio->isHidden()};
    const QString ricorrenza = RicorrenzaInParole(*regola, testi);
    const QString tipo = NzStr(regola->Fields(QStringLiteral("Tipo")).Value());
    if (tipo == QLatin1String("M")) {
        RiempiMov(*regola, ricorrenza);
        return grdMov;
    }
    if (tipo == QLatin1String("G")) {
        RiempiGir(*regola, ricorrenza);
        return grdGir;
    }
    return nullptr;
}

void frmStrScadStampa::Stampa(qint32 ScadenzaID) {
    F1Book* grd = Prepara(ScadenzaID);
    if (!grd) return;
    // On paper the list's heading row tops every page; the totals, and each
    // transfer's two rows, stay on one page.
    grid::DisposizioneStampa disposizione;
    const int ultima = grd->UltimaRiga();
    if (grd == grdMov) {
        disposizione.righeTitolo = {10};
        // Each row listed is kept with the one after it. With three generated rows the totals are
        // rows 14 to 16 and ultima is 16, so listing 14 and 15 holds all three together.
        disposizione.conLaSeguente = {ultima - 2, ultima - 1};
    } else {
        disposizione.righeTitolo = {4};
        // Transfers take two rows each from row 5 on. Two of them make ultima 8, and rows 5 and 7
        // are listed; with none ultima is 4 and the list stays empty.
        for (int r = 5; r < ultima; r += 2) disposizione.conLaSeguente.push_back(r);
    }
    // B1 holds the rule's description.
    frmStampaGrid::Istanza().Mostra(grd, QStringLiteral("ElencoScad"), true, disposizione,
                                    QStringLiteral("Scadenza ") + grd->TestoCella(1, 2));
}

// Rows 1 to 7 take the rule's own data, the generated transactions start at row 11 and three total
// rows follow them. The positions must agree with the labels set in the constructor.
void frmStrScadStampa::RiempiMov(jet::Recordset& regola, const QString& ricorrenza) {
    const TDatiArchivio& dati = DatiArchivio();
    const auto campo = [&regola](const char* nome) { return regola[nome].Value(); };
    // The account's currency: its symbol and rate, none when missing.
    QString valuta;
    double cambio = 0;
    // The currency is reached through the rule's account: RisorsaID leads to ValutaID, and TrovaID
    // puts rsValute on that row before its fields are read. rsValute comes from the shared archive
    // data, so its cursor stays moved afterwards.
    const QVariant valutaID = LeggiCampoID(dati.rsRisorse, NzNum(campo("RisorsaID")).toInt(),
                                           QStringLiteral("ValutaID"));
    if (!valutaID.isNull() && TrovaID(dati.rsValute, valutaID)) {
        valuta = NzStr(dati.rsValute->Fields(QStringLiteral("Valuta")).Value());
        cambio = NzNum(dati.rsValute->Fields(QStringLiteral("cambio")).Value()).toDouble();
    }
    F1Book* grd = grdMov;
    grd->TestoCella(1, 2, NzStr(campo("Desc")));
    grd->TestoCella(2, 2, FormattaNumero(NzNum(campo("imp"))) + ' ' + valuta);
    // The reference on a row of its own, beside its name: it never wraps
    // under the amount.
    const QString rif = NzStr(campo("Rif"));
    // Without a reference the label is written as an empty text, so no "Rif." stands beside an
    // empty cell.
    ScriviCella(grd, rif.isEmpty() ? QString() : QStringLiteral("Rif."), 6, 1, kSinistra,
                {.grassetto = true});
    grd->TestoCella(6, 2, rif);
    grd->TestoCella(2, 7, NzStr(campo("check")));
    // Row, column, lookup table and id field of each name. Pointers to members let one loop serve
    // all the tables; a null id empties the cell without a lookup.
    const std::tuple<int, int, jet::RecordsetPtr TDatiArchivio::*, const char*> nomi[] = {
        {3, 2, &TDatiArchivio::rsGruppi, "GruppoID"},
        {3, 7, &TDatiArchivio::rsSottogruppi, "SottogruppoID"},
        {4, 2, &TDatiArchivio::rsRisorse, "RisorsaID"},
        {4, 7, &TDatiArchivio::rsModalita, "ModalitaID"},
        {5, 2, &TDatiArchivio::rsSoggetti, "SoggettoID"},
        {5, 7, &TDatiArchivio::rsDestinazioni, "DestinazioneID"}};
    for (const auto& [r, c, tabella, nome] : nomi) {
        const QVariant id = campo(nome);
        grd->TestoCella(r, c, id.isNull() ? QString() : LeggiDescID(dati.*tabella, id));
    }
    grd->TestoCella(7, 2, ricorrenza);

    double saldati = 0, nonSaldati = 0;
    // r is the last row written. It starts on the heading row, so the first transaction goes to
    // row 11.
    int r = 10;
    jet::RecordsetPtr righe = RigheRegola(NzNum(campo("ScadenzaID")).toInt());
    for (; !righe->Eof(); righe->MoveNext()) {
        jet::Recordset& m = *righe;
        ++r;
        const QDate data = jet::ComeData(m["dtA"].Value()).toDate();
        // Money in counts as positive and money out as negative: Ent 0 and Usc 50 give -50, shown
        // in red.
        const double a = NzNum(m["Ent"].Value()).toDouble() - NzNum(m["Usc"].Value()).toDouble();
        const QString sal = NzStr(m["sal"].Value());
        Cella(grd, NomeGiorno(data), r, 1, kSinistra);
        Cella(grd, data.toString(QStringLiteral("dd/MM/yyyy")), r, 2, kSinistra);
        Cella(grd, NzStr(m["Valuta"].Value()), r, 3, kSinistra);
        Importo(grd, a, r, 4);
        Cella(grd, sal, r, 5, kSinistra);
        // The row shows its amount in its own currency, but the totals are in that of the rule's
        // account. An amount of 100 with a row rate of 2 and an account rate of 4 adds 100 * 2 / 4
        // = 50. With no account rate the amount is added as it stands, which also avoids dividing
        // by zero.
        const double convertito =
            cambio != 0 ? a * NzNum(m["cambio"].Value()).toDouble() / cambio : a;
        (MovimentoSaldato(sal) ? saldati : nonSaldati) += convertito;
    }
    righe->Close();
    // r is still the last transaction, so the line separates the list from the totals. With no
    // transactions r is 10 and the line runs under the headings.
    grd->SelezionaArea(r, 1, r, 4);
    LineaSotto(grd, 1);
    const std::pair<const char*, double> totali[] = {{"Totale mov. saldati", saldati},
                                                     {"Totale mov. non saldati", nonSaldati},
                                                     {"TOTALE", saldati + nonSaldati}};
    for (int i = 0; i < 3; ++i) {
        ++r;
        Cella(grd, QString::fromLatin1(totali[i].first), r, 1, kSinistra);
        Cella(grd, valuta, r, 3, kSinistra);
        Importo(grd, totali[i].second, r, 4);
        if (i == 1) {  // a double line under the unsettled total
            grd->SelezionaArea(r, 4, r, 4);
            LineaSotto(grd, 6);
        }
    }
    // Stampa counts back from this row to find the totals, so a row added below them would need a
    // change there as well.
    grd->UltimaRiga(r);
    // Column G holds names: as wide as they are, within the page (the
    // designed widths together are wider than an A4 page); the rule's name
    // and its schedule run over the columns to their right, kept whole.
    AdattaColonneAllaPagina(grd, 7, 7);
    for (int riga : {1, 7}) TestoSullaPagina(grd, riga, 2);
}

// Each transfer takes two rows, account names above and amounts below, with the outgoing account
// in column 4 and the incoming ones in columns 5 to 7. r is the upper row of the current transfer
// and k the last incoming column used.
void frmStrScadStampa::RiempiGir(jet::Recordset& regola, const QString& ricorrenza) {
    F1Book* grd = grdGir;
    grd->TestoCella(1, 2, NzStr(regola["Desc"].Value()));
    grd->TestoCella(2, 2, ricorrenza);
    // From 3, the step of two rows puts the first transfer on row 5, just under the headings.
    int r = 3, k = 4;
    qint32 giroconto = 0;
    const QString tre(3, ' ');
    jet::RecordsetPtr righe = RigheRegola(NzNum(regola["ScadenzaID"].Value()).toInt());
    for (; !righe->Eof(); righe->MoveNext()) {
        jet::Recordset& m = *righe;
        // A new number opens a new block; its day, date and sal are taken from the first leg only.
        if (const qint32 numero = NzNum(m["Giroconto"].Value()).toInt(); numero != giroconto) {
            r += 2;
            const QDate data = jet::ComeData(m["dtA"].Value()).toDate();
            Cella(grd, NomeGiorno(data), r, 1, kSinistra);
            Cella(grd, data.toString(QStringLiteral("dd/MM/yyyy")), r, 2, kSinistra);
            grd->TestoCella(r, 3, NzStr(m["sal"].Value()));
            grd->SelezionaArea(r + 1, 1, r + 1, 7);
            LineaSotto(grd, 1);
            // Back to 4, so that the first incoming leg of this transfer goes to column 5 again.
            k = 4;
            giroconto = numero;
        }
        const QString conto = NzStr(m["risorsa"].Value()) + tre;
        const QString valuta = ' ' + NzStr(m["Valuta"].Value());
        if (const double usc = NzNum(m["Usc"].Value()).toDouble(); usc != 0) {
            Cella(grd, conto, r, 4, kDestra);
            // Amount and currency are joined into one text, so the colour cannot follow the sign
            // as in Importo and is given here.
            Cella(grd, FormattaNumero(usc) + valuta, r + 1, 4, kDestra, 255);
        }
        // There are three incoming columns, 5, 6 and 7; the test on k keeps a further leg from
        // being written past the last one.
        if (const double ent = NzNum(m["Ent"].Value()).toDouble(); ent != 0 && k < 7) {
            ++k;
            Cella(grd, conto, r, k, kDestra);
            Cella(grd, FormattaNumero(ent) + valuta, r + 1, k, kDestra);
        }
    }
    righe->Close();
    // r is the upper row of the last block, and one more takes in its amounts: two transfers end
    // at row 8. With none r is still 3, and the sheet ends at its heading row.
    grd->UltimaRiga(r == 3 ? 4 : r + 1);
    AdattaColonneAllaPagina(grd, 4, 7);
    for (int riga : {1, 2}) TestoSullaPagina(grd, riga, 2);
}
