#include "contacts/StampaRubrica.h"

#include <QStringList>
#include <QVariantList>

#include "platform/grid/F1Book.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/LarghezzaStampa.h"
#include "startup/modUtil.h"

namespace {

constexpr short kSinistra = 2;

// Every value is written as text: a postal code, a reference or a street
// made of digits prints as typed, never as an amount.
class Stampa {
public:
    explicit Stampa(F1Book* g) : g_(g) {}

    // A cell of the print: the text with its font, colour 0, left aligned.
    void Cella(int riga, int colonna, const QString& testo, bool grassetto = false,
               bool corsivo = false) {
        g_->SelezionaArea(riga, colonna, riga, colonna);
        g_->TestoCella(riga, colonna, testo);
        g_->Grassetto(grassetto);
        g_->Corsivo(corsivo);
        g_->ColoreCarattere(0);
        short h, v, o;
        bool aCapo;
        g_->LeggiAllineamento(h, aCapo, v, o);
        g_->ImpostaAllineamento(kSinistra, aCapo, v, o);
    }
    // The text alone, with the sheet's format.
    void Testo(int riga, int colonna, const QString& testo) {
        g_->TestoCella(riga, colonna, testo);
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

// The fields of one entry, Null read as "".
struct Voce {
    explicit Voce(jet::Recordset& rs) : rs_(rs) {}
    QString operator()(const char* campo) const {
        return NzStr(rs_.Fields(QString::fromLatin1(campo)).Value());
    }
    QString citta() const {
        return (*this)("cap") + ' ' + (*this)("Cit") + ' ' + (*this)("Prv") +
               QStringLiteral("    ") + (*this)("Nazione");
    }
    jet::Recordset& rs_;
};

void Completa(Stampa& f, const Voce& v, qint32& riga) {
    f.Cella(++riga, 2, v("Desc"), true);
    f.Cella(++riga, 2, v("Ind"));
    f.Cella(++riga, 2, v.citta());
    const auto coppia = [&](const QString& titolo, const QString& valore, bool comeTesto) {
        if (valore.isEmpty()) return;
        f.Cella(++riga, 1, titolo, false, true);
        if (comeTesto)
            f.Testo(riga, 2, valore);
        else
            f.Cella(riga, 2, valore);
    };
    coppia(QStringLiteral("P.IVA/Cod.Fisc."), v("piva"), true);
    for (const char* n : {"1", "2", "3"})
        coppia(QStringLiteral("Tel. ") + v((QByteArray("dsc") + n).constData()),
               v((QByteArray("tel") + n).constData()), true);
    coppia(QStringLiteral("Fax"), v("Fax"), true);
    coppia(QStringLiteral("Email"), v("email"), false);
    coppia(QStringLiteral("Sito web"), v("web"), false);
    coppia(QStringLiteral("Riferimento"), v("Rif"), false);
    coppia(QStringLiteral("Libero"), v("Lib"), false);
    const QString note = v("nte");
    if (!note.isEmpty()) {
        f.Cella(++riga, 1, QStringLiteral("Note"), false, true);
        riga = ScriviTestoLungo(f.g_, note + QString(80, ' '), riga, 2);
    }
    f.LineaSotto(riga);
}

void Ridotta(Stampa& f, const Voce& v, qint32& riga) {
    f.Cella(++riga, 1, v("Desc"), true);
    if (!v("Rif").isEmpty()) f.Cella(riga, 2, QStringLiteral("Rif: ") + v("Rif"));
    f.Cella(++riga, 1, v("Ind"));
    if (!v("tel1").isEmpty()) f.Testo(riga, 2, v("dsc1") + ' ' + v("tel1"));
    f.Cella(++riga, 1, v.citta());
    if (!v("tel2").isEmpty()) f.Testo(riga, 2, v("dsc2") + ' ' + v("tel2"));
    f.Cella(++riga, 1, v("email"));
    if (!v("Fax").isEmpty()) f.Cella(riga, 2, QStringLiteral("Fax ") + v("Fax"));
    f.LineaSotto(riga);
}

void Minirubrica(Stampa& f, const Voce& v, qint32& riga) {
    QString nome = v("Desc");
    const QString rif = v("Rif").trimmed();
    if (!rif.isEmpty()) nome += QStringLiteral(" Rif.: ") + rif;
    f.Cella(++riga, 1, nome, true);
    // Each number with what it is, on a line of its own: a label is never
    // read as the next number's.
    QStringList telefoni;
    for (const char* n : {"1", "2", "3"}) {
        const QString tel = v((QByteArray("tel") + n).constData());
        const QString dsc = v((QByteArray("dsc") + n).constData());
        if (!tel.isEmpty() || !dsc.isEmpty()) telefoni << (tel + ' ' + dsc).trimmed();
    }
    f.Testo(riga, 2, telefoni.join('\n'));
}

jet::RecordsetPtr Voci(const FiltroRubrica& filtro) {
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
    sql += QStringLiteral(" ORDER BY Desc COLLATE ITALIANO");
    return DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
}

}  // namespace

int CompilaStampaRubrica(F1Book* grd, ModelloRubrica modello, const FiltroRubrica& filtro,
                         std::vector<int>* legate) {
    grd->Svuota();
    Stampa f(grd);
    qint32 riga = 0;
    if (legate) legate->clear();
    jet::RecordsetPtr rs = Voci(filtro);
    for (; !rs->Eof(); rs->MoveNext()) {
        const Voce v(*rs);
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
    rs->Close();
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
