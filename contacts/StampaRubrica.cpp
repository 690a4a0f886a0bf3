#include "contacts/StampaRubrica.h"

#include <QCollator>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <deque>
#include <numeric>
#include <utility>

#include "platform/grid/F1Book.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/LarghezzaStampa.h"
#include "startup/modUtil.h"

namespace {

constexpr short kSinistra = 2;

// Every value is written as text: a postal code, a reference or a street
// made of digits prints as typed, never as an amount. The sheet's cells are
// black and plain; a name is in bold, the labels in italics.
class Stampa {
public:
    explicit Stampa(F1Book* g) : g_(g) {}

    void Testo(int riga, int colonna, const QString& testo) {
        g_->TestoCella(riga, colonna, testo);
    }
    void Nome(int riga, int colonna, const QString& nome) {
        Testo(riga, colonna, nome);
        g_->SelezionaArea(riga, colonna, riga, colonna);
        g_->Grassetto(true);
    }
    // The labels of rows da to a, one under the other.
    void Etichette(int da, int a, int colonna) {
        if (a < da) return;
        g_->SelezionaArea(da, colonna, a, colonna);
        g_->Corsivo(true);
    }

    // A thin line along the edge of a whole row.
    void LineaSotto(int riga) {
        g_->SelezionaArea(riga, -1, riga, -1);
        g_->ImpostaBordi({.sotto = {1, 0}});
    }
    void LineaSopra(int riga) {
        g_->SelezionaArea(riga, -1, riga, -1);
        g_->ImpostaBordi({.sopra = {.stile = 1}, .sotto = {.colore = 0}});
    }

    F1Book* g_;
};

// The fields of one entry, each read once from its row, Null as "".
struct Voce {
    QString nome, ind, cap, cit, prv, nazione, piva, tel1, dsc1, tel2, dsc2, tel3, dsc3, fax, email,
        web, rif, libero, note;
    QString citta() const { return cap + ' ' + cit + ' ' + prv + QStringLiteral("    ") + nazione; }
};
const std::pair<const char*, QString Voce::*> kCampi[] = {
    {"Desc", &Voce::nome}, {"Ind", &Voce::ind},   {"cap", &Voce::cap},
    {"Cit", &Voce::cit},   {"Prv", &Voce::prv},   {"Nazione", &Voce::nazione},
    {"piva", &Voce::piva}, {"tel1", &Voce::tel1}, {"dsc1", &Voce::dsc1},
    {"tel2", &Voce::tel2}, {"dsc2", &Voce::dsc2}, {"tel3", &Voce::tel3},
    {"dsc3", &Voce::dsc3}, {"Fax", &Voce::fax},   {"email", &Voce::email},
    {"web", &Voce::web},   {"Rif", &Voce::rif},   {"Lib", &Voce::libero},
    {"nte", &Voce::note}};
// The three telephones with their descriptions.
const std::pair<QString Voce::*, QString Voce::*> kTelefoni[] = {
    {&Voce::tel1, &Voce::dsc1}, {&Voce::tel2, &Voce::dsc2}, {&Voce::tel3, &Voce::dsc3}};

void Completa(Stampa& f, const Voce& v, qint32& riga) {
    f.Nome(++riga, 2, v.nome);
    f.Testo(++riga, 2, v.ind);
    f.Testo(++riga, 2, v.citta());
    const qint32 primaEtichetta = riga + 1;
    const auto coppia = [&](const QString& titolo, const QString& valore) {
        if (valore.isEmpty()) return;
        f.Testo(++riga, 1, titolo);
        f.Testo(riga, 2, valore);
    };
    coppia(QStringLiteral("P.IVA/Cod.Fisc."), v.piva);
    for (const auto& [tel, dsc] : kTelefoni) coppia(QStringLiteral("Tel. ") + v.*dsc, v.*tel);
    coppia(QStringLiteral("Fax"), v.fax);
    coppia(QStringLiteral("Email"), v.email);
    coppia(QStringLiteral("Sito web"), v.web);
    coppia(QStringLiteral("Riferimento"), v.rif);
    coppia(QStringLiteral("Libero"), v.libero);
    if (!v.note.isEmpty()) f.Testo(++riga, 1, QStringLiteral("Note"));
    f.Etichette(primaEtichetta, riga, 1);
    if (!v.note.isEmpty()) riga = ScriviTestoLungo(f.g_, v.note + QString(80, ' '), riga, 2);
    f.LineaSotto(riga);
}

void Ridotta(Stampa& f, const Voce& v, qint32& riga) {
    f.Nome(++riga, 1, v.nome);
    if (!v.rif.isEmpty()) f.Testo(riga, 2, QStringLiteral("Rif: ") + v.rif);
    f.Testo(++riga, 1, v.ind);
    if (!v.tel1.isEmpty()) f.Testo(riga, 2, v.dsc1 + ' ' + v.tel1);
    f.Testo(++riga, 1, v.citta());
    if (!v.tel2.isEmpty()) f.Testo(riga, 2, v.dsc2 + ' ' + v.tel2);
    f.Testo(++riga, 1, v.email);
    if (!v.fax.isEmpty()) f.Testo(riga, 2, QStringLiteral("Fax ") + v.fax);
    f.LineaSotto(riga);
}

void Minirubrica(Stampa& f, const Voce& v, qint32& riga) {
    QString nome = v.nome;
    const QString rif = v.rif.trimmed();
    if (!rif.isEmpty()) nome += QStringLiteral(" Rif.: ") + rif;
    f.Nome(++riga, 1, nome);
    // Each number with what it is, on a line of its own: a label is never
    // read as the next number's.
    QStringList telefoni;
    for (const auto& [tel, dsc] : kTelefoni)
        if (!(v.*tel).isEmpty() || !(v.*dsc).isEmpty())
            telefoni << (v.*tel + ' ' + v.*dsc).trimmed();
    f.Testo(riga, 2, telefoni.join('\n'));
}

// The matching entries, as the statement gives them.
std::deque<Voce> LeggiVoci(const FiltroRubrica& filtro) {
    QStringList condizioni;
    QVariantList valori;
    if (filtro.soggettoID != 0) {
        condizioni << QStringLiteral("SoggettoID=?");
        valori << filtro.soggettoID;
    }
    if (!filtro.da.trimmed().isEmpty()) {
        // The bounds compare as the list orders its names, case ignored for
        // every letter ("àlfa" bounds "Àlfa"; NOCASE folds ASCII alone).
        condizioni << QStringLiteral("Desc>=? COLLATE ITALIANO");
        valori << filtro.da.trimmed();
    }
    if (!filtro.a.trimmed().isEmpty()) {
        condizioni << QStringLiteral("Desc<=? COLLATE ITALIANO");
        valori << filtro.a.trimmed();
    }
    QString sql = QStringLiteral("SELECT * FROM Q_Rubrica");
    if (!condizioni.isEmpty()) sql += QStringLiteral(" WHERE ") + condizioni.join(" AND ");
    jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    std::vector<int> indici;
    for (const auto& campo : kCampi)
        indici.push_back(rs->IndiceCampo(QString::fromLatin1(campo.first)));
    std::deque<Voce> voci;
    for (; !rs->Eof(); rs->MoveNext()) {
        Voce& v = voci.emplace_back();
        for (size_t i = 0; i < indici.size(); ++i)
            v.*kCampi[i].second = NzStr(rs->Fields(indici[i]).Value());
    }
    rs->Close();
    return voci;
}

// The entries in the list's order, sorted here rather than by the
// statement: its collation compares two names' texts at every step of the
// sort, while a name's key is made once.
std::vector<const Voce*> PerNome(const std::deque<Voce>& voci) {
    const QCollator ordine = jet::OrdineItaliano();
    std::vector<QCollatorSortKey> chiavi;
    chiavi.reserve(voci.size());
    for (const Voce& v : voci) chiavi.push_back(ordine.sortKey(v.nome));
    std::vector<size_t> posti(voci.size());
    std::iota(posti.begin(), posti.end(), size_t(0));
    std::stable_sort(posti.begin(), posti.end(),
                     [&](size_t a, size_t b) { return chiavi[a].compare(chiavi[b]) < 0; });
    std::vector<const Voce*> ordinate;
    ordinate.reserve(voci.size());
    for (size_t i : posti) ordinate.push_back(&voci[i]);
    return ordinate;
}

}  // namespace

int CompilaStampaRubrica(F1Book* grd, ModelloRubrica modello, const FiltroRubrica& filtro,
                         std::vector<int>* legate) {
    grd->Svuota();
    // The whole sheet black and plain, once: only the names and labels get
    // a format of their own.
    grd->SelezionaArea(-1, -1, -1, -1);
    grd->ColoreCarattere(0);
    grd->Grassetto(false);
    grd->Corsivo(false);
    Stampa f(grd);
    qint32 riga = 0;
    if (legate) legate->clear();
    const std::deque<Voce> voci = LeggiVoci(filtro);
    for (const Voce* voce : PerNome(voci)) {
        const Voce& v = *voce;
        const qint32 prima = riga + 1;
        switch (modello) {
            case ModelloRubrica::Completa:
                Completa(f, v, riga);
                break;
            case ModelloRubrica::Ridotta:
                Ridotta(f, v, riga);
                break;
            case ModelloRubrica::Minirubrica:
                Minirubrica(f, v, riga);
                break;
        }
        for (qint32 r = prima; legate && r < riga; ++r) legate->push_back(r);
        if (riga > grid::Foglio::MaxRighe)
            throw Errore(380, QStringLiteral("La stampa supera le %1 righe del foglio")
                                  .arg(grid::Foglio::MaxRighe));
    }
    if (riga == 0) return 0;
    f.LineaSopra(1);
    grd->UltimaColonna(2);
    grd->UltimaRiga(riga);
    grd->SelezionaArea(-1, -1, -1, -1);
    grd->ImpostaAllineamento(kSinistra, modello == ModelloRubrica::Completa, 1, 0);
    grd->AdattaRighe(-1, -1, -1, -1, true);
    // The other layouts fit their widths, within the page: a long name wraps
    // in its cell, and every row's numbers stay beside its name; the
    // telephones' column keeps each number and its label on one line.
    if (modello == ModelloRubrica::Ridotta) AdattaColonneAllaPagina(grd, 1, 2);
    if (modello == ModelloRubrica::Minirubrica) {
        grd->AdattaColonne(-1, 2, -1, 2, true);
        AdattaColonneAllaPagina(grd, 1, 1);
    }
    return riga;
}
