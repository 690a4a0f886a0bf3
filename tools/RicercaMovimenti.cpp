#include "tools/RicercaMovimenti.h"

#include <QStringList>
#include <initializer_list>

#include "register/GrigliaMese.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"

namespace {

// The register shows no month outside these years.
const QDate kPrimoGiorno(1980, 1, 1);
const QDate kDopoUltimo(2031, 1, 1);

// The columns of the row text, in their order; the amounts among them.
constexpr const char* kColonneRiga[] = {"Gruppo",  "Sottogruppo", "Ent",  "Usc",
                                        "risorsa", "destinazione", "Soggetto", "Desc",
                                        "Rif",     "modalita",     "check"};
constexpr int kNrColonneRiga = int(std::size(kColonneRiga));

int Indice(const jet::Recordset& rs, const char* nome) {
    const int i = rs.IndiceCampo(QString::fromLatin1(nome));
    if (i < 0) jet::Solleva(jet::err::ElementoNonTrovato, QString::fromLatin1(nome));
    return i;
}

// The tests of one criterion on the rows of one recordset, its field
// positions looked up once.
class Prova {
public:
    Prova(jet::Recordset& rs, const CriterioRicerca& c) : rs_(rs), c_(c) {
        for (int i = 0; i < kNrColonneRiga; ++i) riga_[i] = Indice(rs, kColonneRiga[i]);
        movID_ = Indice(rs, "MovID");
        dtA_ = Indice(rs, "dtA");
        desc_ = Indice(rs, "Desc");
        ent_ = Indice(rs, "Ent");
        usc_ = Indice(rs, "Usc");
        sal_ = Indice(rs, "sal");
    }

    QString Riga() const {
        QString t;
        for (int i = 0; i < kNrColonneRiga; ++i) {
            if (i > 0) t += QLatin1Char('\\');
            const QVariant v = rs_.Fields(riga_[i]).Value();
            if (riga_[i] == ent_ || riga_[i] == usc_)
                t += jet::TestoNumero(NzNum(v).toDouble());
            else
                t += NzStr(v);
        }
        // QString folds every letter, accented ones too (SQL's UPPER only ASCII).
        return t.toUpper();
    }

    bool Corrisponde() const {
        switch (c_.modo) {
            case RicercaTuttiICampi:
                return Riga().contains(c_.testo);
            case RicercaDescrizioni:
                return NzStr(rs_.Fields(desc_).Value()).toUpper().contains(c_.testo);
            case RicercaImporti:
                return NzNum(rs_.Fields(ent_).Value()).toDouble() == c_.numero ||
                       NzNum(rs_.Fields(usc_).Value()).toDouble() == c_.numero;
            case RicercaNonSaldati:
                return NzStr(rs_.Fields(sal_).Value()).isEmpty();
        }
        return false;
    }

    qint32 MovID() const { return rs_.Fields(movID_).Value().toInt(); }
    QDate Data() const { return jet::ComeData(rs_.Fields(dtA_).Value()).toDateTime().date(); }

private:
    jet::Recordset& rs_;
    const CriterioRicerca& c_;
    int riga_[kNrColonneRiga];
    int movID_, dtA_, desc_, ent_, usc_, sal_;
};

// The month of the set's first (primo) or last row dated from da (included)
// to a (excluded); null when there is none. An index probe.
QDate MeseConRighe(qint32 risorsa, const QDate& da, const QDate& a, bool primo) {
    if (da >= a) return QDate();
    QString sql = primo ? QStringLiteral("SELECT min(dtA) FROM T_Mov WHERE ")
                        : QStringLiteral("SELECT max(dtA) FROM T_Mov WHERE ");
    QVariantList valori;
    if (risorsa != 0) {
        sql += QStringLiteral("RisorsaID=? AND ");
        valori << risorsa;
    } else {
        sql += QStringLiteral("Giroconto=0 AND ");
    }
    sql += QStringLiteral("dtA>=? AND dtA<?");
    valori << da << a;
    const jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
    rs->Close();
    const QDate d = jet::ComeData(v).toDateTime().date();
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

// One month in the register's order. Forward: the first match after the
// transaction daMovID (the whole month when 0); backward: the last match
// before it. inizio tells whether daMovID was among the month's rows.
std::optional<MovimentoTrovato> CercaNelMese(const QDate& mese, const PartenzaRicerca& p,
                                             const CriterioRicerca& c, bool avanti,
                                             qint32 daMovID, bool& inizio) {
    inizio = daMovID == 0;
    std::optional<MovimentoTrovato> trovato;
    const jet::RecordsetPtr rs = RigheMeseRegistro(mese, p.risorsa, p.ordine);
    const Prova prova(*rs, c);
    for (; !rs->Eof(); rs->MoveNext()) {
        if (daMovID != 0 && prova.MovID() == daMovID) {
            inizio = true;
            if (!avanti) break;
            continue;
        }
        if (avanti && !inizio) continue;
        if (!prova.Corrisponde()) continue;
        trovato = MovimentoTrovato{prova.MovID(), prova.Data()};
        if (avanti) break;
    }
    rs->Close();
    if (!inizio) return std::nullopt;
    return trovato;
}

}  // namespace

QString RigaRicerca(jet::Recordset& rs) { return Prova(rs, CriterioRicerca()).Riga(); }

std::optional<MovimentoTrovato> CercaMovimento(const CriterioRicerca& criterio,
                                               short direzione, const PartenzaRicerca& da) {
    const bool avanti = direzione == RicercaSuccessiva || direzione == RicercaPrima;
    QDate mese;
    if (direzione == RicercaPrecedente || direzione == RicercaSuccessiva) {
        if (da.movID == 0 || !da.mese.isValid()) return std::nullopt;
        mese = QDate(da.mese.year(), da.mese.month(), 1);
        bool inizio = false;
        const auto t = CercaNelMese(mese, da, criterio, avanti, da.movID, inizio);
        if (t || !inizio) return t;
    }
    // Then month by month, each the next (previous) one that has rows.
    for (;;) {
        mese = avanti ? MeseConRighe(da.risorsa, mese.isValid() ? mese.addMonths(1) : kPrimoGiorno,
                                     kDopoUltimo, true)
                      : MeseConRighe(da.risorsa, kPrimoGiorno,
                                     mese.isValid() ? mese : kDopoUltimo, false);
        if (!mese.isValid()) return std::nullopt;
        bool inizio = false;
        if (auto t = CercaNelMese(mese, da, criterio, avanti, 0, inizio)) return t;
    }
}
