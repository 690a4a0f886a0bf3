// Loading the shown month into the register grid: one query on T_Mov, its
// names from the master tables held in memory, each value straight into its
// cell, the rows moved into the sheet at once with repaint off, styles per
// unsettled or transfer row and formats per column.
#include "register/GrdRefresh.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <QVector>
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/MovimentoSaldato.h"
#include "register/NomiMese.h"
#include "register/OrdinamentoColonna.h"
#include "register/StatoRegistro.h"
#include "register/StiliRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

using RigaCelle = std::vector<grid::Cella>;

// The month's rows as the grid takes them, by grid row and grid column both
// from 0 (grid row and column 1), as wide as the grid; and each row's style.
// Filled afresh at each load, then moved into the sheet.
std::vector<RigaCelle> CelleMese;
struct StileRiga {
    bool saldata = true, giroconto = false;
};
QVector<StileRiga> StiliMese;

bool Numerica(const ColonnaGriglia& c) {
    return c.type.compare(QLatin1String("NUM"), Qt::CaseInsensitive) == 0;
}

// Where each descriptor's value goes, found once for the whole month: a
// field of the statement, or a name found by the key in one of them.
struct Posto {
    int valore;     // in PostiMese::campi, of the field or of the name's key
    short colonna;  // of the grid
    bool numerica;
    std::optional<NomeChiave> nome;
};
struct PostiMese {
    QVector<int> campi;  // the statement's fields read, each once a row
    QVector<Posto> posti;
    short saldo = -1, giroconto = -1;  // the grid columns that set a row's style
    short gruppo = -1;                 // the grid column a transfer names
    int campoGiroconto = -1;           // in campi
};

int CampoLetto(PostiMese& p, int campo) {
    const int i = int(p.campi.indexOf(campo));
    if (i >= 0) return i;
    p.campi.push_back(campo);
    return int(p.campi.size()) - 1;
}

// The recordset position of each descriptor's Field, or of the key of the
// name it is: a field Q_Mov lacks fails the load as the layer does.
PostiMese Posti(const jet::Recordset& rs) {
    PostiMese p;
    for (short i = 0; i <= NrColonne; ++i) {
        const ColonnaGriglia& c = ColonneGriglia[i];
        if (c.Column < 1 || c.Column > MaxColonneMese)
            throw Errore(9, QStringLiteral("Indice non incluso nell'intervallo"));
        int campo = rs.IndiceCampo(c.Field);
        const std::optional<NomeChiave> nome =
            campo < 0 ? ColonnaNome(c.Field) : std::optional<NomeChiave>();
        if (nome) campo = rs.IndiceCampo(ChiaveNome(*nome));
        if (campo < 0) jet::Solleva(jet::err::ElementoNonTrovato, c.Field);
        p.posti.push_back({CampoLetto(p, campo), c.Column, Numerica(c), nome});
    }
    p.saldo = NumColonna(ChiaviGriglia::Saldo);
    p.giroconto = NumColonna(ChiaviGriglia::Giroconto);
    p.gruppo = NumColonna(ChiaviGriglia::Gruppo);
    if (p.gruppo >= 1) {
        const int campo = rs.IndiceCampo(QStringLiteral("Giroconto"));
        if (campo < 0) jet::Solleva(jet::err::ElementoNonTrovato, QStringLiteral("Giroconto"));
        p.campoGiroconto = CampoLetto(p, campo);
    }
    return p;
}

void NumeroInCella(grid::Cella& x, double n) {
    x.tipo = grid::Cella::Numero;
    x.numero = n;
}

// A text as the grid shows it, never read as a formula; an empty one
// leaves the cell empty.
void TestoInCella(grid::Cella& x, const QString& t) {
    if (t.isEmpty()) return;
    x.tipo = grid::Cella::Testo;
    x.testo = t.startsWith(QLatin1Char('=')) ? TestoFormulaSicuro(t) : t;
}

// A value into its empty cell as the grid shows it: a number column holds
// a number (Null as 0), a text column a text.
void InCella(grid::Cella& x, const QVariant& v, bool numerica) {
    if (numerica)
        NumeroInCella(x, v.typeId() == QMetaType::Double ? v.toDouble() : NzNum(v).toDouble());
    else if (v.typeId() == QMetaType::QString)
        TestoInCella(x, *static_cast<const QString*>(v.constData()));
    else
        TestoInCella(x, NzStr(v));
}

// The same for a field as the engine holds it: a whole number or a real
// into a number column and a text into a text column go straight in, as
// their QVariant would; the rest is read as a QVariant.
void InCella(grid::Cella& x, const jet::ValoreGrezzo& v, bool numerica, jet::Recordset& rs,
             int campo) {
    using G = jet::ValoreGrezzo;
    if (numerica && (v.tipo == G::Intero || v.tipo == G::Reale || v.tipo == G::Nullo)) {
        NumeroInCella(x, v.tipo == G::Intero ? double(v.intero) : v.tipo == G::Reale ? v.reale : 0);
    } else if (!numerica && v.tipo == G::Testo) {
        TestoInCella(x, v.testo);
    } else if (!numerica && v.tipo == G::Nullo) {
        // Null text: the cell stays empty.
    } else {
        InCella(x, rs.Fields(campo).Value(), numerica);
    }
}

// A cell's value as the register's style rules read it.
QVariant ValoreCella(const grid::Cella& x) {
    return x.tipo == grid::Cella::Numero ? QVariant(x.numero) : QVariant(x.testo);
}

// A field read as a number, Null as 0.
double NumeroLetto(const jet::ValoreGrezzo& v, jet::Recordset& rs, int campo) {
    switch (v.tipo) {
        case jet::ValoreGrezzo::Intero:
            return double(v.intero);
        case jet::ValoreGrezzo::Reale:
            return v.reale;
        case jet::ValoreGrezzo::Nullo:
            return 0;
        default:
            return NzNum(rs.Fields(campo).Value()).toDouble();
    }
}

// The current row of rs as the grid's row riga (from 0), colonne wide, its
// names from nomi: each field read once, straight into its cell.
void Rec2Celle(jet::Recordset& rs, const PostiMese& p, const NomiMese& nomi, int riga,
               int colonne) {
    QVarLengthArray<jet::ValoreGrezzo, 32> letti(p.campi.size());
    rs.Grezzi(p.campi.constData(), int(p.campi.size()), letti.data());
    RigaCelle& r = CelleMese[riga];
    r.assign(size_t(colonne), grid::Cella());
    StileRiga& stile = StiliMese[riga];
    stile = {};
    grid::Cella fuori;  // a descriptor beyond the grid's columns, for the row's style
    for (const Posto& posto : p.posti) {
        grid::Cella& x = posto.colonna <= colonne ? r[size_t(posto.colonna - 1)] : fuori;
        x = grid::Cella();
        const jet::ValoreGrezzo& v = letti[posto.valore];
        if (!posto.nome)
            InCella(x, v, posto.numerica, rs, p.campi[posto.valore]);
        else if (v.tipo != jet::ValoreGrezzo::Altro)
            InCella(x, nomi.Valore(*posto.nome, v), posto.numerica);
        else
            InCella(x, nomi.Valore(*posto.nome, rs.Fields(p.campi[posto.valore]).Value()),
                    posto.numerica);
        if (posto.colonna == p.saldo) stile.saldata = MovimentoSaldato(ValoreCella(x));
        if (posto.colonna == p.giroconto) stile.giroconto = ValoreCella(x).toDouble() != 0;
    }
    if (p.gruppo >= 1 && p.gruppo <= colonne &&
        NumeroLetto(letti[p.campoGiroconto], rs, p.campi[p.campoGiroconto]) != 0) {
        grid::Cella& x = r[size_t(p.gruppo - 1)];
        x.tipo = grid::Cella::Testo;
        x.testo = QStringLiteral("< Giroconto >");
    }
}

void CelleInGriglia() {
    F1Book* g = frmMain::Istanza().grd;
    g->Ridisegno(false);
    g->UltimaRiga(NrRigheMese + 1);
    if (NrRigheMese == 0) return;

    CelleMese.resize(size_t(NrRigheMese));
    g->SostituisciRighe(1, std::move(CelleMese));
    CelleMese.clear();
    for (int r = 1; r <= NrRigheMese; ++r) {
        const StileRiga& stile = StiliMese[r - 1];
        if (!stile.saldata) ColoraRigaSaldata(false, r);
        if (stile.giroconto) CorsivoGiroconto(true, r);
    }

    const int rigaAttiva = g->RigaAttiva(), colonnaAttiva = g->ColonnaAttiva();
    for (const char* importo : {ChiaviGriglia::Entrata, ChiaviGriglia::Uscita}) {
        const short c = NumColonna(QLatin1String(importo));
        if (c < 1) continue;
        g->SelezionaArea(-1, c, -1, c);
        g->FormatoNumeroSelezione(DatiArchivio().FormatoNumeri);
    }
    for (const char* testo : {ChiaviGriglia::Descrizione, ChiaviGriglia::Rif}) {
        const short c = NumColonna(QLatin1String(testo));
        if (c < 1) continue;
        g->SelezionaArea(-1, c, -1, c);
        g->ImpostaAllineamento(2, false, 3, 0);
    }
    g->Ridisegno(true);
    g->SelezionaArea(rigaAttiva, colonnaAttiva, rigaAttiva, colonnaAttiva);
}

}  // namespace

namespace {

// The condition of the register's month on the columns of T_Mov (which Q_Mov
// has) and its values. The month ends before the 1st of the next one: a row
// whose date carries a time of day on the last day is in it.
QString CondizioneMese(const QDate& mese, qint32 risorsa, QVariantList& valori) {
    const QDate primo(mese.year(), mese.month(), 1);
    QString condizione = QStringLiteral("[dta]>=? AND [dta]<?");
    valori = {primo, primo.addMonths(1)};
    if (risorsa != 0) {
        condizione += QStringLiteral(" AND [RisorsaID]=?");
        valori << risorsa;
    } else {
        condizione += QStringLiteral(" AND [giroconto]=0");
    }
    return condizione;
}

// The shown period last told to pass MaxRigheMese: its archive, month,
// account and sort. Loaded again (after a print, after a window closed) it
// shows the same first rows, and is not told again; a load that fits
// forgets it, so coming back to the period tells it again.
struct PeriodoTroppoLungo {
    std::weak_ptr<jet::Database> archivio;
    short mese = 0, anno = 0, ordine = -1;
    qint32 risorsa = -1;

    static PeriodoTroppoLungo Mostrato() {
        return {DatiArchivio().DbArchivio, ::Mostrato().Mese(), ::Mostrato().Anno(),
                DatiArchivio().ColonnaOrdine, ::Mostrato().Risorsa()};
    }
    bool Uguale(const PeriodoTroppoLungo& p) const {
        return archivio.lock() == p.archivio.lock() && mese == p.mese && anno == p.anno &&
               ordine == p.ordine && risorsa == p.risorsa;
    }
};
PeriodoTroppoLungo avvisato;

}  // namespace

namespace {

// The month's statement over sorgente, a FROM term with Q_Mov's columns
// (or those of them that the order names, beside T_Mov's).
jet::RecordsetPtr RigheMese(const QString& sorgente, const QDate& mese, qint32 risorsa,
                            const QString& ordine, int limite) {
    QVariantList valori;
    QString sql = QStringLiteral("SELECT * FROM ") + sorgente + QStringLiteral(" WHERE ") +
                  CondizioneMese(mese, risorsa, valori);
    // Sorted by the day, the day again as a tie-break would have the engine
    // sort the index's rows once more.
    sql += QStringLiteral(" ORDER BY ") + ordine +
           (ordine == QLatin1String("[dta]") ? QStringLiteral(",MovID")
                                             : QStringLiteral(",dta,MovID"));
    if (limite > 0) sql += QStringLiteral(" LIMIT ") + QString::number(limite);
    return DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
}

// The names of Q_Mov that the sort terms (OrdinamentoColonna's, each a
// quoted or bracketed identifier) sort by.
QList<NomeChiave> NomiDellOrdine(const QString& ordine) {
    static const QRegularExpression identificatore(
        QStringLiteral(R"re(\[([^\]]*)\]|"((?:[^"]|"")*)")re"));
    QList<NomeChiave> r;
    for (auto m = identificatore.globalMatch(ordine); m.hasNext();) {
        const QRegularExpressionMatch x = m.next();
        const QString nome =
            x.hasCaptured(1) ? x.captured(1)
                             : x.captured(2).replace(QLatin1String("\"\""), QLatin1String("\""));
        if (const std::optional<NomeChiave> n = ColonnaNome(nome); n && !r.contains(*n)) r << *n;
    }
    return r;
}

// The grid's month: T_Mov's rows with the day, and only the names that
// sort them joined (the grid finds the others in NomiMese); the same rows
// in the same order as RigheMeseRegistro.
jet::RecordsetPtr RigheMeseGriglia(const QDate& mese, qint32 risorsa, const QString& ordine,
                                   int limite) {
    QString colonne =
        QStringLiteral("T_Mov.*, CAST(strftime('%d', T_Mov.dtA + 2415018.5) AS INTEGER) AS Giorno");
    QStringList join;
    for (NomeChiave n : NomiDellOrdine(ordine)) {
        colonne += QStringLiteral(", ") + EspressioneNome(n);
        for (const QString& j : JoinNome(n))
            if (!join.contains(j)) join << j;
    }
    const QString sorgente = QStringLiteral("(SELECT ") + colonne + QStringLiteral(" FROM T_Mov ") +
                             join.join(QLatin1Char(' ')) + QStringLiteral(")");
    return RigheMese(sorgente, mese, risorsa, ordine, limite);
}

}  // namespace

jet::RecordsetPtr RigheMeseRegistro(const QDate& mese, qint32 risorsa, const QString& ordine,
                                    int limite) {
    return RigheMese(QStringLiteral("[Q_Mov]"), mese, risorsa, ordine, limite);
}

long MovimentiMeseRegistro(const QDate& mese, qint32 risorsa) {
    QVariantList valori;
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT count(*) FROM T_Mov WHERE ") + CondizioneMese(mese, risorsa, valori),
        jet::dbOpenSnapshot, valori);
    const long n = long(rs->Fields(0).Value().toLongLong());
    rs->Close();
    return n;
}

bool GrdRefresh() {
    F1Book* g = nullptr;
    try {
        g = frmMain::Istanza().grd;
        RigaInModifica = 0;
        NrRigheMese = 0;
        // Every row is replaced: an edit still open in a cell goes with the
        // row it belonged to, and the in-grid button with its cell.
        if (g->InModifica()) g->AnnullaModifica();
        if (const long pulsante = frmMain::Istanza().IDPulsante) g->OggettoVisibile(pulsante, false);

        // The sort terms first: a layout that names no known column stops
        // here, before anything reaches the archive.
        const QString ordine = OrdinamentoColonna(DatiArchivio().ColonnaOrdine);
        for (short i = 0; i <= NrColonne; ++i) {
            const ColonnaGriglia& c = ColonneGriglia[i];
            if (c.Column < 1) continue;
            g->TitoloColonna(c.Column, i == DatiArchivio().ColonnaOrdine
                                           ? c.Caption + QLatin1Char('*')
                                           : c.Caption);
        }

        // One row more than the grid takes tells that the month is too long.
        jet::RecordsetPtr rsMese =
            RigheMeseGriglia(Mostrato().Primo(), Mostrato().Risorsa(), ordine, MaxRigheMese + 1);
        const int colonne = std::min(g->UltimaColonna(), int(MaxColonneMese));
        const PostiMese posti = Posti(*rsMese);
        const NomiMese& nomi = NomiMese::Di(DatiArchivio().DbArchivio);
        CelleMese.resize(MaxRigheMese);
        StiliMese.resize(MaxRigheMese);
        bool troppi = false;
        while (!rsMese->Eof() && !rsMese->Bof()) {
            if (NrRigheMese == MaxRigheMese) {
                troppi = true;
                break;
            }
            Rec2Celle(*rsMese, posti, nomi, NrRigheMese, colonne);
            ++NrRigheMese;
            rsMese->MoveNext();
        }
        rsMese->Close();

        PulisciFoglio();
        CelleInGriglia();
        g->Ridisegno(false);
        ScriviNuovoMov(true);
        AutoLarghezzaColonnaGrd(g, -1);
        g->Ridisegno(true);
        // Told once the grid holds the rows it tells of, not over the
        // previous period's.
        const PeriodoTroppoLungo mostrato = PeriodoTroppoLungo::Mostrato();
        if (!troppi) {
            avvisato = {};
        } else if (!avvisato.Uguale(mostrato)) {
            avvisato = mostrato;
            Avviso(QStringLiteral("Memoria esaurita: superato il limite di ") +
                   QString::number(MaxRigheMese) + QStringLiteral(" movimenti nello stesso mese"));
        }
        return true;
    } catch (...) {
        // No row of another month may stay under the new period, and a
        // month that could not be read is not shown as an empty one: the
        // sheet is left without rows, not even the new-transaction line.
        try {
            NrRigheMese = 0;
            if (g) {
                g->UltimaRiga(0);
                g->Ridisegno(true);
            }
        } catch (...) {
            // Only a cleanup: the read's own failure is the one told.
        }
        GestioneErrore(QStringLiteral("GrdRefresh!GrdRefresh"));
        return false;
    }
}
