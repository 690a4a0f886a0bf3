// Table recordsets: a live cursor over one table in the order of an index.
// The recordset holds a position (the current row's key values and rowid),
// not rows: reads after writes see what is stored, and a walk keeps one
// statement stepping until something is written.

#include "platform/jet/interno.h"

namespace jet {

namespace {

// The current row is either under cursore_ (sullaRiga_ is true) or copied into riga_. Cursor,
// copied row and row count each remember the conn->generazione they were made at, and are used
// again only while it is unchanged. Otherwise a move reopens the cursor from chiaviRiga_ and
// rowid_, and a read fetches the row again by rowid.
class Tabella : public RecordsetImpl {
public:
    Tabella(std::shared_ptr<Connessione> c, const InfoTabella& info)
        : RecordsetImpl(std::move(c), dbOpenTable, info.nome), t_(info) {
        QVector<Colonna> col = t_.colonne;
        impostaColonne(col);
        QStringList nomi;
        for (const Colonna& c : t_.colonne) nomi << Citato(c.info.Name);
        // The rowid is column 0, so field i is column i + 1 wherever a row of this statement is
        // read.
        selezione_ = QStringLiteral("SELECT rowid,") + nomi.join(',') + QStringLiteral(" FROM ") +
                     Citato(t_.nome);
        impostaOrdine(QStringList(), QVector<int>());
        primo();
    }

    // --- index ---
    QString indice() const override { return nomeIndice_; }

    void impostaIndice(const QString& nome) override {
        const QString n = nome.trimmed();
        // The index in use again: the position stays.
        if (n.compare(nomeIndice_, Qt::CaseInsensitive) == 0) return;
        // An empty name goes back to rowid order and to the first row in it.
        if (n.isEmpty()) {
            nomeIndice_.clear();
            impostaOrdine(QStringList(), QVector<int>());
            primo();
            return;
        }
        QStringList colonne;
        bool trovato = false;
        for (const InfoIndice& ix : t_.indici) {
            for (const QString& alias : ix.nomi)
                if (alias.compare(n, Qt::CaseInsensitive) == 0) {
                    colonne = ix.colonne;
                    trovato = true;
                }
            if (trovato) break;
        }
        // A Counter is its table's "00i": the key itself, no index needed.
        if (!trovato && n.compare(QLatin1String("00i"), Qt::CaseInsensitive) == 0 &&
            t_.colonnaChiave >= 0) {
            trovato = true;
        }
        // Raised before any member changes, so an unknown name leaves the former index and
        // position in force.
        if (!trovato) Solleva(err::IndiceSconosciuto, n);
        QVector<int> pos;
        for (const QString& c : colonne) {
            int k = -1;
            for (int i = 0; i < t_.colonne.size(); ++i)
                if (t_.colonne[i].info.Name.compare(c, Qt::CaseInsensitive) == 0) k = i;
            pos.push_back(k);
        }
        nomeIndice_ = n;
        impostaOrdine(colonne, pos);
        primo();
    }

    // Looks for the first row in index order that satisfies op against the given keys. The
    // position changes only on a match; a miss sets noMatch and leaves the current row alone.
    void cercaIndice(const QString& op, const QVariantList& chiavi) override {
        if (nomeIndice_.isEmpty()) Solleva(err::IndiceNonImpostato);
        const int k = int(chiavi.size());
        // No index columns under a name that is set means the Counter, whose single key is the
        // rowid. Fewer keys than columns are accepted, and the leading columns alone are then
        // compared.
        const int nCol = colIndice_.isEmpty() ? 1 : int(colIndice_.size());
        if (k < 1 || k > nCol) Solleva(err::IndiceNonImpostato, QStringLiteral("chiavi"));
        const bool uguale = op == QLatin1String("=");
        const bool discendente = op == QLatin1String("<") || op == QLatin1String("<=");
        if (!uguale && !discendente && op != QLatin1String(">=") && op != QLatin1String(">"))
            Solleva(err::ArgomentoNonValido, op);
        for (const QVariant& v : chiavi)
            if (!v.isValid()) {  // Null matches nothing
                noMatch = true;
                return;
            }
        QStringList sinistra, destra;
        for (int i = 0; i < k; ++i) {
            sinistra << espressioneColonna(i);
            destra << QStringLiteral("?");
        }
        QString dove;
        if (uguale) {
            QStringList parti;
            for (int i = 0; i < k; ++i) parti << sinistra[i] + QStringLiteral("=?");
            dove = parti.join(QStringLiteral(" AND "));
        } else {
            // A row comparison goes column by column from the left, so (2,1) > (1,9) holds.
            // Separate conditions joined by AND would lose that row.
            dove = QStringLiteral("(") + sinistra.join(',') + QStringLiteral(") ") + op +
                   QStringLiteral(" (") + destra.join(',') + QStringLiteral(")");
        }
        // "<" and "<=" read downwards so that LIMIT 1 gives the nearest row. With keys 3, 5 and 9,
        // a search for "<" 8 finds 5; upwards it would find 3.
        Istruzione s = conn->prepara(selezione_ + QStringLiteral(" WHERE ") + dove +
                                     (discendente ? ordineGiu_ : ordineSu_) +
                                     QStringLiteral(" LIMIT 1"));
        for (int i = 0; i < k; ++i) s.lega(i + 1, chiaveLegabile(i, chiavi[i]));
        if (!s.passo()) {
            noMatch = true;
            return;
        }
        noMatch = false;
        // The old cursor no longer stands on the current row. prendiRiga copies the values out,
        // because s ends with this method.
        chiudiCursore();
        prendiRiga(s.get());
    }

    // --- moves ---
    void primo() override { apriCursore(true, false); }
    void ultimo() override { apriCursore(false, false); }

    // Before the first row, "next" is the first. A cursor that is still good takes one step;
    // otherwise a new one is opened just past the stored position, which also works when the
    // current row has been deleted.
    void successivo() override {
        if (pos_ == Prima) return primo();
        if (cursoreValido(true)) return passoCursore();
        apriCursore(true, true);
    }

    void precedente() override {
        if (pos_ == Dopo) return ultimo();
        if (cursoreValido(false)) return passoCursore();
        apriCursore(false, true);
    }

    // An empty table is at both ends at once, which pos_ alone could not express.
    bool bof() const override { return pos_ == Prima || vuota_; }
    bool eof() const override { return pos_ == Dopo || vuota_; }
    bool rigaCorrente() const override { return pos_ == Riga && !cancellata_; }

    // The table is counted again only after generazione has changed; until then the stored number
    // is returned.
    long conteggio() override {
        if (genConteggio_ != conn->generazione) {
            Istruzione s = conn->prepara(QStringLiteral("SELECT count(*) FROM ") + Citato(t_.nome));
            s.passo();
            conteggio_ = long(sqlite3_column_int64(s.get(), 0));
            genConteggio_ = conn->generazione;
        }
        return conteggio_;
    }

    QVariant valore(int i) override {
        if (!rigaCorrente()) Solleva(err::NessunRecordCorrente);
        // During a walk the field is read straight from the statement, so the row is not copied.
        // Otherwise riga_ serves, after a new read if it is empty or from an earlier generation.
        if (sullaRiga_ && cursore_ && genCursore_ == conn->generazione)
            return ValoreColonna(cursore_.get(), i + 1, campi[i].Type);
        if (genRiga_ != conn->generazione || riga_.isEmpty()) rileggi();
        return riga_[i];
    }

    qint64 segnalibro() const override { return rowid_; }

    // The row is looked up first, so an unknown bookmark raises its error with the position still
    // intact. Afterwards the next move reopens the cursor from here.
    void vaiA(qint64 s) override {
        Istruzione q = conn->prepara(selezione_ + QStringLiteral(" WHERE rowid=?"));
        q.lega(1, s);
        if (!q.passo()) Solleva(err::SegnalibroNonValido);
        chiudiCursore();
        prendiRiga(q.get());
    }

    void riesegui() override { Solleva(err::TipoNonValido); }

    // The position outlives the statement: rowid_ and chiaviRiga_ stay, and the next move prepares
    // a new one from them.
    void liberaIstruzioni() override { chiudiCursore(); }

    // --- writing ---
    bool aggiornabile() const override { return !conn->solaLettura; }

    QVariant valoreNuovoContatore() override {
        // Without AUTOINCREMENT there is no number to foretell. The test also keeps the query from
        // naming sqlite_sequence, a table that exists only once some table uses AUTOINCREMENT.
        if (!t_.autoincremento) return QVariant();
        // The larger of the last number issued and the highest one present, plus one: 12 issued
        // and 10 present give 13, and an empty new table gives 1. The ifnull calls are needed
        // because max with two arguments is Null if either is.
        Istruzione s = conn->prepara(
            QStringLiteral("SELECT max(ifnull((SELECT seq FROM sqlite_sequence WHERE name=?),0),"
                           "ifnull((SELECT max(rowid) FROM ") +
            Citato(t_.nome) + QStringLiteral("),0))+1"));
        s.lega(1, t_.nome);
        s.passo();
        return QVariant(int(sqlite3_column_int64(s.get(), 0)));
    }

    // Passes on just the fields that were assigned, leaving the others to the table's defaults.
    // The new row does not become the current one; its rowid goes to ultimoModificato.
    void inserisci() override {
        QVector<int> campiScritti;
        QVector<QString> nomi;
        for (int i = 0; i < campi.size(); ++i)
            if (scritto[i]) {
                campiScritti << i;
                nomi << campi[i].Name;
            }
        ultimoModificato = inserisciInTabella(t_.nome, campiScritti, nomi);
    }

    void modifica() override {
        QVector<int> campiScritti;
        QVector<QString> nomi;
        for (int i = 0; i < campi.size(); ++i)
            if (scritto[i]) {
                campiScritti << i;
                nomi << campi[i].Name;
            }
        aggiornaInTabella(t_.nome, QStringLiteral("rowid"), rowid_, campiScritti, nomi);
        ultimoModificato = rowid_;
        // The row may have moved in the index: take its new key values.
        chiudiCursore();
        vaiA(rowid_);
    }

    // pos_, rowid_ and chiaviRiga_ are kept on purpose: there is no current row to read now, but
    // the next move still starts from where the deleted one stood.
    void elimina() override {
        eliminaDaTabella(t_.nome, QStringLiteral("rowid"), rowid_);
        cancellata_ = true;
        sullaRiga_ = false;
        riga_.clear();
    }

private:
    enum Posizione { Prima, Riga, Dopo };

    // A copy, so the recordset does not depend on how long the connection keeps its own
    // description.
    InfoTabella t_;
    QString selezione_;
    QString nomeIndice_;
    QStringList colIndice_;   // empty: rowid order (no index, or the Counter)
    QVector<int> posIndice_;  // their field positions
    // Exact reverses of each other, so walking back meets the rows of the walk forward in the
    // opposite order.
    QString ordineSu_, ordineGiu_;

    Posizione pos_ = Prima;
    bool vuota_ = false;
    bool cancellata_ = false;
    qint64 rowid_ = 0;
    // One value for each entry of posIndice_, in the same order; empty in rowid order.
    QVariantList chiaviRiga_;
    QVector<QVariant> riga_;
    quint64 genRiga_ = 0;

    Istruzione cursore_;
    bool cursoreAvanti_ = true;
    bool sullaRiga_ = false;
    quint64 genCursore_ = 0;

    long conteggio_ = 0;
    quint64 genConteggio_ = 0;

    QString espressioneColonna(int i) const {
        return colIndice_.isEmpty() ? QStringLiteral("rowid") : Citato(colIndice_[i]);
    }

    // Keys given to Seek are compared as the column stores them. (The current
    // row's own key values are kept as stored, exactly.)
    QVariant chiaveLegabile(int i, const QVariant& v) const {
        if (colIndice_.isEmpty() || posIndice_[i] < 0) return v;
        const int tipo = campi[posIndice_[i]].Type;
        if (tipo == dbDate || tipo == dbBoolean || tipo == dbDouble || tipo == dbLong ||
            tipo == dbInteger) {
            try {
                return ConvertiPerCampo(v, campi[posIndice_[i]]);
            } catch (const Errore&) {
                return v;
            }
        }
        return v;
    }

    void impostaOrdine(const QStringList& colonne, const QVector<int>& pos) {
        colIndice_ = colonne;
        posIndice_ = pos;
        QStringList su, giu;
        for (const QString& c : colonne) {
            su << Citato(c);
            giu << Citato(c) + QStringLiteral(" DESC");
        }
        // The rowid breaks ties between equal keys. Without it a position would not name a single
        // row, and reopening a cursor among duplicates could skip or repeat some.
        su << QStringLiteral("rowid");
        giu << QStringLiteral("rowid DESC");
        ordineSu_ = QStringLiteral(" ORDER BY ") + su.join(',');
        ordineGiu_ = QStringLiteral(" ORDER BY ") + giu.join(',');
        chiudiCursore();
    }

    void chiudiCursore() {
        cursore_ = Istruzione();
        sullaRiga_ = false;
    }

    // All of these must hold for a plain step: the statement is on the current row, runs the
    // wanted way, nothing was written since it was opened, and the row was not deleted.
    bool cursoreValido(bool avanti) const {
        return cursore_ && sullaRiga_ && cursoreAvanti_ == avanti &&
               genCursore_ == conn->generazione && !cancellata_;
    }

    // Rows after (or before) the current position, NULL keys sorting first.
    QString condizione(bool avanti, QVariantList& valori) const {
        if (colIndice_.isEmpty()) {
            valori << rowid_;
            return avanti ? QStringLiteral("rowid>?") : QStringLiteral("rowid<?");
        }
        bool conNull = false;
        for (const QVariant& v : chiaviRiga_) conNull |= !v.isValid();
        // The short form suffices here: stored Nulls sort before any value, and a comparison with
        // them is not true, so they are left out as they should be. Going back they must be
        // included, and a Null in the current key would make the comparison unknown.
        if (avanti && !conNull) {
            QStringList c, q;
            for (int i = 0; i < colIndice_.size(); ++i) {
                c << Citato(colIndice_[i]);
                q << QStringLiteral("?");
                valori << chiaviRiga_[i];
            }
            c << QStringLiteral("rowid");
            q << QStringLiteral("?");
            valori << rowid_;
            return QStringLiteral("(") + c.join(',') + QStringLiteral(")>(") + q.join(',') +
                   QStringLiteral(")");
        }
        // Lexicographic comparison written out, so that NULLs take part.
        QString espr = avanti ? QStringLiteral("rowid>?") : QStringLiteral("rowid<?");
        // Built from the rowid outwards, last column first. For columns A and B holding 1 and Null
        // at rowid 7, going forward, the result is (A>? OR (A=? AND (B IS NOT NULL OR (B IS NULL
        // AND rowid>?)))) with the values 1, 1, 7.
        QVariantList v{rowid_};
        for (int i = int(colIndice_.size()) - 1; i >= 0; --i) {
            const QString c = Citato(colIndice_[i]);
            const QVariant x = chiaviRiga_[i];
            QVariantList prima;
            QString oltre, pari;
            if (!x.isValid()) {
                // Nothing sorts before Null, so going back no row can lie beyond it in this
                // column, and the constant 0 leaves the decision to the columns after it.
                oltre = avanti ? c + QStringLiteral(" IS NOT NULL") : QStringLiteral("0");
                pari = c + QStringLiteral(" IS NULL");
            } else {
                oltre = avanti ? c + QStringLiteral(">?")
                               : QStringLiteral("(") + c + QStringLiteral("<? OR ") + c +
                                     QStringLiteral(" IS NULL)");
                pari = c + QStringLiteral("=?");
                prima << x << x;
            }
            espr = QStringLiteral("(") + oltre + QStringLiteral(" OR (") + pari +
                   QStringLiteral(" AND ") + espr + QStringLiteral("))");
            // The two marks of this column stand to the left of the inner expression, so its
            // values go in front of those gathered so far.
            prima += v;
            v = prima;
        }
        valori += v;
        return espr;
    }

    // Opens a walk in either direction, from the end of the table or from just past the current
    // position, and takes the first step at once. Closing the old cursor leaves rowid_ and
    // chiaviRiga_ untouched, which condizione needs.
    void apriCursore(bool avanti, bool daPosizione) {
        chiudiCursore();
        QVariantList valori;
        QString sql = selezione_;
        if (daPosizione) sql += QStringLiteral(" WHERE ") + condizione(avanti, valori);
        sql += avanti ? ordineSu_ : ordineGiu_;
        cursore_ = conn->prepara(sql);
        cursore_.lega(valori);
        cursoreAvanti_ = avanti;
        genCursore_ = conn->generazione;
        // Only a walk from an end can tell whether the table is empty. Finding nothing past the
        // current position just means that this end was reached.
        if (!daPosizione) vuota_ = false;
        passoCursore(!daPosizione);
    }

    void passoCursore(bool daCapo = false) {
        if (cursore_.passo()) {
            pos_ = Riga;
            cancellata_ = false;
            rowid_ = sqlite3_column_int64(cursore_.get(), 0);
            chiaviRiga_.clear();
            // Type 0 rather than the field's own type: these values go back into condizione and
            // must equal what is stored. riga_ is emptied next, so that valore cannot return
            // fields of the previous row.
            for (int p : posIndice_) chiaviRiga_ << ValoreColonna(cursore_.get(), p + 1, 0);
            riga_.clear();
            sullaRiga_ = true;
        } else {
            if (daCapo) vuota_ = true;
            // Running out puts the position past the end walked towards. rowid_ and the keys still
            // name the last row visited.
            pos_ = cursoreAvanti_ ? Dopo : Prima;
            chiudiCursore();
        }
    }

    // Copies the whole row, because the statement belongs to the caller and is about to end. It
    // does not touch sullaRiga_, so the caller has to close the cursor first or set the flag
    // afterwards, as rileggi does.
    void prendiRiga(sqlite3_stmt* s) {
        pos_ = Riga;
        cancellata_ = false;
        vuota_ = false;
        rowid_ = sqlite3_column_int64(s, 0);
        riga_.resize(campi.size());
        for (int i = 0; i < campi.size(); ++i) riga_[i] = ValoreColonna(s, i + 1, campi[i].Type);
        chiaviRiga_.clear();
        for (int p : posIndice_) chiaviRiga_ << ValoreColonna(s, p + 1, 0);
        genRiga_ = conn->generazione;
    }

    // Fetches the current row again by rowid, after a write or when it was not copied yet. If the
    // row is gone, it raises RecordEliminato.
    void rileggi() {
        Istruzione q = conn->prepara(selezione_ + QStringLiteral(" WHERE rowid=?"));
        q.lega(1, rowid_);
        if (!q.passo()) Solleva(err::RecordEliminato);
        const bool eraSulla = sullaRiga_;
        prendiRiga(q.get());
        // A cursor from an earlier generation no longer counts as standing on the row, so the next
        // move starts from the keys just read.
        sullaRiga_ = eraSulla && genCursore_ == conn->generazione;
    }
};

}  // namespace

// The description is looked up first, so an unknown table raises its error before any statement is
// prepared. The constructor already moves to the first row.
std::unique_ptr<RecordsetImpl> CreaTabella(std::shared_ptr<Connessione> c, const QString& nome) {
    const InfoTabella* info = c->tabella(nome);
    if (!info) Solleva(err::TabellaSconosciuta, nome);
    return std::make_unique<Tabella>(c, *info);
}

}  // namespace jet
