#include "analyses/Statistiche.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "analyses/FinestraAnalisi.h"
#include "platform/errore.h"
#include "platform/grid/F1Book.h"
#include "platform/grid/FormatoNumero.h"
#include "register/MovimentoSaldato.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/modUtil.h"

namespace statistiche {

namespace {

using namespace colori_analisi;

const QString kGiroconto = QStringLiteral("<< Giroconto >>");
const QString kSenzaNome = QStringLiteral("<< Senza descrizione >>");
const QString kRientro = QStringLiteral("   ");
constexpr int kColonne = 11;
constexpr int kPrimaRiga = 3;  // under the two heading rows

// The master table that names a grouping's rows, and the one of its
// sub-key: the column of T_Mov holding the key, the table and its key.
struct Anagrafe {
    const char* colonna;
    const char* tabella;
    const char* chiave;
};
struct Chiave {
    std::optional<Anagrafe> campo, sottocampo;
};
Chiave ChiaveDi(int r) {
    const Anagrafe gruppi{"GruppoID", "T_Gruppi", "GruppoID"};
    switch (r) {
    case Sottogruppo: return {gruppi, Anagrafe{"SottogruppoID", "T_Sottogruppi", "SottogruppoID"}};
    case Risorsa: return {Anagrafe{"RisorsaID", "T_Risorse", "RisorsaID"}, {}};
    case Destinazione: return {Anagrafe{"DestinazioneID", "T_Destinazioni", "DestinazioneID"}, {}};
    case Soggetto: return {Anagrafe{"SoggettoID", "T_Soggetti", "SoggettoID"}, {}};
    case Mese:
    case Valore: return {};
    default: return {gruppi, {}};
    }
}

// The names of a master table in the order the rows are grouped in: Italian
// order, then the column's own (case-blind), Null first; under "Risorsa" the
// column's own order alone. A name's place is its index; names that order
// as equals (differing only in the case of ASCII letters) share a rank.
struct Nomi {
    struct Nome {
        quint32 rango = 0, indice = 0;
    };
    QHash<qint64, Nome> perID;
    QStringList testi{QString()};  // by index; 0 is Null (no row, or no name)
    Nome Di(const QVariant& id) const {
        if (id.isNull()) return {};
        return perID.value(id.toLongLong());
    }
};

bool UgualiSenzaMaiuscole(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    const auto piega = [](QChar c) { return c >= 'A' && c <= 'Z' ? QChar(c.unicode() + 32) : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (piega(a[i]) != piega(b[i])) return false;
    return true;
}

Nomi LeggiNomi(const Anagrafe& t, bool italiano) {
    Nomi n;
    const QString nome = QStringLiteral("\"Desc\"");
    const QString ordine = italiano ? nome + QStringLiteral(" COLLATE ITALIANO, ") + nome : nome;
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY (%2 IS NOT NULL), %4")
            .arg(QLatin1String(t.chiave), nome, QLatin1String(t.tabella), ordine),
        jet::dbOpenSnapshot);
    quint32 rango = 0;
    bool primo = true;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant id = rs->Fields(0).Value(), testo = rs->Fields(1).Value();
        if (id.isNull()) continue;
        if (testo.isNull()) {  // a row without a name groups as no row
            n.perID.insert(id.toLongLong(), {});
            continue;
        }
        const QString s = NzStr(testo);
        if (primo || !UgualiSenzaMaiuscole(s, n.testi.back())) ++rango;
        primo = false;
        n.perID.insert(id.toLongLong(), {rango, quint32(n.testi.size())});
        n.testi << s;
    }
    rs->Close();
    return n;
}

// One settled row as the grouping reads it. The rows are walked sorted by
// the transfer mark, the key's rank and the sub-key's, then by date and
// number as Q_Mov gives them: equal keys follow each other, and each group
// adds its amounts up in date order.
struct Movimento {
    quint32 rango1, rango2;  // a transfer leg set apart has the top bit of rango1
    quint32 nome1, nome2;
    double data;
    qint64 id;
    double importo;
    bool Giroconto() const { return rango1 & BitGiroconto; }
    static constexpr quint32 BitGiroconto = 0x80000000u;
};

bool Prima(const Movimento& a, const Movimento& b) {
    return std::tie(a.rango1, a.rango2, a.data, a.id) < std::tie(b.rango1, b.rango2, b.data, b.id);
}

// The groupings whose transfer legs form one row of their own.
bool GirocontoAParte(int r) {
    return r == Gruppo || r == Sottogruppo || r == Destinazione || r == Soggetto;
}

// Row 1 headings over their columns. The spaced captions span the columns
// beside them: they are written back after each fit, which leaves them out;
// "Descrizione" stands in its own column and counts in its fit.
const std::pair<int, const char*> kTitoli[] = {
    {1, "Descrizione"}, {2, "E n t r a t e"}, {6, "U s c i t e"}, {10, "S a l d o"}};
const char* const kSottotitoli[kColonne] = {"",        "nr.mov.", "%", "Importo", "%",      "nr.mov.",
                                            "%",       "Importo", "%", "nr.mov.", "Importo"};

void Titoli(F1Book* grd, bool scritti) {
    for (const auto& [c, t] : kTitoli)
        grd->TestoCella(1, c, scritti || c == 1 ? QString::fromLatin1(t) : QString());
}

// The counts without decimals, then every column fitted to its figures.
void Adatta(F1Book* grd) {
    Titoli(grd, false);
    for (int c : {2, 6, 10}) {
        grd->SelezionaArea(-1, c, -1, c);
        grd->FormatoNumeroSelezione(QStringLiteral("#,##0"));
    }
    grd->SelezionaArea(-1, -1, -1, -1);
    grd->AdattaColonne(-1, -1, -1, -1, false);
    Titoli(grd, true);
}

}  // namespace

const std::vector<Classe>& ClassiValore() {
    static const std::vector<Classe> classi = [] {
        const auto testo = [](double v) { return grid::FormattaNumeroCella(v, QStringLiteral("#,##0")).trimmed(); };
        std::vector<Classe> v{{QStringLiteral("fino a 5"), 5}};
        // 10, 50, 100, 500 ... 10,000,000: ×5 and ×2 in turn.
        double limite = 10;
        bool perCinque = true;
        while (limite <= 10000000) {
            v.push_back({QStringLiteral("da %1 a %2").arg(testo(v.back().limite), testo(limite)), limite});
            limite *= perCinque ? 5 : 2;
            perCinque = !perCinque;
        }
        v.push_back({QStringLiteral("oltre ") + testo(10000000), 999999999999.0});
        return v;
    }();
    return classi;
}

int ClasseValore(double importo) {
    const auto& classi = ClassiValore();
    for (int i = 0; i < int(classi.size()); ++i)
        if (classi[size_t(i)].limite > importo) return i;
    return -1;
}

Istruzione IstruzioneStatistiche(const Criteri& c) {
    // Only the columns the computation reads, from T_Mov alone: the names
    // and the rates come from their own small tables, and Calcola puts the
    // rows in the grouping's order. Over all accounts a period longer than
    // a year is read in one pass through the table (the unary + keeps the
    // date index out), which costs far less than visiting most of its rows
    // by date; one account's rows come from its own index.
    const bool lungo = !c.risorsa && c.dal.daysTo(c.al) > 366;
    Istruzione i;
    i.sql = QStringLiteral("SELECT MovID, +dtA, Giroconto, Ent, Usc, RisorsaID");
    const Chiave chiave = ChiaveDi(c.raggruppamento);
    for (const auto& t : {chiave.campo, chiave.sottocampo})
        if (t && QLatin1String(t->colonna) != QLatin1String("RisorsaID"))
            i.sql += QStringLiteral(", ") + QLatin1String(t->colonna);
    // The last day whole: a row whose date carries a time of day is in it.
    i.sql += lungo ? QStringLiteral(" FROM T_Mov WHERE +dtA >= ? AND +dtA < ? AND ")
                   : QStringLiteral(" FROM T_Mov WHERE dtA >= ? AND dtA < ? AND ");
    i.sql += SqlMovimentoSaldato();
    i.valori << c.dal << c.al.addDays(1);
    if (c.risorsa) {
        i.sql += QStringLiteral(" AND RisorsaID = ?");
        i.valori << c.risorsa;
    } else if (c.raggruppamento != Risorsa) {
        i.sql += QStringLiteral(" AND IFNULL(Giroconto,0) = 0");
    }
    return i;
}

namespace {

// The period's rows counted on the date index alone: a count of the
// statement itself would read every row of the table once more.
long RighePeriodo(const Criteri& c) {
    QString sql = QStringLiteral("SELECT count(*) FROM T_Mov WHERE dtA >= ? AND dtA < ?");
    QVariantList valori{c.dal, c.al.addDays(1)};
    if (c.risorsa) {
        sql += QStringLiteral(" AND RisorsaID = ?");
        valori << c.risorsa;
    }
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    const long n = rs->Eof() ? 0 : long(NzNum(rs->Fields(0).Value()).toLongLong());
    rs->Close();
    return n;
}

}  // namespace

Tabella Calcola(const Criteri& c, const std::function<void(long righe)>& inizio,
                const std::function<void()>& passo) {
    Tabella t;
    const bool valore = c.raggruppamento == Valore;
    if (valore)
        for (const Classe& k : ClassiValore()) t.righe.push_back({k.etichetta});

    // The names, in the order the rows group in, and each account's rate.
    const Chiave chiave = ChiaveDi(c.raggruppamento);
    const bool italiano = c.raggruppamento != Risorsa;
    const Nomi nomi1 = chiave.campo ? LeggiNomi(*chiave.campo, italiano) : Nomi();
    const Nomi nomi2 = chiave.sottocampo ? LeggiNomi(*chiave.sottocampo, italiano) : Nomi();
    QHash<qint64, double> cambi;
    if (!c.risorsa) {
        jet::RecordsetPtr rv = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT R.RisorsaID, V.cambio FROM T_Risorse AS R "
                           "LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID"),
            jet::dbOpenSnapshot);
        for (; !rv->Eof(); rv->MoveNext())
            cambi.insert(rv->Fields(0).Value().toLongLong(), NzNum(rv->Fields(1).Value()).toDouble());
        rv->Close();
    }

    const long periodo = RighePeriodo(c);
    if (inizio) inizio(periodo);
    const Istruzione istr = IstruzioneStatistiche(c);
    jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(istr.sql, jet::dbOpenSnapshot, istr.valori);
    const auto numero = [&](int f) { return NzNum(rs->Fields(f).Value()).toDouble(); };
    const bool aParte = GirocontoAParte(c.raggruppamento);
    const bool ordinati = c.raggruppamento != Mese && !valore;
    const int campo1 = chiave.campo ? rs->IndiceCampo(QLatin1String(chiave.campo->colonna)) : -1;
    const int campo2 =
        chiave.sottocampo ? rs->IndiceCampo(QLatin1String(chiave.sottocampo->colonna)) : -1;
    std::vector<Movimento> righe;
    righe.reserve(size_t(periodo));
    for (; !rs->Eof(); rs->MoveNext()) {
        if (passo) passo();
        Movimento m{};
        m.id = rs->Fields(0).Value().toLongLong();
        m.data = rs->Fields(1).Value().toDouble();
        m.importo = numero(3) - numero(4);
        if (!c.risorsa) m.importo *= cambi.value(rs->Fields(5).Value().toLongLong(), 0.0);
        if (ordinati) {
            const Nomi::Nome n1 = nomi1.Di(rs->Fields(campo1).Value());
            m.rango1 = n1.rango | (aParte && numero(2) != 0 ? Movimento::BitGiroconto : 0);
            m.nome1 = n1.indice;
            if (campo2 >= 0) {
                const Nomi::Nome n2 = nomi2.Di(rs->Fields(campo2).Value());
                m.rango2 = n2.rango;
                m.nome2 = n2.indice;
            }
        }
        righe.push_back(m);
    }
    rs->Close();
    std::sort(righe.begin(), righe.end(), Prima);

    bool precedente = false;  // no row read yet
    QString chiavePrec, sottoPrec;
    for (const Movimento& m : righe) {
        QString k, sotto;
        int riga = -1;
        if (m.Giroconto()) {
            k = kGiroconto;
        } else if (valore) {
            riga = ClasseValore(std::fabs(m.importo));
            if (riga >= 0) k = t.righe[size_t(riga)].etichetta;
        } else if (c.raggruppamento == Mese) {
            const QDate d = jet::DataDaSeriale(m.data).date();
            k = NomeMese(short(d.month())) + ' ' + QString::number(d.year());
        } else {
            k = nomi1.testi[qsizetype(m.nome1)];
            if (campo2 >= 0) sotto = nomi2.testi[qsizetype(m.nome2)];
        }
        if (k.isEmpty()) k = kSenzaNome;

        if (riga < 0) {
            if (precedente && k == chiavePrec && sotto == sottoPrec) {
                riga = int(t.righe.size()) - 1;
            } else {
                const auto nuova = [&](const QString& etichetta) {
                    if (int(t.righe.size()) >= MaxRighe)
                        throw Errore(9, QStringLiteral("Indice non incluso nell'intervallo"));
                    t.righe.push_back({etichetta});
                };
                // A new key opens its row; a sub-key opens one below it.
                if (!precedente || k != chiavePrec) nuova(k);
                if (!sotto.isEmpty() || (precedente && k == chiavePrec)) nuova(kRientro + sotto);
                riga = int(t.righe.size()) - 1;
            }
        }
        precedente = true;
        chiavePrec = k;
        sottoPrec = sotto;

        Riga& r = t.righe[size_t(riga)];
        if (m.importo > 0) {
            r.numEntrate += 1;
            r.entrate += m.importo;
        } else if (m.importo < 0) {
            r.numUscite += 1;
            r.uscite += m.importo;
        }
    }
    return t;
}

void PreparaGriglia(F1Book* grd) {
    grd->MostraIntestazioniColonne(false);
    grd->UltimaColonna(kColonne);
    grd->UltimaRiga(2);
    for (int c = 1; c <= kColonne; ++c) grd->TestoCella(2, c, QString::fromLatin1(kSottotitoli[c - 1]));
    Titoli(grd, false);
    grd->SelezionaArea(1, 1, 2, kColonne);
    grd->Grassetto(true);
    grd->ImpostaRiempimento(1, GrigioChiaro, GrigioChiaro);
    grd->SelezionaArea(-1, -1, -1, -1);
    grd->AdattaColonne(-1, -1, -1, -1, false);
    Titoli(grd, true);
    grd->SelezionaArea(1, 1, 1, 1);
}

void SvuotaGriglia(F1Book* grd) {
    grd->SelezionaArea(kPrimaRiga, -1, 3000, -1);
    grd->CancellaArea(F1Book::Cancellazione::Tutto);
    grd->PrimaRigaVisibile(1);
    grd->PrimaColonnaVisibile(1);
    grd->UltimaRiga(2);
}

void ScriviGriglia(F1Book* grd, const Tabella& t, int raggruppamento, const QString& valuta) {
    Riga totale{QStringLiteral("TOTALE ") + valuta};
    for (const Riga& r : t.righe) {
        totale.numEntrate += r.numEntrate;
        totale.entrate += r.entrate;
        totale.numUscite += r.numUscite;
        totale.uscite += r.uscite;
    }
    const bool soloPiene = raggruppamento == Valore;
    grd->UltimaRiga(kPrimaRiga + int(t.righe.size()));

    int g = kPrimaRiga - 1;
    const auto scrivi = [&](const Riga& r, bool grassetto) {
        if (soloPiene && r.numEntrate + r.numUscite == 0) return;
        ++g;
        // The label stays a text even when it reads as a number.
        ScriviCella(grd, r.etichetta, g, 1, 2, {.grassetto = grassetto});
        grd->TestoCella(g, 1, r.etichetta);
        const auto numero = [&](double v, int c, bool b) {
            ScriviCella(grd, v, g, c, 4, {.grassetto = b, .rossoSeNegativo = true});
        };
        const auto quota = [&](double v, double tot, int c) {
            if (tot != 0) numero(v * 100 / tot, c, grassetto);
        };
        numero(r.numEntrate, 2, grassetto);
        quota(r.numEntrate, totale.numEntrate, 3);
        numero(r.entrate, 4, grassetto);
        quota(r.entrate, totale.entrate, 5);
        numero(r.numUscite, 6, grassetto);
        quota(r.numUscite, totale.numUscite, 7);
        numero(r.uscite, 8, grassetto);
        quota(r.uscite, totale.uscite, 9);
        numero(r.numEntrate + r.numUscite, 10, true);
        numero(r.entrate + r.uscite, 11, true);
    };
    for (const Riga& r : t.righe) scrivi(r, false);
    scrivi(totale, true);
    grd->UltimaRiga(g);
    Adatta(grd);
}

}  // namespace statistiche
