// The filtered list's statement and its grid: the transactions that pass the
// filters, one row each ("Sintetico") or two ("Esteso"), then the settled,
// unsettled and overall totals in one currency: the account's with the
// account filter on, else the main currency, every amount converted at its
// account currency's rate.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <deque>

#include "analyses/frmAnaElencoMov.h"
#include "masterdata/CondizioneRaggruppamento.h"
#include "platform/grid/F1Book.h"
#include "platform/win/Numeri.h"
#include "register/MovimentoSaldato.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Liste.h"
#include "startup/Progresso.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using namespace colori_analisi;

// Where each part of a transaction goes: a column number, 0 when not shown.
struct Colonne {
    QStringList titoli;
    int descrizione = 0;
    bool descrizioneSotto = false;  // on the second row of "Esteso"
    int destinazione = 0, soggetto = 0, rif = 0, check = 0;
    int ultima() const { return int(titoli.size()); }
};

// Columns 1 to 7 always; the optional ones of the layout, each only where the
// register shows its column.
Colonne DisponiColonne(bool esteso, bool destinazione, bool soggetto, bool rif, bool check,
                       bool descrizione) {
    Colonne c;
    c.titoli = QStringList{QStringLiteral("   Data   "),
                           esteso ? QStringLiteral("Gruppo / Sottogruppo") : QStringLiteral("Gruppo"),
                           QStringLiteral("   Sottogruppo   "), QStringLiteral("  Risorsa  "),
                           QStringLiteral("Val"), QStringLiteral("    Importo    "),
                           QStringLiteral("S")};
    const auto aggiungi = [&](int& posto, const QString& titolo) {
        c.titoli << titolo;
        posto = c.ultima();
    };
    if (!esteso) {
        if (descrizione) aggiungi(c.descrizione, QStringLiteral("Descrizione"));
        if (check) aggiungi(c.check, QStringLiteral("C"));
        return c;
    }
    if (destinazione) aggiungi(c.destinazione, QStringLiteral("Destinazione"));
    if (soggetto) aggiungi(c.soggetto, QStringLiteral("Soggetto"));
    if (rif) aggiungi(c.rif, QStringLiteral("Rif"));
    if (check) aggiungi(c.check, QStringLiteral("C"));
    if (descrizione) {
        if (c.ultima() == 7) {
            aggiungi(c.descrizione, QStringLiteral("Descrizione"));
        } else {
            c.descrizione = 8;
            c.descrizioneSotto = true;
            c.titoli[7] += QStringLiteral(" / Descrizione");
        }
    }
    return c;
}

// One transaction of the statement, as the grid shows it. Names that repeat
// (categories, accounts, currencies...) share one copy.
struct Movimento {
    QString giorno, gruppo, sottogruppo, risorsa, modalita, destinazione, soggetto, valuta, sal,
        desc, check, rif;
    double ent = 0, usc = 0, cambio = 0;
    bool giroconto = false;
    bool saldato() const { return MovimentoSaldato(sal); }
};

// The transactions of the list's condition, counted on T_Mov up to massimo + 1:
// enough to refuse a list too long without reading or ordering its rows.
// Q_Mov joins each row of T_Mov to the names it refers to by their unique
// keys, so it has the same rows.
long ContaMovimenti(jet::Database& db, const QString& condizione, const QVariantList& valori,
                    long massimo) {
    jet::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM T_Mov WHERE ") + condizione +
            QStringLiteral(" LIMIT ") + QString::number(massimo + 1) + QLatin1Char(')'),
        jet::dbOpenSnapshot, valori);
    const long n = long(rs->Fields(0).Value().toLongLong());
    rs->Close();
    return n;
}

// The list's rows: Q_Mov, which orders by dtA and MovID, with no order of its
// own, so that the engine reads the rows in the order of an index on dtA
// (its entries end with the MovID) instead of sorting them all in memory. A
// filter without such an index (a sub-category, a payee...) sorts only the
// rows it keeps, which the count has bounded.
QString LetturaElenco(const QString& condizione) {
    return QStringLiteral("SELECT * FROM Q_Mov WHERE ") + condizione;
}

// Reads the whole statement before anything is written, so that its count
// sizes the sheet; stops, returning false, past `massimo` transactions.
bool LeggiMovimenti(jet::Recordset& rs, long massimo, std::deque<Movimento>& movimenti) {
    const auto indice = [&](const char* nome) { return rs.IndiceCampo(QLatin1String(nome)); };
    const int dta = indice("dtA"), gruppo = indice("Gruppo"), sottogruppo = indice("Sottogruppo"),
              risorsa = indice("risorsa"), modalita = indice("modalita"),
              destinazione = indice("destinazione"), soggetto = indice("Soggetto"),
              valuta = indice("Valuta"), ent = indice("Ent"), usc = indice("Usc"),
              sal = indice("sal"), desc = indice("Desc"), check = indice("check"),
              rif = indice("Rif"), giroconto = indice("Giroconto"), cambio = indice("cambio");
    QHash<QString, QString> nomi;
    const auto testo = [&](int campo) { return NzStr(rs.Fields(campo).Value()); };
    const auto nome = [&](int campo) {
        const QString t = testo(campo);
        auto it = nomi.constFind(t);
        if (it == nomi.constEnd()) it = nomi.insert(t, t);
        return *it;
    };
    const auto numero = [&](int campo) { return NzNum(rs.Fields(campo).Value()).toDouble(); };
    for (; !rs.Eof(); rs.MoveNext()) {
        if (long(movimenti.size()) == massimo) return false;
        Movimento m;
        const QVariant giorno = rs.Fields(dta).Value();
        if (!giorno.isNull())
            m.giorno = giorno.toDateTime().date().toString(QStringLiteral("dd/MM/yy"));
        m.gruppo = nome(gruppo);
        m.sottogruppo = nome(sottogruppo);
        m.risorsa = nome(risorsa);
        m.modalita = nome(modalita);
        m.destinazione = nome(destinazione);
        m.soggetto = nome(soggetto);
        m.valuta = nome(valuta);
        m.sal = nome(sal);
        m.check = nome(check);
        m.desc = testo(desc);
        m.rif = testo(rif);
        m.ent = numero(ent);
        m.usc = numero(usc);
        m.cambio = numero(cambio);
        m.giroconto = numero(giroconto) != 0;
        movimenti.push_back(std::move(m));
    }
    return true;
}

// The cells of one transaction, as ScriviCella writes them: not bold, in
// italics for a transfer leg, black (a negative amount red) when settled,
// grey when not. The values go in one by one; the formats every row of the
// list shares (the alignment of each column, the number format of the
// amounts) come once for the whole list (Colonne), and those of a row once
// for the row (Riga), since a format set cell by cell is the costly part of
// a long list.
struct Cella {
    F1Book* grd;
    bool saldato, giroconto;

    void Testo(const QString& t, int r, int c, short allineamento) const {
        if (ForseNumero(t))  // a text that reads as a number is written as one
            ScriviCella(grd, t, r, c, allineamento,
                        {.corsivo = giroconto,
                         .rossoSeNegativo = saldato,
                         .colore = saldato ? Nero : Grigio});
        else if (!t.isEmpty())
            grd->TestoCella(r, c, t);
    }
    void Importo(double v, int r, int c) const {
        grd->NumeroCella(r, c, v);
        if (saldato && v < 0) {
            grd->SelezionaArea(r, c, r, c);
            grd->ColoreCarattere(Rosso);
        }
    }
    // The colour and the italics of the transaction's rows.
    void Riga(int r1, int r2, int ultima) const {
        if (saldato && !giroconto) return;
        grd->SelezionaArea(r1, 1, r2, ultima);
        if (!saldato) grd->ColoreCarattere(Grigio);
        if (giroconto) grd->Corsivo(true);
    }
    // Left-aligned texts, the day and the settled mark centred, the amounts
    // right-aligned in the archive's number format, over rows 1 to ultimaRiga.
    static void Colonne(F1Book* grd, int ultimaRiga, int ultima) {
        short h, v, o;
        bool aCapo;
        grd->SelezionaArea(1, 1, 1, 1);
        grd->LeggiAllineamento(h, aCapo, v, o);
        const auto allinea = [&](int c1, int c2, short a) {
            grd->SelezionaArea(1, c1, ultimaRiga, c2);
            grd->ImpostaAllineamento(a, aCapo, v, o);
        };
        allinea(1, ultima, 2);
        allinea(1, 1, 3);
        allinea(7, 7, 3);
        allinea(6, 6, 4);
        grd->FormatoNumeroSelezione(DatiArchivio().FormatoNumeri);
    }

private:
    // Whether win::TestoNumerico takes the text for a number, asked only of a
    // text starting with a sign, a digit or a point or comma (whichever the
    // decimal separator is): no other can be one.
    static bool ForseNumero(const QString& t) {
        for (QChar ch : t) {
            if (ch.isSpace()) continue;
            return (ch.isDigit() || ch == '+' || ch == '-' || ch == '.' || ch == ',') &&
                   win::TestoNumerico(t);
        }
        return false;
    }
};

QString Totale(double entrate, double uscite) {
    return QStringLiteral("(ent. ") + FormattaNumero(entrate) + QStringLiteral(" - usc. ") +
           FormattaNumero(uscite) + QStringLiteral(")");
}

// Writes the list, its totals and the descriptions' pass of "Esteso" into the
// emptied sheet; the totals are in the account's currency with an account
// filter (risorsaID), else converted into the main currency.
void ScriviElenco(F1Book* grd, QProgressBar* progress, const std::deque<Movimento>& movimenti,
                  const Colonne& col, bool esteso, bool modalita, qint32 risorsaID) {
    SenzaRidisegno ridisegno(grd);
    Clessidra clessidra;
    const int n = int(movimenti.size());
    const int k = esteso ? 2 * n : n + 1;  // the row under the transactions
    grd->UltimaRiga(k + 6);
    // Every row of the sheet made at once, and then each transaction's row
    // with all its cells: the sheet never grows cell by cell.
    grd->TestoCella(k + 6, 1, QString());
    // The bar as ImpostaProgresso sets it.
    progress->setMinimum(0);
    progress->setMaximum(n + 1);
    progress->setValue(0);
    progress->setVisible(true);

    double entS = 0, uscS = 0, entN = 0, uscN = 0;
    int riga = esteso ? -1 : 0;
    bool banda = false;
    for (const Movimento& m : movimenti) {
        riga += esteso ? 2 : 1;
        AvanzaProgresso(progress);
        const double fattore = risorsaID != 0 ? 1.0 : m.cambio;
        const bool saldato = m.saldato();
        (saldato ? entS : entN) += m.ent * fattore;
        (saldato ? uscS : uscN) += m.usc * fattore;
        const Cella cella{grd, saldato, m.giroconto};
        grd->TestoCella(riga, col.ultima(), QString());
        if (esteso) grd->TestoCella(riga + 1, col.ultima(), QString());
        cella.Testo(m.giorno, riga, 1, 3);
        cella.Testo(m.giroconto ? QStringLiteral("<< Giroconto >>") : m.gruppo, riga, 2, 2);
        if (esteso)
            cella.Testo(m.sottogruppo, riga + 1, 2, 2);
        else
            cella.Testo(m.sottogruppo, riga, 3, 2);
        cella.Testo(m.risorsa, riga, 4, 2);
        if (esteso && modalita) cella.Testo(m.modalita, riga + 1, 4, 2);
        cella.Testo(m.valuta, riga, 5, 2);
        if (m.ent - m.usc != 0) cella.Importo(m.ent - m.usc, riga, 6);
        cella.Testo(m.sal, riga, 7, 3);
        if (col.destinazione) cella.Testo(m.destinazione, riga, col.destinazione, 2);
        if (col.soggetto) cella.Testo(m.soggetto, riga, col.soggetto, 2);
        if (col.rif) cella.Testo(m.rif, riga, col.rif, 2);
        if (col.check) cella.Testo(m.check, riga, col.check, 2);
        // In "Esteso" the descriptions come in a pass of their own.
        if (col.descrizione && !esteso) cella.Testo(m.desc, riga, col.descrizione, 2);
        const int ultimaDelMov = esteso ? riga + 1 : riga;
        cella.Riga(riga, ultimaDelMov, col.ultima());
        if (esteso) {
            grd->SelezionaArea(riga, -1, ultimaDelMov, -1);
            grd->ImpostaRiempimento(1, banda ? Bianco : GrigioChiaro, banda ? Bianco : GrigioChiaro);
            banda = !banda;
        }
        grd->SelezionaArea(ultimaDelMov, -1, ultimaDelMov, -1);
        grd->ImpostaBordi({.sotto = {1, GrigioChiaro}});
    }
    Cella::Colonne(grd, esteso ? k : k - 1, col.ultima());
    grd->AdattaColonne(-1, -1, -1, -1, true);

    // The totals block, under a medium black line across the sheet.
    grd->SelezionaArea(k, -1, k, -1);
    grd->ImpostaBordi({.sotto = {2, Nero}});
    const QString valuta = DescValutaRisorsa(risorsaID);
    const auto blocco = [&](int r, const QString& etichetta, double e, double u) {
        ScriviCella(grd, etichetta, r, 2, 2, {.grassetto = true, .rossoSeNegativo = true});
        ScriviCella(grd, Totale(e, u), r + 1, 2, 2, {.rossoSeNegativo = true});
        ScriviCella(grd, valuta, r + 1, 5, 2, {.grassetto = true, .rossoSeNegativo = true});
        ScriviCella(grd, e - u, r + 1, 6, 4, {.grassetto = true, .rossoSeNegativo = true});
    };
    blocco(k + 1, QStringLiteral("Totale mov. saldati"), entS, uscS);
    blocco(k + 3, QStringLiteral("Totale mov. non saldati"), entN, uscN);
    blocco(k + 5, QStringLiteral("Totale complessivo"), entS + entN, uscS + uscN);
    grd->SelezionaArea(k + 4, 5, k + 4, 6);
    grd->ImpostaBordi({.sotto = {2, Nero}});
    grd->UltimaRiga(k + 6);
    grd->AdattaColonne(-1, 5, -1, 6, true);
    grd->SelezionaArea(1, 1, 1, 1);  // the list opens at its top
    if (!esteso) return;
    grd->ColonnaNascosta(3, true);
    if (!col.descrizione) return;

    // The descriptions, after the fitting: they do not widen their column.
    progress->setValue(0);
    riga = col.descrizioneSotto ? 0 : -1;
    for (const Movimento& m : movimenti) {
        riga += 2;
        AvanzaProgresso(progress);
        Cella{grd, m.saldato(), m.giroconto}.Testo(m.desc, riga, col.descrizione, 2);
    }
    // Columns 8 to the last together at least 14000 wide.
    int larghezza = 0;
    for (int c = 8; c <= col.ultima(); ++c) larghezza += grd->LarghezzaColonna(c);
    if (larghezza < 14000) grd->LarghezzaColonna(8, grd->LarghezzaColonna(8) + 14000 - larghezza);
    grd->SelezionaArea(1, 1, 1, 1);
}

}  // namespace

void frmAnaElencoMov::PreparaSQL(QString& condizione, QVariantList& valori, qint32& risorsaID) {
    valori.clear();
    // The last day whole: a row whose date carries a time of day is in it.
    condizione = QStringLiteral("dtA >= ? AND dtA < ?");
    const QVariant a = DataDaTesto(txt_A->text());
    valori << DataDaTesto(txt_Da->text()) << (a.isNull() ? a : QVariant(a.toDate().addDays(1)));
    if (optEnt->isChecked()) condizione += QStringLiteral(" AND Ent > 0");
    if (optUsc->isChecked()) condizione += QStringLiteral(" AND Usc > 0");
    if (optSal1->isChecked()) condizione += QStringLiteral(" AND ") + SqlMovimentoSaldato();
    if (optSal2->isChecked()) condizione += QStringLiteral(" AND ") + SqlMovimentoNonSaldato();
    if (chkRaggruppamento->isChecked()) {
        const CondizioneLegata c = CondizioneRaggruppamentoLegata(LeggiID(cboRaggruppamento));
        condizione += QStringLiteral(" AND ") + c.testo;
        valori += c.valori;
    }
    const auto uguale = [&](const char* campo, QComboBox* lista) {
        condizione += QStringLiteral(" AND %1 = ?").arg(QLatin1String(campo));
        valori << LeggiID(lista);
    };
    if (chkGruppo->isChecked()) uguale("GruppoID", cboGruppo);
    if (chkSottogruppo->isChecked()) uguale("SottogruppoID", cboSottogruppo);
    risorsaID = 0;
    if (chkRisorsa->isChecked()) {
        uguale("RisorsaID", cboRisorsa);
        risorsaID = LeggiID(cboRisorsa);
    } else {
        condizione += QStringLiteral(" AND IFNULL(Giroconto, 0) = 0");
    }
    // A ticked filter with nothing chosen keeps the rows without that field.
    const auto ugualeONessuno = [&](QCheckBox* chk, const char* campo, QComboBox* lista) {
        if (!chk->isChecked()) return;
        if (LeggiID(lista) != 0)
            uguale(campo, lista);
        else
            condizione += QStringLiteral(" AND IFNULL(%1, 0) = 0").arg(QLatin1String(campo));
    };
    ugualeONessuno(chkModalita, "ModalitaID", cboModalita);
    ugualeONessuno(chkDestinazione, "DestinazioneID", cboDestinazione);
    ugualeONessuno(chkSoggetto, "SoggettoID", cboSoggetto);
    for (QLineEdit* t : {txtDescrizione, txtRif, txtCheck}) t->setText(t->text().trimmed());
    // Typed texts are bound: the user's *, ?, # and [...] keep their meaning,
    // everything else matches itself.
    if (colDescrizione_ && !txtDescrizione->text().isEmpty()) {
        condizione += QStringLiteral(" AND JETLIKE(\"Desc\", ?)");
        valori << QStringLiteral("*") + txtDescrizione->text() + QStringLiteral("*");
    }
    if (colRif_ && !txtRif->text().isEmpty()) {
        condizione += QStringLiteral(" AND JETLIKE(Rif, ?)");
        valori << QStringLiteral("*") + txtRif->text() + QStringLiteral("*");
    }
    if (colCheck_ && !txtCheck->text().isEmpty()) {
        condizione += QStringLiteral(" AND \"check\" = ?");
        valori << txtCheck->text();
    }
}

bool frmAnaElencoMov::ElaboraElenco() {
    try {
        QString condizione;
        QVariantList valori;
        qint32 risorsaID = 0;
        PreparaSQL(condizione, valori, risorsaID);
        QCoreApplication::processEvents();
        const bool esteso = optEsteso->isChecked();
        const Colonne col = DisponiColonne(esteso, colDestinazione_, colSoggetto_, colRif_,
                                           colCheck_, colDescrizione_);
        // The sheet: the transactions' rows, the row under them, six of totals.
        const long massimo = esteso ? (grid::Foglio::MaxRighe - 6) / 2 : grid::Foglio::MaxRighe - 7;

        std::deque<Movimento> movimenti;
        bool entrano = true;
        {
            SenzaRidisegno ridisegno(grd);
            grd->Svuota();
            grd->SelezionaArea(-1, -1, -1, -1);
            grd->ColoreCarattere(Nero);
            grd->PrimaRigaVisibile(1);
            grd->PrimaColonnaVisibile(1);
            grd->UltimaColonna(col.ultima());
            for (int c = 1; c <= col.ultima(); ++c) grd->TitoloColonna(c, col.titoli[c - 1]);
            grd->ColonnaNascosta(3, esteso);
            Clessidra clessidra;
            jet::Database& db = *DatiArchivio().DbArchivio;
            const long trovati = ContaMovimenti(db, condizione, valori, massimo);
            entrano = trovati <= massimo;
            if (entrano && trovati > 0) {
                jet::RecordsetPtr rs =
                    db.OpenRecordset(LetturaElenco(condizione), jet::dbOpenSnapshot, valori);
                entrano = LeggiMovimenti(*rs, massimo, movimenti);
                rs->Close();
            }
            if (!entrano || movimenti.empty()) grd->UltimaRiga(1);
        }
        if (!entrano || movimenti.empty()) {
            Avviso(entrano ? QStringLiteral("Nessun movimento trovato!")
                           : QStringLiteral(
                                 "Troppi movimenti trovati: restringere i criteri di ricerca!"));
            return false;
        }
        ScriviElenco(grd, Progress, movimenti, col, esteso, colModalita_, risorsaID);
        Progress->setVisible(false);
        return true;
    } catch (...) {
        Progress->setVisible(false);
        try {
            grd->Svuota();
            grd->UltimaRiga(1);
        } catch (...) {
            // Only a cleanup: the list's own failure is the one told.
        }
        GestioneErrore(QStringLiteral("frmAnaElencoMov!ElaboraElenco"));
        return false;
    }
}
