/*
 * Builds the summary table of amounts by item and period, in steps that share one Criteri. The
 * period functions turn list entries or a starting month into date ranges; Calcola runs one query
 * from IstruzionePeriodo for each used period and adds its rows into a Tabella; PreparaGriglia
 * sets up the columns and ScriviGriglia writes the items, the totals and the colours. A period
 * keeps the same index throughout: p in Criteri::periodi, p in a row of importi and column p + 2
 * in the grid. Unused periods keep their column but are not queried or written.
 */
#include "analyses/Riepilogo.h"

#include <QHash>
#include <algorithm>

#include "analyses/FinestraAnalisi.h"
#include "masterdata/CondizioneRaggruppamento.h"
#include "platform/grid/F1Book.h"
#include "register/MovimentoSaldato.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace riepilogo {

// Choosing this entry makes PeriodoTre return a period that is not used.
const QString Nessuno = QStringLiteral("- < Nessuno > -");

namespace {

using namespace colori_analisi;

const QString kGiroconti = QStringLiteral("<< Giroconti >>");
const QString kSenzaNome = QStringLiteral("* Nessuna desc. * ");
const QString kTotGruppo = QStringLiteral("Tot. gruppo ");
constexpr long GrigioBordo = 208 + 208 * 256 + 208 * 65536;

// The kinds, by their list text; the SQL field names come from here only.
const std::vector<Tipo>& Tipi() {
    // Only the Sottogruppo kind names a second field, which gives its items a second level.
    static const std::vector<Tipo> tipi{
        {QStringLiteral("Gruppo"), QStringLiteral("Gruppo"), QString(), QStringLiteral("Gruppi")},
        {QStringLiteral("Sottogruppo"), QStringLiteral("Gruppo"), QStringLiteral("Sottogruppo"),
         QStringLiteral("Gruppi / Sottogr.")},
        {QStringLiteral("Risorsa"), QStringLiteral("risorsa"), QString(), QStringLiteral("Risorse")},
        {QStringLiteral("Destinazione"), QStringLiteral("destinazione"), QString(),
         QStringLiteral("Destinazioni")},
        {QStringLiteral("Soggetto"), QStringLiteral("Soggetto"), QString(),
         QStringLiteral("Soggetti")},
    };
    return tipi;
}

// The heading's year: the last two digits of the year text.
QString DueCifre(const QString& anno) { return anno.right(2); }

}  // namespace

const QStringList& VociTipo() {
    static const QStringList voci = [] {
        QStringList v;
        for (const Tipo& t : Tipi()) v << t.voce;
        return v;
    }();
    return voci;
}

// A text that is not in the list gives nullopt, so no field name is ever taken from the caller's
// text.
std::optional<Tipo> TipoDaVoce(const QString& voce) {
    for (const Tipo& t : Tipi())
        if (t.voce == voce) return t;
    return std::nullopt;
}

const QStringList& TipiPeriodo() {
    static const QStringList tipi{QStringLiteral("Mese"),         QStringLiteral("Bimestre"),
                                  QStringLiteral("Trimestre"),    QStringLiteral("Quadrimestre"),
                                  QStringLiteral("Semestre"),     QStringLiteral("Anno")};
    return tipi;
}

QStringList VociPeriodo(const QString& tipoPeriodo) {
    QStringList voci;
    const int i = int(TipiPeriodo().indexOf(tipoPeriodo));
    if (i == 0) {
        for (short m = 1; m <= 12; ++m) voci << NomeMese(m);
        return voci;
    }
    // The positions match TipiPeriodo. For Trimestre n is 3, so m takes 1, 4, 7 and 10 and the
    // spans end at months 3, 6, 9 and 12; Anno gives the single span 1 to 12. An unknown type
    // returns an empty list.
    static const int mesi[] = {1, 2, 3, 4, 6, 12};  // months of one span
    if (i < 0) return voci;
    const int n = mesi[i];
    for (int m = 1; m <= 12; m += n)
        voci << NomeMese(short(m)).left(3) + '-' + NomeMese(short(m + n - 1)).left(3);
    return voci;
}

Periodo PeriodoDodiciMesi(int meseDa, int annoDa, int p) {
    // p counts from 0 and addMonths carries over the year: from month 11 of 2023, p = 2 adds 12
    // months to 1 January 2023 and gives 1 January 2024, titled with the year 24.
    const QDate dal = QDate(annoDa, 1, 1).addMonths(meseDa - 1 + p);
    return {true, dal, FineMese(dal),
            NomeMese(short(dal.month())).left(3) + ' ' + QString::number(dal.year()).right(2)};
}

Periodo PeriodoTre(const QString& tipoPeriodo, const QString& voce, const QString& anno) {
    const short da = NumeroMese(voce);
    if (voce == Nessuno || da == 0) return {};
    const int a = anno.trimmed().toInt();
    const bool mese = tipoPeriodo == TipiPeriodo().first();
    // A span entry has the form made by VociPeriodo, two three-letter month names joined by a
    // hyphen, so its last three characters name the closing month. For a single month the start is
    // also the end.
    const short al = mese ? da : NumeroMese(voce.right(3));
    // A year that is not a number converts to 0 and a two-digit one such as 24 stays below 100;
    // both give an unused period instead of a date in the wrong century.
    if (al == 0 || a < 100) return {};
    const QDate dal(a, da, 1);
    return {true, dal, FineMese(QDate(a, al, 1)),
            (mese ? voce.left(3) : voce) + ' ' + DueCifre(anno)};
}

QString FineDodiciMesi(int meseDa, int annoDa) {
    // The closing month is the one before meseDa a year later: from month 4 of 2023, 1 January
    // 2024 plus 2 months is March 2024; from month 1, minus 1 month gives December 2023.
    const QDate d = QDate(annoDa + 1, 1, 1).addMonths(meseDa - 2);
    return NomeMese(short(d.month())) + ' ' + QString::number(d.year());
}

int Criteri::PeriodiUsati() const {
    return int(std::count_if(periodi.begin(), periodi.end(), [](const Periodo& p) { return p.usato; }));
}

Istruzione IstruzionePeriodo(const Criteri& c, const Periodo& p) {
    Istruzione i;
    // The last day whole: a row whose date carries a time of day is in it.
    i.sql = QStringLiteral("SELECT * FROM Q_Mov WHERE ") + SqlMovimentoSaldato() +
            QStringLiteral(" AND dtA >= ? AND dtA < ?");
    // Values are bound by position, so each one must be appended in the same order as its question
    // mark enters the text: dates, grouping, then the single filters.
    i.valori << p.dal << p.al.addDays(1);
    if (c.raggruppamento) {
        const CondizioneLegata g = CondizioneRaggruppamentoLegata(c.raggruppamento);
        i.sql += QStringLiteral(" AND ") + g.testo;
        i.valori += g.valori;
    }
    // An id of 0 means no filter on that field.
    const auto uguale = [&](const char* campo, qint32 id) {
        if (!id) return;
        i.sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(campo));
        i.valori << id;
    };
    uguale("GruppoID", c.gruppo);
    uguale("DestinazioneID", c.destinazione);
    uguale("SoggettoID", c.soggetto);
    // With one resource chosen its transfers stay in the result and Calcola gathers them under one
    // item; without it they are left out, and IFNULL keeps the rows where the field is null.
    if (c.risorsa)
        uguale("RisorsaID", c.risorsa);
    else
        i.sql += QStringLiteral(" AND IFNULL(Giroconto, 0) = 0");
    // The order brings rows of the same item together, which Calcola uses to avoid most lookups,
    // and decides the order in which items first enter the table.
    i.sql += QStringLiteral(" ORDER BY %1 COLLATE ITALIANO").arg(c.tipo.campo);
    if (c.tipo.conSottovoci())
        i.sql += QStringLiteral(", %1 COLLATE ITALIANO").arg(c.tipo.sottocampo);
    return i;
}

// Items are merged across periods by label, so an item first met in a later period is added at the
// end with zeros for the earlier ones. inizio receives each recordset before its rows are read,
// and passo is called for each row, also for those skipped afterwards.
Tabella Calcola(const Criteri& c, const std::function<void(const jet::RecordsetPtr&)>& inizio,
                const std::function<void()>& passo) {
    Tabella t;
    QHash<QString, int> indici;  // item label -> its place in t.voci
    for (int p = 0; p < int(c.periodi.size()) && p < MaxPeriodi; ++p) {
        if (!c.periodi[size_t(p)].usato) continue;
        const Istruzione istr = IstruzionePeriodo(c, c.periodi[size_t(p)]);
        jet::RecordsetPtr rs =
            DatiArchivio().DbArchivio->OpenRecordset(istr.sql, jet::dbOpenSnapshot, istr.valori);
        if (inizio) inizio(rs);
        const int campo = rs->IndiceCampo(c.tipo.campo);
        const int sottocampo = c.tipo.conSottovoci() ? rs->IndiceCampo(c.tipo.sottocampo) : -1;
        const int giroconto = rs->IndiceCampo(QStringLiteral("Giroconto"));
        const int ent = rs->IndiceCampo(QStringLiteral("Ent"));
        const int usc = rs->IndiceCampo(QStringLiteral("Usc"));
        const int cambio = rs->IndiceCampo(QStringLiteral("cambio"));
        const auto numero = [&](int f) { return NzNum(rs->Fields(f).Value()).toDouble(); };
        int ultima = -1;  // the last row's item: rows come ordered by item
        for (; !rs->Eof(); rs->MoveNext()) {
            if (passo) passo();
            QString etichetta = NzStr(rs->Fields(campo).Value());
            if (etichetta.isEmpty()) etichetta = kSenzaNome;
            // Transfers lose their own label and share one item. Their rows can lie between those
            // of other items, so the same label may come back later and is then found through
            // indici.
            if (numero(giroconto) != 0) {
                if (!c.risorsa) continue;
                etichetta = kGiroconti;
            }
            int v = ultima >= 0 && t.voci[size_t(ultima)].etichetta == etichetta
                        ? ultima
                        : indici.value(etichetta, -1);
            if (v < 0) {
                // Once the table is full, rows of new items are dropped and only the flag tells
                // the caller; items already present go on adding up.
                if (int(t.voci.size()) >= MaxVoci) {
                    t.troppeVoci = true;
                    continue;
                }
                v = int(t.voci.size());
                indici.insert(etichetta, v);
                // A new item starts with one row of amounts, level 0, for rows that have no
                // subitem.
                t.voci.push_back({etichetta, {}, {std::array<double, MaxPeriodi>{}}});
            }
            ultima = v;
            // Taken after the push_back above, which may move the items in memory and would leave
            // an earlier reference dangling.
            Voce& voce = t.voci[size_t(v)];
            int livello = 0;
            if (sottocampo >= 0) {
                const QString sotto = NzStr(rs->Fields(sottocampo).Value());
                if (!sotto.isEmpty()) {
                    // indexOf gives -1 for a new subitem, so level 0 means not found here; the
                    // subitem at index 2 has level 3.
                    livello = int(voce.sottovoci.indexOf(sotto)) + 1;
                    if (livello == 0) {
                        if (voce.sottovoci.size() >= MaxSottovoci) {
                            t.troppeSottovoci = true;
                            continue;
                        }
                        voce.sottovoci << sotto;
                        // Both lists grow together, so importi has one row more than sottovoci and
                        // level l belongs to sottovoci[l - 1].
                        voce.importi.push_back({});
                        livello = int(voce.sottovoci.size());
                    }
                }
            }
            double importo = numero(ent) - numero(usc);
            // With one resource the amounts stay as recorded; across resources each is multiplied
            // by its row's cambio before it is added. A row with Usc 50 and cambio 0.5 counts -50
            // in the first case and -25 in the second.
            if (!c.risorsa) importo *= numero(cambio);
            voce.importi[size_t(livello)][size_t(p)] += importo;
        }
        rs->Close();
    }
    return t;
}

void PreparaGriglia(F1Book* grd, const Criteri& c) {
    // The label column, one column per period, then sum and mean: 12 periods make 15 columns, with
    // the sum in 14 and the mean in 15.
    const int colonne = int(c.periodi.size()) + 3;
    grd->Svuota();
    grd->SelezionaArea(-1, -1, -1, -1);
    grd->ColoreCarattere(Nero);
    grd->PrimaRigaVisibile(1);
    grd->PrimaColonnaVisibile(1);
    grd->UltimaColonna(colonne);
    for (int col = 1; col <= colonne; ++col) grd->TitoloColonna(col, QStringLiteral(" "));
    grd->TitoloColonna(colonne - 1, QStringLiteral("Somma"));
    grd->TitoloColonna(colonne, QStringLiteral("Media"));
    grd->TitoloColonna(1, c.tipo.titolo);
    for (int p = 0; p < int(c.periodi.size()); ++p)
        grd->TitoloColonna(p + 2, c.periodi[size_t(p)].titolo);
    // Room to write in; ScriviGriglia cuts the sheet to its last row at the end.
    grd->UltimaRiga(2000);
}

namespace {

// A label: always a text (a name that reads as a number stays a name), black.
void Etichetta(F1Book* grd, const QString& testo, int r, short allineamento, bool grassetto,
               bool corsivo) {
    grd->TestoCella(r, 1, testo);
    grd->SelezionaArea(r, 1, r, 1);
    grd->Grassetto(grassetto);
    grd->Corsivo(corsivo);
    grd->ColoreCarattere(Nero);
    short h, v, o;
    bool aCapo;
    // The current alignment is read first, so that only the horizontal part changes and the
    // wrapping and vertical settings are written back as they were.
    grd->LeggiAllineamento(h, aCapo, v, o);
    grd->ImpostaAllineamento(allineamento, aCapo, v, o);
}

void Numero(F1Book* grd, double valore, int r, int c, bool grassetto = false,
            bool corsivo = false) {
    ScriviCella(grd, valore, r, c, 4,
                {.grassetto = grassetto, .corsivo = corsivo, .rossoSeNegativo = true});
}

}  // namespace

void ScriviGriglia(F1Book* grd, const Criteri& c, const Tabella& t, const QString& valuta) {
    const int periodi = int(c.periodi.size());
    const int somma = periodi + 2, media = periodi + 3;
    // The mean divides by the periods in use, also those without amounts: 300 over 3 used periods
    // is 100. The minimum of 1 avoids a division by zero when none is used.
    const double n = std::max(1, c.PeriodiUsati());
    const auto usato = [&](int p) { return c.periodi[size_t(p)].usato; };

    // Four rows are the blank one and the three totals; with subitems each item adds two more, its
    // group total and a blank. Five plain items need 5 + 4 = 9 rows.
    int righe = 4;
    for (const Voce& v : t.voci)
        righe += int(v.importi.size()) + (c.tipo.conSottovoci() ? 2 : 0);
    grd->UltimaRiga(std::max(2000, righe));

    std::array<double, MaxPeriodi> entrate{}, uscite{};
    int r = 1;
    for (const Voce& v : t.voci) {
        std::array<double, MaxPeriodi> gruppo{};
        for (int l = 0; l < int(v.importi.size()); ++l) {
            double riga = 0;
            for (int p = 0; p < periodi; ++p) {
                // The sign of the net amount of this row and period decides where it goes, not the
                // single movements: +100 and -30 under one item add 70 to the income total and
                // nothing to the expenses.
                const double a = v.importi[size_t(l)][size_t(p)];
                if (!usato(p)) continue;
                (a > 0 ? entrate : uscite)[size_t(p)] += a;
                // A zero leaves its cell empty; the group totals below are written even when zero.
                if (a == 0) continue;
                Numero(grd, a, r, p + 2);
                gruppo[size_t(p)] += a;
                riga += a;
            }
            Numero(grd, riga / n, r, media);
            Numero(grd, riga, r, somma);
            if (l == 0)
                Etichetta(grd, v.etichetta, r, 2, true, false);
            else
                Etichetta(grd, QStringLiteral("     ") + v.sottovoci[l - 1], r, 2, false, false);
            ++r;
        }
        if (!c.tipo.conSottovoci()) continue;
        Etichetta(grd, kTotGruppo, r, 4, false, true);
        double totale = 0;
        for (int p = 0; p < periodi; ++p) {
            if (!usato(p)) continue;
            Numero(grd, gruppo[size_t(p)], r, p + 2, false, true);
            totale += gruppo[size_t(p)];
        }
        Numero(grd, totale, r, somma);
        Numero(grd, totale / n, r, media);
        // Past the group total and one empty row.
        r += 2;
    }

    // The totals, after one blank row.
    ++r;
    Etichetta(grd, QStringLiteral("TOTALE ENTRATE ") + valuta, r, 2, false, false);
    Etichetta(grd, QStringLiteral("TOTALE USCITE ") + valuta, r + 1, 2, false, false);
    Etichetta(grd, QStringLiteral("SALDO ") + valuta, r + 2, 2, false, false);
    double tutteEntrate = 0, tutteUscite = 0;
    for (int p = 0; p < periodi; ++p) {
        if (!usato(p)) continue;
        Numero(grd, entrate[size_t(p)], r, p + 2);
        Numero(grd, uscite[size_t(p)], r + 1, p + 2);
        // The expenses are already negative or zero, so the balance is a sum: 500 and -200 give
        // 300.
        Numero(grd, entrate[size_t(p)] + uscite[size_t(p)], r + 2, p + 2, true);
        tutteEntrate += entrate[size_t(p)];
        tutteUscite += uscite[size_t(p)];
    }
    Numero(grd, tutteEntrate, r, somma);
    Numero(grd, tutteUscite, r + 1, somma);
    Numero(grd, tutteEntrate + tutteUscite, r + 2, somma, true);
    Numero(grd, tutteEntrate / n, r, media);
    Numero(grd, tutteUscite / n, r + 1, media);
    Numero(grd, (tutteEntrate + tutteUscite) / n, r + 2, media, true);

    // Colours and borders.
    const int ultima = r + 2;
    grd->UltimaRiga(ultima);
    const auto riempi = [&](int r1, int c1, int r2, int c2, long colore) {
        grd->SelezionaArea(r1, c1, r2, c2);
        grd->ImpostaRiempimento(1, colore, colore);
    };
    // The order matters where ranges overlap: the grey of the three total rows and of the last two
    // columns covers what was filled before.
    riempi(1, 1, ultima, 1, VerdeChiaro);
    riempi(ultima - 2, 1, ultima, media, GrigioChiaro);
    riempi(1, somma, ultima, media, GrigioChiaro);
    grd->SelezionaArea(1, 1, ultima, media);
    grd->ImpostaBordi({.sotto = {1, Bianco}});
    // ultima - 3 is the blank row before the totals, so the detail ends by ultima - 4. With no
    // items the totals take rows 2 to 4, ultima - 4 is 0 and there is nothing to line.
    if (ultima - 4 >= 1) {
        grd->SelezionaArea(1, 2, ultima - 4, media - 2);
        grd->ImpostaBordi({.sotto = {1, GrigioBordo}});
    }
    grd->SelezionaArea(1, 1, 1, 1);
}

}  // namespace riepilogo
