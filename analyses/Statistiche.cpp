#include "analyses/Statistiche.h"

#include <algorithm>
#include <cmath>

#include "analyses/FinestraAnalisi.h"
#include "platform/errore.h"
#include "platform/grid/F1Book.h"
#include "platform/grid/FormatoNumero.h"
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

// The field of Q_Mov that keys a grouping's rows, and its sub-key.
struct Chiave {
    const char* campo;
    const char* sottocampo;
};
Chiave ChiaveDi(int r) {
    switch (r) {
    case Sottogruppo: return {"Gruppo", "Sottogruppo"};
    case Risorsa: return {"risorsa", nullptr};
    case Destinazione: return {"destinazione", nullptr};
    case Soggetto: return {"Soggetto", nullptr};
    case Mese: return {"dtA", nullptr};
    case Valore: return {nullptr, nullptr};
    default: return {"Gruppo", nullptr};
    }
}

// The groupings whose transfer legs form one row of their own.
bool GirocontoAParte(int r) {
    return r == Gruppo || r == Sottogruppo || r == Destinazione || r == Soggetto;
}

// Row 1 headings over their columns; written back after each fit, since the
// spaced captions span the columns beside them.
const std::pair<int, const char*> kTitoli[] = {
    {1, "Descrizione"}, {2, "E n t r a t e"}, {6, "U s c i t e"}, {10, "S a l d o"}};
const char* const kSottotitoli[kColonne] = {"",        "nr.mov.", "%", "Importo", "%",      "nr.mov.",
                                            "%",       "Importo", "%", "nr.mov.", "Importo"};

void Titoli(F1Book* grd, bool scritti) {
    for (const auto& [c, t] : kTitoli) grd->TestoCella(1, c, scritti ? QString::fromLatin1(t) : QString());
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
    Istruzione i;
    i.sql = QStringLiteral("SELECT * FROM Q_Mov WHERE dtA BETWEEN ? AND ? AND sal = '*'");
    i.valori << c.dal << c.al;
    if (c.risorsa) {
        i.sql += QStringLiteral(" AND RisorsaID = ?");
        i.valori << c.risorsa;
    } else if (c.raggruppamento != Risorsa) {
        i.sql += QStringLiteral(" AND IFNULL(Giroconto,0) = 0");
    }
    // Equal keys next to each other: each name in Italian order, then by
    // itself, since that order calls different spellings equal.
    const auto nome = [](const char* campo) {
        return QStringLiteral("%1 COLLATE ITALIANO, %1").arg(QLatin1String(campo));
    };
    const QString giroconto = QStringLiteral("(IFNULL(Giroconto,0) <> 0), ");
    switch (c.raggruppamento) {
    case Valore: break;  // the class is the row
    case Risorsa: i.sql += QStringLiteral(" ORDER BY risorsa"); break;
    case Mese: i.sql += QStringLiteral(" ORDER BY dtA"); break;
    case Sottogruppo:
        i.sql += QStringLiteral(" ORDER BY ") + giroconto + nome("Gruppo") + QStringLiteral(", ") +
                 nome("Sottogruppo");
        break;
    default: i.sql += QStringLiteral(" ORDER BY ") + giroconto + nome(ChiaveDi(c.raggruppamento).campo);
    }
    return i;
}

Tabella Calcola(const Criteri& c, const std::function<void(const jet::RecordsetPtr&)>& inizio,
                const std::function<void()>& passo) {
    Tabella t;
    const bool valore = c.raggruppamento == Valore;
    if (valore)
        for (const Classe& k : ClassiValore()) t.righe.push_back({k.etichetta});

    const Istruzione istr = IstruzioneStatistiche(c);
    jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(istr.sql, jet::dbOpenSnapshot, istr.valori);
    if (inizio) inizio(rs);
    const Chiave chiave = ChiaveDi(c.raggruppamento);
    const int campo = chiave.campo ? rs->IndiceCampo(QLatin1String(chiave.campo)) : -1;
    const int sottocampo = chiave.sottocampo ? rs->IndiceCampo(QLatin1String(chiave.sottocampo)) : -1;
    const int giroconto = rs->IndiceCampo(QStringLiteral("Giroconto"));
    const int ent = rs->IndiceCampo(QStringLiteral("Ent"));
    const int usc = rs->IndiceCampo(QStringLiteral("Usc"));
    const int cambio = rs->IndiceCampo(QStringLiteral("cambio"));
    const auto numero = [&](int f) { return NzNum(rs->Fields(f).Value()).toDouble(); };
    const bool aParte = GirocontoAParte(c.raggruppamento);

    bool precedente = false;  // no row read yet
    QString chiavePrec, sottoPrec;
    for (; !rs->Eof(); rs->MoveNext()) {
        if (passo) passo();
        QString k, sotto;
        int riga = -1;
        double importo = numero(ent) - numero(usc);
        if (!c.risorsa) importo *= numero(cambio);
        if (aParte && numero(giroconto) != 0) {
            k = kGiroconto;
        } else if (valore) {
            riga = ClasseValore(std::fabs(importo));
            if (riga >= 0) k = t.righe[size_t(riga)].etichetta;
        } else if (c.raggruppamento == Mese) {
            const QDate d = rs->Fields(campo).Value().toDateTime().date();
            k = NomeMese(short(d.month())) + ' ' + QString::number(d.year());
        } else {
            k = NzStr(rs->Fields(campo).Value());
            if (sottocampo >= 0) sotto = NzStr(rs->Fields(sottocampo).Value());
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
        if (importo > 0) {
            r.numEntrate += 1;
            r.entrate += importo;
        } else if (importo < 0) {
            r.numUscite += 1;
            r.uscite += importo;
        }
    }
    rs->Close();
    return t;
}

void PreparaGriglia(F1Book* grd) {
    grd->MostraIntestazioniColonne(false);
    grd->UltimaColonna(kColonne);
    grd->UltimaRiga(2);
    for (int c = 1; c <= kColonne; ++c) grd->TestoCella(2, c, QString::fromLatin1(kSottotitoli[c - 1]));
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
    grd->CancellaArea(3);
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
        ScriviCella(grd, r.etichetta, g, 1, 2, grassetto, false, false, Nero);
        grd->TestoCella(g, 1, r.etichetta);
        const auto numero = [&](double v, int c, bool b) { ScriviCella(grd, v, g, c, 4, b, false, true, Nero); };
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
