// Dynasets: the keys of the rows a query gave when it was opened, their values
// read by key. A dynaset is updatable when its rows come from one table
// whose key it can see: a result column that is a table's Counter (through
// views too), or the rowid of a plain single-table select. Others (joins
// without a key, aggregates) are held whole and read-only.

#include "platform/jet/interno.h"

#include <QSet>

namespace jet {

namespace {

// The bounds are by position: with 8192, rows 0 to 8191 keep their values as soon as the query has
// run, while a keyed row from 8192 on starts as an empty vector and is read at first use.
constexpr int kRigheInMemoria = 8192;  // rows whose values are kept from the opening
constexpr int kRigheRilette = 4096;    // further rows kept after reading them by key
const QString kChiaveNascosta = QStringLiteral("__chiave__");

// A textual test, wrong only on the side of refusing: these words mark queries whose result rows
// may not stand one for one for table rows, so a rowid put in front would not identify them. What
// passes is still checked by provaRowid against the prepared statement.
bool PuoAggiungereRowid(const QString& sql) {
    if (PrimaParola(sql) != QLatin1String("SELECT")) return false;
    for (const char* p : {"group", "distinct", "union", "join", "limit", "count", "sum", "min",
                          "max", "avg", "total", "group_concat", "except", "intersect", "having"})
        if (HaParola(sql, p)) return false;
    return true;
}

// Parallel vectors hold the rows, one index per row: keys, deleted marks, values and the
// generation the values were read at. A deleted row keeps its slot, so the positions of the others
// and the indexes in the key map stay true. Without a key only the values count, and the position
// itself identifies a row.
class Dynaset : public RecordsetImpl {
public:
    Dynaset(std::shared_ptr<Connessione> c, const QString& sql, const QVariantList& valori)
        : RecordsetImpl(std::move(c), dbOpenDynaset, sql), sql_(sql), valori_(valori) {
        carica();
    }

    // Starts before the first slot and lets avanza step over deleted rows; if none is left, the
    // position ends at n().
    void primo() override {
        pos_ = -1;
        avanza(1);
    }
    void ultimo() override {
        pos_ = int(n());
        avanza(-1);
    }
    void successivo() override { avanza(1); }
    void precedente() override { avanza(-1); }
    // With no rows left both ends are reached, except on the row just
    // deleted: the next move leaves it.
    bool bof() const override { return pos_ < 0 || (vive_ == 0 && !suEliminata()); }
    bool eof() const override { return pos_ >= n() || (vive_ == 0 && !suEliminata()); }
    bool rigaCorrente() const override {
        return pos_ >= 0 && pos_ < n() && !eliminata_.value(pos_, false);
    }
    // The rows still alive as far as this dynaset knows: inserts through it add one, deletions
    // through it take one off, and so does a row found missing when it is read again.
    long conteggio() override { return vive_; }

    // Reading can itself find that the row is gone: riga then marks it deleted and raises
    // RecordEliminato, so the position stays on a row that is no longer current.
    QVariant valore(int i) override {
        if (!rigaCorrente()) Solleva(err::NessunRecordCorrente);
        const QVector<QVariant>& r = riga(pos_);
        return r[i];
    }

    // The key when there is one, so the bookmark still finds its row after riesegui has changed
    // the positions; otherwise the bare position, good only for the rows as loaded. Needs the
    // position on a slot, not at either end.
    qint64 segnalibro() const override { return conChiave() ? chiavi_[pos_] : pos_; }

    void vaiA(qint64 s) override {
        int i = -1;
        // The map from key to position is built at the first jump and kept until the next load.
        // inserisci adds to it only when it is already built; an empty one is filled whole here,
        // new rows included.
        if (conChiave()) {
            if (indicePerChiave_.isEmpty())
                for (int k = 0; k < chiavi_.size(); ++k) indicePerChiave_.insert(chiavi_[k], k);
            i = indicePerChiave_.value(s, -1);
        } else if (s >= 0 && s < n()) {
            i = int(s);
        }
        // A bookmark of a deleted or unknown row raises before the position is touched.
        if (i < 0 || eliminata_.value(i, false)) Solleva(err::SegnalibroNonValido);
        pos_ = i;
    }

    void riesegui() override { carica(); }

    // The criterion is judged for the whole set at once, then the search is a walk over the flags.
    // From position 4 a forward search starts at 5 and a backward one at 3, so the current row is
    // not found again; with daCapo it starts at 0 or n()-1. Without a match the position stays
    // where it was.
    void trova(const QString& criterio, const QVariantList& valori, bool avanti,
               bool daCapo) override {
        const QVector<bool>& esito = esitoCriterio(criterio, valori);
        int i = daCapo ? (avanti ? 0 : int(n()) - 1) : pos_ + (avanti ? 1 : -1);
        for (; i >= 0 && i < n(); i += avanti ? 1 : -1) {
            if (!eliminata_.value(i, false) && esito.value(i, false)) {
                pos_ = i;
                noMatch = false;
                return;
            }
        }
        noMatch = true;
    }

    bool aggiornabile() const override { return conChiave() && !conn->solaLettura; }
    // A calculated column, or one coming from another table, has no column of the base table to be
    // written to.
    bool campoScrivibile(int i) const override { return daBase(i); }

    // One more than the larger of the sequence SQLite keeps for the table and its highest rowid,
    // either counting as 0 when absent: with 12 in the sequence and 9 as the highest rowid, the
    // answer is 13. It is a forecast and reserves nothing.
    QVariant valoreNuovoContatore() override {
        Istruzione s = conn->prepara(
            QStringLiteral("SELECT max(ifnull((SELECT seq FROM sqlite_sequence WHERE name=?),0),"
                           "ifnull((SELECT max(rowid) FROM ") +
            Citato(base_) + QStringLiteral("),0))+1"));
        s.lega(1, base_);
        s.passo();
        return QVariant(int(sqlite3_column_int64(s.get(), 0)));
    }

    void inserisci() override {
        QVector<int> scritti;
        QVector<QString> nomi;
        colonneScritte(&scritti, &nomi);
        inserisciInTabella(base_, scritti, nomi);
        qint64 chiave = sqlite3_last_insert_rowid(conn->db);
        // A key written by the caller is taken from the buffer in place of the engine's last
        // rowid.
        if (colChiave_ >= 0 && scritto[colChiave_]) chiave = buffer[colChiave_].toLongLong();
        // New rows join the dynaset at its end.
        chiavi_.push_back(chiave);
        eliminata_.push_back(false);
        // Left empty, which riga takes as not read yet: the first access brings in what the engine
        // stored, defaults included.
        valoriRighe_.push_back(QVector<QVariant>());
        genRighe_.push_back(0);
        if (!indicePerChiave_.isEmpty()) indicePerChiave_.insert(chiave, int(chiavi_.size()) - 1);
        ++vive_;
        // The key, the same value segnalibro gives, so that vaiA can go straight to the new row.
        ultimoModificato = chiave;
    }

    void modifica() override {
        QVector<int> scritti;
        QVector<QString> nomi;
        colonneScritte(&scritti, &nomi);
        aggiornaInTabella(base_, chiaveBase_, chiavi_[pos_], scritti, nomi);
        ultimoModificato = chiavi_[pos_];
    }

    // The position stays on the deleted slot: rigaCorrente turns false, and the next move goes on
    // from there to a living neighbour.
    void elimina() override {
        eliminaDaTabella(base_, chiaveBase_, chiavi_[pos_]);
        eliminata_[pos_] = true;
        --vive_;
    }

private:
    QString sql_;
    QVariantList valori_;
    QString sqlEffettivo_;     // the query run, with the hidden key when added
    int scarto_ = 0;           // 1 when result column 0 is the hidden key
    int colChiave_ = -1;       // field that is the key (-1: hidden or none)
    bool conChiave_ = false;
    QString base_, chiaveBase_, nomeChiave_;
    QVector<qint64> chiavi_;
    QVector<bool> eliminata_;
    QVector<QVector<QVariant>> valoriRighe_;
    QVector<quint64> genRighe_;
    int rilette_ = 0;
    mutable QHash<qint64, int> indicePerChiave_;
    long vive_ = 0;
    int pos_ = -1;
    QString criterio_;
    QVariantList valoriCriterio_;
    quint64 genCriterio_ = 0;
    QVector<bool> esito_;

    bool conChiave() const { return conChiave_; }
    bool suEliminata() const { return pos_ >= 0 && pos_ < n() && eliminata_.value(pos_, false); }
    qsizetype n() const { return conChiave_ ? chiavi_.size() : valoriRighe_.size(); }

    // Steps past deleted rows and stops at -1 or n(), however often it is called beyond an end, so
    // one step back from the end lands on the last living row.
    void avanza(int passo) {
        int i = pos_ + passo;
        while (i >= 0 && i < n() && eliminata_.value(i, false)) i += passo;
        pos_ = i < 0 ? -1 : (i >= n() ? int(n()) : i);
    }

    // Runs the query and fills the vectors from nothing. The order matters: the key is sought in
    // the columns first, provaRowid may then swap the statement and its columns, and only
    // afterwards are the fields set, the values bound and the rows read.
    void carica() {
        chiavi_.clear();
        eliminata_.clear();
        valoriRighe_.clear();
        genRighe_.clear();
        indicePerChiave_.clear();
        rilette_ = 0;
        genCriterio_ = 0;
        conChiave_ = false;
        scarto_ = 0;
        colChiave_ = -1;

        sqlEffettivo_ = sql_;
        Istruzione s = conn->prepara(sqlEffettivo_, false);
        QVector<Colonna> col = ColonneRisultato(*conn, s.get());
        // The first key column found decides the base table; later ones are left as ordinary
        // columns.
        for (int i = 0; i < col.size() && !conChiave_; ++i) {
            if (col[i].chiave) {
                conChiave_ = true;
                colChiave_ = i;
                base_ = conn->nomeTabellaReale(col[i].tabellaOrigine);
                chiaveBase_ = col[i].colonnaOrigine;
                nomeChiave_ = col[i].info.Name;
            }
        }
        // The key's name must name one column only, to read rows back by it.
        if (conChiave_) {
            // rileggiIntera and esitoCriterio select by this name from the query wrapped as a
            // subquery, where two columns called ID could not be told apart.
            int uguali = 0;
            for (const Colonna& c : col)
                if (c.info.Name.compare(nomeChiave_, Qt::CaseInsensitive) == 0) ++uguali;
            if (uguali != 1) conChiave_ = false;
        }
        if (!conChiave_ && PuoAggiungereRowid(sql_)) provaRowid(&s, &col);
        // The hidden key is not shown as a field. From here on field i is result column i +
        // scarto_: with the key added, field 0 is read from column 1.
        impostaColonne(scarto_ ? col.mid(1) : col);
        if (!conChiave_) colChiave_ = -1;

        s.lega(valori_);
        const int nc = int(campi.size());
        while (s.passo()) {
            const int r = int(valoriRighe_.size());
            if (conChiave_) {
                const int k = scarto_ ? 0 : colChiave_;
                chiavi_.push_back(sqlite3_column_int64(s.get(), k));
                eliminata_.push_back(false);
            }
            QVector<QVariant> v;
            // Without a key a row could not be read again, so every row is held whatever their
            // number.
            if (!conChiave_ || r < kRigheInMemoria) {
                v.resize(nc);
                for (int i = 0; i < nc; ++i) v[i] = ValoreColonna(s.get(), i + scarto_, campi[i].Type);
            }
            valoriRighe_.push_back(v);
            genRighe_.push_back(conn->generazione);
        }
        if (!conChiave_) eliminata_ = QVector<bool>(valoriRighe_.size(), false);
        vive_ = long(n());
        pos_ = -1;
        avanza(1);
    }

    // Puts the rowid in front of the columns by cutting the six letters of SELECT: "SELECT Nome
    // FROM Clienti" becomes "SELECT rowid AS __chiave__, Nome FROM Clienti". The result is
    // accepted only if each column that has a table of origin has the rowid's own; calculated
    // columns have none and pass. The members and the caller's statement change only once all the
    // checks are passed, and a refusal leaves the first statement in use.
    void provaRowid(Istruzione* s, QVector<Colonna>* col) {
        const QString t = sql_.trimmed();
        const QString riscritto =
            QStringLiteral("SELECT rowid AS ") + kChiaveNascosta + QStringLiteral(",") + t.mid(6);
        try {
            Istruzione p = conn->prepara(riscritto, false);
            QVector<Colonna> c = ColonneRisultato(*conn, p.get());
            if (c.isEmpty() || c[0].tabellaOrigine.isEmpty()) return;
            for (int i = 1; i < c.size(); ++i)
                if (!c[i].tabellaOrigine.isEmpty() &&
                    c[i].tabellaOrigine.compare(c[0].tabellaOrigine, Qt::CaseInsensitive) != 0)
                    return;
            base_ = conn->nomeTabellaReale(c[0].tabellaOrigine);
            if (base_.isEmpty()) return;
            chiaveBase_ = QStringLiteral("rowid");
            nomeChiave_ = kChiaveNascosta;
            sqlEffettivo_ = riscritto;
            conChiave_ = true;
            scarto_ = 1;
            *s = std::move(p);
            *col = c;
        } catch (const Errore&) {
            // Not a plain single-table select: held whole.
        }
    }

    // The query without its ORDER BY, for uses where rows are matched by key and sorting them
    // would be wasted work.
    QString senzaOrdine() const {
        const int p = PosizioneOrderBy(sqlEffettivo_);
        return p < 0 ? sqlEffettivo_ : sqlEffettivo_.left(p);
    }

    // Values of row r, read again by key when something was written since.
    const QVector<QVariant>& riga(int r) {
        if (!conChiave_) return valoriRighe_[r];
        QVector<QVariant>& v = valoriRighe_[r];
        // The connection's generation tells whether the values are still current; an equal number
        // spares the query.
        if (!v.isEmpty() && genRighe_[r] == conn->generazione) return v;
        // An empty row goes through the whole query, which alone gives calculated and joined
        // columns. One already filled is refreshed from its base table only, and its other columns
        // keep the values first read.
        if (v.isEmpty()) {
            rileggiIntera(r);
            // Counts only rows past the first 8192. The 4097th such reading empties all the
            // others, so memory stays bounded while a long dynaset is scrolled.
            if (r >= kRigheInMemoria && ++rilette_ > kRigheRilette) liberaRilette(r);
        } else {
            rileggiBase(r);
        }
        genRighe_[r] = conn->generazione;
        return valoriRighe_[r];
    }

    void liberaRilette(int tranne) {
        for (int i = kRigheInMemoria; i < valoriRighe_.size(); ++i)
            if (i != tranne) valoriRighe_[i] = QVector<QVariant>();
        // The row just read is kept, and counts as the first of the next round.
        rilette_ = 1;
    }

    void rileggiIntera(int r) {
        Istruzione s = conn->prepara(QStringLiteral("SELECT * FROM (") + senzaOrdine() +
                                     QStringLiteral(") WHERE ") + Citato(nomeChiave_) +
                                     QStringLiteral("=?"));
        s.lega(valori_);
        // The key's parameter follows the query's own: with two values for the query it is number
        // 3.
        s.lega(int(valori_.size()) + 1, chiavi_[r]);
        if (s.passo()) {
            QVector<QVariant> v(campi.size());
            for (int i = 0; i < campi.size(); ++i)
                v[i] = ValoreColonna(s.get(), i + scarto_, campi[i].Type);
            valoriRighe_[r] = v;
            return;
        }
        // The row no longer meets the query's condition: what its table holds.
        valoriRighe_[r] = QVector<QVariant>(campi.size());
        rileggiBase(r);
    }

    // Reads by key straight from the table, without the query's condition, so a row edited out of
    // the condition can still be shown. A key no longer in the table means the row was deleted.
    void rileggiBase(int r) {
        QStringList nomi;
        QVector<int> quali;
        for (int i = 0; i < colonne.size(); ++i)
            if (daBase(i)) {
                nomi << Citato(colonne[i].colonnaOrigine);
                quali << i;
            }
        if (nomi.isEmpty()) return;
        Istruzione s = conn->prepara(QStringLiteral("SELECT ") + nomi.join(',') +
                                     QStringLiteral(" FROM ") + Citato(base_) +
                                     QStringLiteral(" WHERE ") + Citato(chiaveBase_) +
                                     QStringLiteral("=?"));
        s.lega(1, chiavi_[r]);
        if (!s.passo()) {
            // Deleted through another recordset or statement.
            eliminata_[r] = true;
            // The count falls here, since elimina of this dynaset was not the one to remove the
            // row.
            --vive_;
            Solleva(err::RecordEliminato);
        }
        for (int k = 0; k < quali.size(); ++k)
            valoriRighe_[r][quali[k]] = ValoreColonna(s.get(), k, campi[quali[k]].Type);
    }

    bool daBase(int i) const {
        return !colonne[i].tabellaOrigine.isEmpty() &&
               colonne[i].tabellaOrigine.compare(base_, Qt::CaseInsensitive) == 0;
    }

    // Gathers the fields set in the buffer with the names they have in the base table, which an
    // alias in the query may hide. A field from elsewhere raises before anything is written.
    void colonneScritte(QVector<int>* scritti, QVector<QString>* nomi) {
        for (int i = 0; i < campi.size(); ++i) {
            if (!scritto[i]) continue;
            if (!daBase(i)) Solleva(err::SolaLettura, campi[i].Name);
            *scritti << i;
            *nomi << colonne[i].colonnaOrigine;
        }
    }

    // One flag per position, kept for as long as the criterion, its values, the generation and the
    // number of rows are the same, so repeated searches run the query once. The reference returned
    // is to esito_ and holds until the next evaluation.
    const QVector<bool>& esitoCriterio(const QString& criterio, const QVariantList& valori) {
        if (genCriterio_ == conn->generazione && criterio == criterio_ && valori == valoriCriterio_ &&
            esito_.size() == n())
            return esito_;
        esito_ = QVector<bool>(n(), false);
        if (conChiave_) {
            // The keys that satisfy the criterion are collected, then turned into flags by
            // position. The sorting can go, as the set has no order.
            Istruzione s = conn->prepara(QStringLiteral("SELECT ") + Citato(nomeChiave_) +
                                             QStringLiteral(" FROM (") + senzaOrdine() +
                                             QStringLiteral(") WHERE (") + criterio +
                                             QStringLiteral(")"),
                                         false);
            s.lega(valori_);
            // The criterion's parameters are numbered after those of the query inside, so the two
            // lists are bound in that order.
            s.lega(valori, int(valori_.size()) + 1);
            QSet<qint64> trovate;
            while (s.passo()) trovate.insert(sqlite3_column_int64(s.get(), 0));
            for (int i = 0; i < chiavi_.size(); ++i) esito_[i] = trovate.contains(chiavi_[i]);
        } else {
            // With no key the flags are matched by position, so the query keeps its ORDER BY and
            // the criterion is a result column, not a WHERE that would drop rows and shift the
            // rest. A null outcome reads as 0, no match.
            Istruzione s = conn->prepara(QStringLiteral("SELECT (") + criterio +
                                             QStringLiteral(") FROM (") + sqlEffettivo_ +
                                             QStringLiteral(")"),
                                         false);
            s.lega(valori_);
            s.lega(valori, int(valori_.size()) + 1);
            int i = 0;
            while (s.passo() && i < esito_.size()) esito_[i++] = sqlite3_column_int(s.get(), 0) != 0;
        }
        criterio_ = criterio;
        valoriCriterio_ = valori;
        genCriterio_ = conn->generazione;
        return esito_;
    }
};

}  // namespace

// The query runs inside the constructor, so a statement that fails raises from here and no dynaset
// is returned.
std::unique_ptr<RecordsetImpl> CreaDynaset(std::shared_ptr<Connessione> c, const QString& sql,
                                           const QVariantList& valori) {
    return std::make_unique<Dynaset>(std::move(c), sql, valori);
}

}  // namespace jet
