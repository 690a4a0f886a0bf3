#include "platform/grid/StampaFoglio.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <tuple>

namespace grid {

PartiIntestazione EspandiIntestazione(const QString& testo, int pagina, int pagine,
                                      const QDateTime& quando) {
    PartiIntestazione r;
    QString* parte = &r.centro;  // text before any section code is centred
    for (int i = 0; i < testo.size(); ++i) {
        const QChar ch = testo[i];
        if (ch != '&' || i + 1 >= testo.size()) {
            *parte += ch;
            continue;
        }
        const QChar codice = testo[++i].toUpper();
        switch (codice.unicode()) {
        case 'L': parte = &r.sinistra; break;
        case 'C': parte = &r.centro; break;
        case 'R': parte = &r.destra; break;
        case 'D': *parte += quando.toString(QStringLiteral("dd/MM/yyyy")); break;
        case 'T': *parte += quando.toString(QStringLiteral("hh:mm")); break;
        case 'P': *parte += QString::number(pagina); break;
        case 'N': *parte += QString::number(pagine); break;
        case '&': *parte += '&'; break;
        default: *parte += '&'; *parte += testo[i]; break;
        }
    }
    return r;
}

namespace {

// The narrowest a column of texts is made to fill a band: 2 cm.
constexpr double MinimoStretta = 1134;

// A flag for each number from 0 to ultimo: whether elenco holds it. The
// lists of rows a print is given may hold tens of thousands, and every row
// is asked of them.
std::vector<bool> Segnati(const std::vector<int>& elenco, int ultimo) {
    std::vector<bool> r(size_t(std::max(ultimo, 0)) + 1, false);
    for (int x : elenco)
        if (x >= 0 && x <= ultimo) r[size_t(x)] = true;
    return r;
}

double somma(const std::vector<Traccia>& tracce) {
    double s = 0;
    for (const Traccia& t : tracce) s += t.misura;
    return s;
}

// The width a column's heading takes, its blanks included (0: none).
double larghezzaTitolo(const Foglio& f, int c) {
    const QString& titolo = f.colonna(c).titolo;
    return titolo.trimmed().isEmpty() ? 0 : f.larghezzaTesto(Formato(), titolo) + 2 * MargineCella;
}

// The widths w narrowed alike (each to one share of itself, none below its
// least of m) as little as makes va hold of them; none where va does not
// hold even at their least.
std::optional<std::vector<double>> StretteQuanto(
    const std::vector<double>& w, const std::vector<double>& m,
    const std::function<bool(const std::vector<double>&)>& va) {
    const auto strette = [&](double t) {
        std::vector<double> r;
        for (size_t i = 0; i < w.size(); ++i)
            r.push_back(std::max(std::min(m[i], w[i]), std::floor(w[i] * t)));
        return r;
    };
    if (va(w)) return w;
    if (!va(strette(0))) return std::nullopt;
    double si = 0, no = 1;
    for (int i = 0; i < 30; ++i) {
        const double t = (si + no) / 2;
        (va(strette(t)) ? si : no) = t;
    }
    return strette(si);
}

}  // namespace

ImpaginazioneFoglio::ImpaginazioneFoglio(const Foglio& foglio, const ImpostazioniStampa& imp,
                                         QSizeF paginaTwips, long sfondo)
    : foglio_(foglio), imp_(imp), pagina_(paginaTwips), sfondo_(sfondo) {
    righeEColonne();
    larghezzeColonne();
    colonneDiTitolo();
    ruoliRighe();
    misureTitoli();
    if (!imp.adatta) {
        calcola(std::clamp(imp.scala, 10, 400) / 100.0);
        return;
    }
    adattaAPagine();
}

void ImpaginazioneFoglio::righeEColonne() {
    int r1 = 1, c1 = 1, r2 = foglio_.righe(), c2 = foglio_.colonne();
    if (imp_.areaImpostata) {
        foglio_.risolvi(imp_.area, r1, c1, r2, c2);
        r2 = std::min(r2, foglio_.righe());
        c2 = std::min(c2, foglio_.colonne());
    }
    for (int c = c1; c <= c2; ++c)
        if (foglio_.larghezza(c) > 0) colonne_.push_back(c);
    for (int r = r1; r <= r2; ++r)
        if (foglio_.altezza(r) > 0) righe_.push_back(r);
    const std::vector<bool> legata =
        Segnati(imp_.disposizione.colonneConLaSeguente, colonne_.empty() ? 0 : colonne_.back());
    for (int c : colonne_) colonneLegate_.push_back(legata[size_t(c)]);
    // Empty rows at the foot print no page of their own, but in a sheet that
    // holds nothing (a blank grid to fill in).
    const auto vuota = [&](int r) {
        for (int c : colonne_)
            if (const Cella* x = foglio_.cellaVista(r, c); x && x->tipo != Cella::Vuota)
                return false;
        return true;
    };
    size_t fine = righe_.size();
    while (fine > 0 && vuota(righe_[fine - 1])) --fine;
    if (fine > 0) righe_.resize(fine);
}

// A figure never wraps: its column is at least as wide as it is, and as its
// heading when the headings print.
void ImpaginazioneFoglio::larghezzeColonne() {
    for (int c : colonne_) {
        double w = std::max(double(foglio_.larghezza(c)),
                            imp_.intestazioniColonne ? larghezzaTitolo(foglio_, c) : 0.0);
        bool piena = false, cifre = false;
        for (int r : righe_) {
            const Cella* x = foglio_.cellaVista(r, c);
            piena = piena || (x && x->tipo != Cella::Vuota);
            if (!x || x->tipo != Cella::Numero) continue;
            cifre = true;
            const Formato& fm = foglio_.formatoCella(r, c);
            w = std::max(w, foglio_.larghezzaTesto(fm, foglio_.testoMostrato(r, c)) +
                                2 * MargineCella + SpessoreBordo(fm.sinistro) +
                                SpessoreBordo(fm.destro));
        }
        larghezzeMinime_.push_back(std::ceil(w));
        colonnePiene_.push_back(piena);
        colonneCifre_.push_back(cifre);
    }
}

// The title columns asked (by default those before the first figure), and
// the narrowest each may go.
void ImpaginazioneFoglio::colonneDiTitolo() {
    const auto cifre = std::find(colonneCifre_.begin(), colonneCifre_.end(), true);
    const std::optional<size_t> primaCifre =
        cifre == colonneCifre_.end() ? std::nullopt
                                     : std::optional<size_t>(size_t(cifre - colonneCifre_.begin()));
    const std::vector<int>& chieste = imp_.disposizione.colonneTitolo;
    const std::vector<bool> chiesta = Segnati(chieste, colonne_.empty() ? 0 : colonne_.back());
    // (A column that holds nothing names no row, but in a sheet that holds
    // nothing: a blank grid's declared columns start every band, headed.)
    const bool niente = std::none_of(colonnePiene_.begin(), colonnePiene_.end(),
                                     [](bool piena) { return piena; });
    for (size_t j = 0; j < colonne_.size(); ++j)
        if ((colonnePiene_[j] || (niente && !chieste.empty())) &&
            (chieste.empty() ? primaCifre && j < *primaCifre : bool(chiesta[size_t(colonne_[j])])))
            candidati_.push_back(j);
    // A title column need be no wider than its values and its heading: a
    // text alone in its row (a title over the table) runs over the empty
    // cells after it on every band, and does not count.
    larghezzeStrette_ = larghezzeMinime_;
    std::vector<int> celleRiga(righe_.size(), 0);
    for (size_t i = 0; i < righe_.size(); ++i)
        for (int c : colonne_)
            if (const Cella* x = foglio_.cellaVista(righe_[i], c); x && x->tipo != Cella::Vuota)
                ++celleRiga[i];
    for (size_t j : candidati_) {
        const int c = colonne_[j];
        double valori = imp_.intestazioniColonne ? larghezzaTitolo(foglio_, c) : 0.0;
        for (size_t i = 0; i < righe_.size(); ++i) {
            const int r = righe_[i];
            const Cella* x = foglio_.cellaVista(r, c);
            if (!x || x->tipo == Cella::Vuota || (x->tipo == Cella::Testo && celleRiga[i] == 1))
                continue;
            const Formato& fm = foglio_.formatoCella(r, c);
            valori = std::max(valori, foglio_.larghezzaTesto(fm, foglio_.testoMostrato(r, c)) +
                                          2 * MargineCella + SpessoreBordo(fm.sinistro) +
                                          SpessoreBordo(fm.destro));
        }
        if (valori > 0) larghezzeStrette_[j] = std::min(larghezzeMinime_[j], std::ceil(valori));
    }
}

// Which rows repeat as headings, stay with the next one, or head a group
// (the first level that names it); and, for the carried-over headings,
// where each level's last heading before every row is.
void ImpaginazioneFoglio::ruoliRighe() {
    const int ultima = righe_.empty() ? 0 : righe_.back();
    const DisposizioneStampa& d = imp_.disposizione;
    const std::vector<bool> titolo = Segnati(d.righeTitolo, ultima);
    const std::vector<bool> legata = Segnati(d.conLaSeguente, ultima);
    std::vector<int> livello(size_t(ultima) + 1, -1);
    for (size_t l = d.righeGruppo.size(); l-- > 0;)
        for (int r : d.righeGruppo[l])
            if (r >= 0 && r <= ultima) livello[size_t(r)] = int(l);
    for (int r : righe_) {
        titoloRiga_.push_back(titolo[size_t(r)]);
        unitaAllaSeguente_.push_back(legata[size_t(r)] || livello[size_t(r)] >= 0);
        livelloGruppo_.push_back(livello[size_t(r)]);
    }
    for (size_t i = 0; i < righe_.size(); ++i)
        if (titoloRiga_[i]) posTitoli_.push_back(int(i));
    gruppoPrima_.assign(d.righeGruppo.size(), std::vector<int>(righe_.size() + 1, -1));
    for (size_t l = 0; l < gruppoPrima_.size(); ++l)
        for (size_t i = 0; i < righe_.size(); ++i)
            gruppoPrima_[l][i + 1] = livelloGruppo_[i] == int(l) ? int(i) : gruppoPrima_[l][i];
}

// The heading column's width and the heading row's height, as tall as its
// most lines.
void ImpaginazioneFoglio::misureTitoli() {
    if (imp_.intestazioniRighe) titoloRighe_ = 600;
    if (!imp_.intestazioniColonne) return;
    titoloColonne_ = imp_.altezzaTitoli > 0 ? imp_.altezzaTitoli : foglio_.altezzaStandard();
    int linee = 1;
    for (int c : colonne_) {
        const QString& t = foglio_.colonna(c).titolo;
        linee = std::max(linee,
                         1 + int(t.count('\n') + t.count('\r') - t.count(QLatin1String("\r\n"))));
    }
    titoloColonne_ =
        std::max(titoloColonne_, std::ceil(linee * foglio_.altezzaCarattere(Formato())) + 30);
}

// Fit to pages: shrink only, until the pages are no more than asked;
// without pages tall, as many as the rows need at the width asked.
void ImpaginazioneFoglio::adattaAPagine() {
    const int alt = std::max(0, imp_.pagineAltezza), larg = std::max(1, imp_.pagineLarghezza);
    double totW = titoloRighe_, totH = titoloColonne_;
    for (double w : larghezzeStrette_) totW += w;  // the title columns at their narrowest
    for (int r : righe_) totH += foglio_.altezza(r);
    const double dispW = pagina_.width() - (imp_.margineSinistro + imp_.margineDestro) * 1440;
    const double dispH = pagina_.height() - (imp_.margineSuperiore + imp_.margineInferiore) * 1440;
    double s = 1;
    if (totW > 0) s = std::min(s, dispW * larg / totW);
    if (totH > 0 && alt > 0) s = std::min(s, dispH * alt / totH);
    s = std::max(s, 0.01);
    for (int i = 0; i < 200; ++i) {
        calcola(s);
        if (int(bandeColonne_.size()) <= larg && (alt == 0 || int(bandeRighe_.size()) <= alt))
            break;
        s *= 0.98;
    }
}

// Consecutive runs of the sizes within the room a run starting at i has
// (gia(i) of it is taken already), at least one size a run. A run does not
// end on a size bound to the next one: the bound sizes go on with the next
// run, when together they fit a run's room. A size that does not fit the
// room a run leaves, but that stringi(j, room) can narrow to it (a size of
// its own, 0: it cannot), goes in narrowed, so that the run fills its room,
// with the sizes after it that then fit; sizes bound to others keep theirs.
std::vector<ImpaginazioneFoglio::Banda> ImpaginazioneFoglio::taglia(
    std::vector<double>& misure, const std::vector<bool>& legate, double disponibile,
    const std::function<double(int)>& gia, const std::function<double(int, double)>& stringi) {
    std::vector<Banda> r;
    const int n = int(misure.size());
    for (int i = 0; i < n;) {
        const double prima = gia(i);
        double usato = prima;
        int j = i;
        while (j < n && (j == i || usato + misure[size_t(j)] <= disponibile + 1e-6))
            usato += misure[size_t(j++)];
        if (stringi && j < n && j > i && !legate[size_t(j - 1)] && !legate[size_t(j)]) {
            // Narrowed, it leaves room for the free sizes after it that fit.
            const double libero = disponibile - usato;
            int k = j + 1;
            double dopo = 0;
            while (k < n && !legate[size_t(k)] && stringi(j, libero - dopo - misure[size_t(k)]) > 0)
                dopo += misure[size_t(k++)];
            if (const double w = stringi(j, libero - dopo); w > 0) {
                misure[size_t(j)] = w;
                usato += w + dopo;
                j = k;
            }
        }
        if (j < n && legate[size_t(j - 1)]) {
            int k = j - 1;
            while (k > i && legate[size_t(k - 1)]) --k;
            double insieme = prima;
            for (int x = k; x <= j; ++x) insieme += misure[size_t(x)];
            if (k > i && insieme <= disponibile + 1e-6) j = k;
        }
        r.push_back({i, j - 1});
        i = j;
    }
    return r;
}

// The columns at one scale: the room beside and under the headings, the
// title columns and the columns in bands (positions in colonne_) with their
// widths as set, and which of the latter stay with the next.
struct ImpaginazioneFoglio::PianoColonne {
    double dispW = 0, dispH = 0;  // twips, unscaled
    std::vector<size_t> posTitoli, posFlusso;
    std::vector<double> titoliW, flussoW;
    std::vector<bool> legate;  // by position in posFlusso
};

namespace {

double sommaMisure(const std::vector<double>& misure) {
    return std::accumulate(misure.begin(), misure.end(), 0.0);
}

}  // namespace

void ImpaginazioneFoglio::calcola(double scala) {
    scala_ = scala;
    PianoColonne c = pianoColonne(scala);
    primaBandaConCifre(c);
    // A page is filled before the next is begun: the columns of texts in
    // bands narrow to fill their bands, the title columns' to let fewer
    // bands do (as little as that takes), when that takes fewer pages: of
    // the ways, down to half their width or to a third, the one of fewest
    // pages.
    disponi(c, c.titoliW, 0);
    menoPagine(c);
}

ImpaginazioneFoglio::PianoColonne ImpaginazioneFoglio::pianoColonne(double scala) const {
    PianoColonne c;
    c.dispW = std::max(
        1.0, (pagina_.width() - (imp_.margineSinistro + imp_.margineDestro) * 1440) / scala -
                 titoloRighe_);
    c.dispH = std::max(
        1.0, (pagina_.height() - (imp_.margineSuperiore + imp_.margineInferiore) * 1440) / scala -
                 titoloColonne_);
    // A sheet wider than its page has its title columns no wider than their
    // values, and, when it is wider still, beside every band, as many as fit
    // half of it.
    const std::vector<double>& larghezze =
        sommaMisure(larghezzeMinime_) > c.dispW + 1e-6 ? larghezzeStrette_ : larghezzeMinime_;
    std::vector<bool> titolo(colonne_.size(), false);
    if (sommaMisure(larghezze) > c.dispW + 1e-6) {
        double w = 0;
        for (size_t j : candidati_) {
            if (w + larghezze[j] > c.dispW / 2) break;
            w += larghezze[j];
            titolo[j] = true;
        }
    }
    for (size_t j = 0; j < colonne_.size(); ++j)
        (titolo[j] ? c.posTitoli : c.posFlusso).push_back(j);
    for (size_t j : c.posTitoli) c.titoliW.push_back(larghezze[j]);
    for (size_t j : c.posFlusso) {
        c.flussoW.push_back(larghezze[j]);
        c.legate.push_back(colonneLegate_[j]);
    }
    return c;
}

// A column of texts (no figure) may go narrower, its texts wrapping:
// never below a share of its width (half, or a third), its heading or
// 2 cm.
bool ImpaginazioneFoglio::diTesti(size_t j) const { return colonnePiene_[j] && !colonneCifre_[j]; }

double ImpaginazioneFoglio::minimo(size_t j, double w, double parte) const {
    if (!diTesti(j)) return w;
    const double titoloW = imp_.intestazioniColonne ? larghezzaTitolo(foglio_, colonne_[j]) : 0;
    return std::min(w, std::max({w * parte, MinimoStretta, titoloW}));
}

// The least widths of the columns at pos, w wide.
std::vector<double> ImpaginazioneFoglio::minime(const std::vector<size_t>& pos,
                                                const std::vector<double>& w, double parte) const {
    std::vector<double> r;
    for (size_t k = 0; k < pos.size(); ++k) r.push_back(minimo(pos[k], w[k], parte));
    return r;
}

// The bands of columns beside title columns tw wide, of the others (no
// wider than the room left them), and the widths of these on paper: a
// column of texts that does not fit the room its band leaves may go in
// narrowed to fill it, down to a share parte of its width (0: none).
std::pair<std::vector<ImpaginazioneFoglio::Banda>, std::vector<double>> ImpaginazioneFoglio::bande(
    const PianoColonne& c, const std::vector<double>& tw, double parte) const {
    std::vector<double> fw = c.flussoW;
    const double resto = std::max(1.0, c.dispW - sommaMisure(tw));
    for (double& w : fw) w = std::min(w, resto);
    const std::vector<double> intere = fw;
    const auto stringi = [&](int k, double libero) {
        if (libero < minimo(c.posFlusso[size_t(k)], intere[size_t(k)], parte) ||
            !diTesti(c.posFlusso[size_t(k)]))
            return 0.0;
        return std::floor(libero);
    };
    const std::vector<Banda> tagliate = taglia(
        fw, c.legate, resto, [](int) { return 0.0; },
        parte > 0 ? stringi : std::function<double(int, double)>());
    // A band of columns that holds nothing but empty cells is left out,
    // but for a sheet that holds nothing at all (a blank grid to fill in).
    std::vector<Banda> r, vuote;
    for (const Banda& b : tagliate) {
        bool piena = false;
        for (int k = b.da; k <= b.a; ++k) piena = piena || colonnePiene_[c.posFlusso[size_t(k)]];
        (piena ? r : vuote).push_back(b);
    }
    if (r.empty()) r = vuote;
    if (r.empty()) r.push_back({0, -1});
    return std::make_pair(r, fw);
}

void ImpaginazioneFoglio::disponi(const PianoColonne& c, const std::vector<double>& tw,
                                  double parte) {
    std::vector<double> fw;
    std::tie(bandeColonne_, fw) = bande(c, tw, parte);
    titoli_.clear();
    flusso_.clear();
    for (size_t k = 0; k < c.posTitoli.size(); ++k)
        titoli_.push_back({colonne_[c.posTitoli[k]], tw[k]});
    for (size_t k = 0; k < c.posFlusso.size(); ++k)
        flusso_.push_back({colonne_[c.posFlusso[k]], fw[k]});
    altezze();
    bandeDiRighe(c.dispH);
}

// The first band of columns carries figures: where the columns before the
// first figure (the ones that name the rows, most often), with the figure
// and the columns bound to it, do not fit one band, their columns of texts
// and the title columns' narrow alike until they do, down to half their
// width or else a third.
void ImpaginazioneFoglio::primaBandaConCifre(PianoColonne& c) const {
    const auto cifra = std::find_if(c.posFlusso.begin(), c.posFlusso.end(),
                                    [this](size_t j) { return colonneCifre_[j]; });
    if (cifra == c.posFlusso.begin() || cifra == c.posFlusso.end()) return;
    size_t fine = size_t(cifra - c.posFlusso.begin());
    while (fine + 1 < c.posFlusso.size() && c.legate[fine]) ++fine;
    std::vector<size_t> pos = c.posTitoli;
    pos.insert(pos.end(), c.posFlusso.begin(), c.posFlusso.begin() + std::ptrdiff_t(fine) + 1);
    std::vector<double> w = c.titoliW;
    const double resto = std::max(1.0, c.dispW - sommaMisure(c.titoliW));
    for (size_t k = 0; k <= fine; ++k) w.push_back(std::min(c.flussoW[k], resto));
    for (double parte : {1.0 / 2, 1.0 / 3}) {
        if (sommaMisure(w) <= c.dispW + 1e-6) break;
        const std::optional<std::vector<double>> r = StretteQuanto(
            w, minime(pos, w, parte),
            [&](const std::vector<double>& x) { return sommaMisure(x) <= c.dispW + 1e-6; });
        if (!r) continue;
        const auto meta = r->begin() + std::ptrdiff_t(c.titoliW.size());
        std::copy(r->begin(), meta, c.titoliW.begin());
        std::copy(meta, r->end(), c.flussoW.begin());
        break;
    }
}

// Of the layout made and the narrower ways, the one of fewest pages.
void ImpaginazioneFoglio::menoPagine(const PianoColonne& c) {
    bool conTesti = false;
    for (size_t j = 0; j < colonne_.size(); ++j) conTesti = conTesti || diTesti(j);
    if (bandeColonne_.size() == 1 || !conTesti) return;
    auto migliore = std::make_tuple(titoli_, flusso_, bandeColonne_, altezze_, bandeRighe_);
    int fogli = pagine();
    const auto prova = [&](const std::vector<double>& tw, double parte) {
        disponi(c, tw, parte);
        if (pagine() >= fogli) return;
        fogli = pagine();
        migliore = std::make_tuple(titoli_, flusso_, bandeColonne_, altezze_, bandeRighe_);
    };
    for (double parte : {1.0 / 2, 1.0 / 3}) {
        prova(c.titoliW, parte);
        const size_t n = bandeColonne_.size();
        const std::vector<double> m = minime(c.posTitoli, c.titoliW, parte);
        const size_t meno = bande(c, m, parte).first.size();
        if (meno >= n) continue;
        const std::optional<std::vector<double>> strette =
            StretteQuanto(c.titoliW, m, [&](const std::vector<double>& tw) {
                return bande(c, tw, parte).first.size() <= meno;
            });
        if (strette) prova(*strette, parte);
    }
    std::tie(titoli_, flusso_, bandeColonne_, altezze_, bandeRighe_) = migliore;
}

void ImpaginazioneFoglio::altezze() {
    // A row is as tall as its texts are on paper, on every band. One that
    // holds a wrapped text has no other height (the sheet's is the screen's
    // lines); the others keep at least the sheet's.
    altezze_.assign(righe_.size(), 0);
    std::vector<bool> aCapo(righe_.size(), false);
    for (const Banda& b : bandeColonne_) {
        const std::vector<Traccia> colonne = colonneBanda(b);
        for (size_t i = 0; i < righe_.size(); ++i) {
            const int r = righe_[i];
            for (size_t j = 0; j < colonne.size(); ++j) {
                const int c = colonne[j].indice;
                const TestoDisposto t = DisponiTesto(foglio_, r, c, colonne[j].misura,
                                                     LiberoDopo(foglio_, r, colonne, j));
                if (t.linee.isEmpty()) continue;
                altezze_[i] = std::max(altezze_[i], AltezzaTesto(foglio_, r, c, t));
                if (foglio_.formatoCella(r, c).aCapo) aCapo[i] = true;
            }
        }
    }
    for (size_t i = 0; i < righe_.size(); ++i)
        altezze_[i] = std::max(
            altezze_[i], double(aCapo[i] ? foglio_.altezzaStandard() : foglio_.altezza(righe_[i])));
}

void ImpaginazioneFoglio::bandeDiRighe(double disponibile) {
    // A row that stays with the next one does not end a page; the heading
    // rows repeated take their room on every page after the first.
    metaPagina_ = disponibile / 2;
    bandeRighe_ = taglia(altezze_, unitaAllaSeguente_, disponibile, [this](int i) {
        return somma(righeBanda({i, i - 1}));
    });
    if (bandeRighe_.empty()) bandeRighe_.push_back({0, -1});
}

std::vector<Traccia> ImpaginazioneFoglio::colonneBanda(const Banda& b) const {
    std::vector<Traccia> r = titoli_;
    for (int j = b.da; j <= b.a; ++j) r.push_back(flusso_[size_t(j)]);
    return r;
}

std::vector<Traccia> ImpaginazioneFoglio::righeBanda(const Banda& b) const {
    // The heading rows above the band, then the headings of the groups the
    // band goes on with, as many as fit half the page.
    std::vector<int> sopra;
    for (int i : posTitoli_) {
        if (i >= b.da) break;
        sopra.push_back(i);
    }
    // Walking up from the band: the nearest heading of a level above any
    // met so far heads the band's group at that level.
    std::vector<int> gruppi;
    for (int da = b.da, piu = int(gruppoPrima_.size()); da > 0 && piu > 0;) {
        int i = -1, l = -1;
        for (int k = 0; k < piu; ++k)
            if (gruppoPrima_[size_t(k)][size_t(da)] > i) {
                i = gruppoPrima_[size_t(k)][size_t(da)];
                l = k;
            }
        if (i < 0) break;
        if (!titoloRiga_[size_t(i)]) gruppi.insert(gruppi.begin(), i);
        piu = l;
        da = i;
    }
    // A band that starts with a heading starts that group: the ones of its
    // level and below are not carried over.
    if (b.da <= b.a && livelloGruppo_[size_t(b.da)] >= 0)
        std::erase_if(gruppi, [&](int i) {
            return livelloGruppo_[size_t(i)] >= livelloGruppo_[size_t(b.da)];
        });
    sopra.insert(sopra.end(), gruppi.begin(), gruppi.end());
    std::vector<Traccia> r;
    double usato = 0;
    for (int i : sopra) {
        if (usato + altezze_[size_t(i)] > metaPagina_) break;
        usato += altezze_[size_t(i)];
        r.push_back({righe_[size_t(i)], altezze_[size_t(i)]});
    }
    for (int i = b.da; i <= b.a; ++i) r.push_back({righe_[size_t(i)], altezze_[size_t(i)]});
    return r;
}

std::vector<Traccia> ImpaginazioneFoglio::colonnePagina(int pagina) const {
    return colonneBanda(bandeColonne_[size_t(pagina / int(bandeRighe_.size()))]);
}

std::vector<Traccia> ImpaginazioneFoglio::righePagina(int pagina) const {
    return righeBanda(bandeRighe_[size_t(pagina % int(bandeRighe_.size()))]);
}

void ImpaginazioneFoglio::disegna(QPainter& p, int pagina, double pxPerTwip,
                                  const QDateTime& quando) const {
    const std::vector<Traccia> colonne = colonnePagina(pagina), righe = righePagina(pagina);
    const double k = pxPerTwip * scala_;
    const double w = (titoloRighe_ + somma(colonne)) * scala_;
    const double h = (titoloColonne_ + somma(righe)) * scala_;
    const double sx = imp_.margineSinistro * 1440, sy = imp_.margineSuperiore * 1440;
    const double dispW = pagina_.width() - sx - imp_.margineDestro * 1440;
    const double dispH = pagina_.height() - sy - imp_.margineInferiore * 1440;
    double x = sx, y = sy;
    if (imp_.centraOrizzontalmente && w < dispW) x += (dispW - w) / 2;
    // A print of several pages tall fills each page from its top, the last
    // one too: only one whose rows all fit one page is centred.
    if (imp_.centraVerticalmente && bandeRighe_.size() == 1 && h < dispH) y += (dispH - h) / 2;

    OpzioniDisegno o;
    o.pxPerTwip = k;
    o.lineeGriglia = imp_.lineeGriglia || imp_.disposizione.lineeGriglia;
    o.biancoNero = imp_.biancoNero;
    o.sfondo = sfondo_;
    o.carta = true;
    const QPointF angolo(x * pxPerTwip, y * pxPerTwip);
    const QPointF celle = angolo + QPointF(titoloRighe_ * k, titoloColonne_ * k);
    p.save();
    if (!colonne.empty() && !righe.empty()) {
        p.setClipRect(QRectF(angolo, QSizeF(w * pxPerTwip, h * pxPerTwip)));
        DisegnaCelle(p, foglio_, righe, colonne, celle, o, 0);
        if (imp_.intestazioniColonne)
            DisegnaTitoliColonne(p, foglio_, colonne, QPointF(celle.x(), angolo.y()),
                                 titoloColonne_ * k, o, imp_.lettereColonne);
        if (imp_.intestazioniRighe)
            DisegnaTitoliRighe(p, foglio_, righe, QPointF(angolo.x(), celle.y()), titoloRighe_ * k,
                               o);
    }
    p.restore();

    // Header and footer: Arial 10, not scaled.
    QFont font(QStringLiteral("Arial"));
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96;
    font.setPointSizeF(10 * 20 * pxPerTwip * 72.0 / dpi);
    p.setFont(font);
    p.setPen(Qt::black);
    const double riga = 10 * 20 * 1.3 * pxPerTwip;
    const QRectF larghezza(sx * pxPerTwip, 0, dispW * pxPerTwip, riga);
    auto scrivi = [&](const QString& testo, double top) {
        const PartiIntestazione parti = EspandiIntestazione(testo, pagina + 1, pagine(), quando);
        const QRectF q = larghezza.translated(0, top);
        p.drawText(q, Qt::AlignLeft | Qt::AlignVCenter, parti.sinistra);
        p.drawText(q, Qt::AlignHCenter | Qt::AlignVCenter, parti.centro);
        p.drawText(q, Qt::AlignRight | Qt::AlignVCenter, parti.destra);
    };
    scrivi(imp_.intestazione, imp_.margineIntestazione * 1440 * pxPerTwip);
    scrivi(imp_.piePagina, (pagina_.height() - imp_.marginePiePagina * 1440) * pxPerTwip - riga);
}

bool MeglioGirato(const Foglio& foglio, ImpostazioniStampa imp, QSizeF paginaVerticale,
                  long sfondo) {
    imp.orizzontale = false;
    const ImpaginazioneFoglio dritto(foglio, imp, paginaVerticale, sfondo);
    if (dritto.pagineLarghezza() <= 1) return false;
    imp.orizzontale = true;
    const ImpaginazioneFoglio girato(foglio, imp, paginaVerticale.transposed(), sfondo);
    return girato.pagineLarghezza() == 1 ||
           (dritto.ultimaColonnaSola() && !girato.ultimaColonnaSola() &&
            girato.pagineLarghezza() < dritto.pagineLarghezza());
}

int StampaSuStampante(const Foglio& foglio, const ImpostazioniStampa& imp, long sfondo,
                      QPrinter& stampante, const QString& nomeDocumento, const QDateTime& quando) {
    stampante.setDocName(nomeDocumento);
    stampante.setPageOrientation(imp.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    stampante.setFullPage(true);
    const QRectF carta = stampante.pageLayout().fullRect(QPageLayout::Inch);
    const ImpaginazioneFoglio imp2(foglio, imp, QSizeF(carta.width() * 1440, carta.height() * 1440),
                                   sfondo);
    QPainter p;
    if (!p.begin(&stampante)) return 0;
    const double pxPerTwip = stampante.resolution() / 1440.0;
    const int n = imp2.pagine();
    for (int i = 0; i < n; ++i) {
        if (i) stampante.newPage();
        imp2.disegna(p, i, pxPerTwip, quando);
    }
    p.end();
    return n;
}

}  // namespace grid
