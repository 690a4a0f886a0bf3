// Snapshots: read-only results streamed from one statement. Moving backwards
// runs the query again and keeps a small block of rows, so memory does not
// grow with the result.

#include "platform/jet/interno.h"

namespace jet {

namespace {

constexpr int kBlocco = 256;

class Snapshot : public RecordsetImpl {
public:
    Snapshot(std::shared_ptr<Connessione> c, const QString& sql, const QVariantList& valori)
        : RecordsetImpl(std::move(c), dbOpenSnapshot, sql), sql_(sql), valori_(valori) {
        // The statement that describes the columns also gives the first
        // pass: the text is compiled once per opening, not twice.
        s_ = conn->prepara(sql_);
        impostaColonne(ColonneRisultato(*conn, s_.get()));
        s_.lega(valori_);
        dalPrimo();
    }

    void primo() override {
        if (primoPronto_) {
            s_ = std::move(primoPronto_);
            pos_ = 0;
            sullaRiga_ = true;
            vuoto_ = false;
            return;
        }
        riapri();
        dalPrimo();
    }

    // Only counts: the last row is read when a value of it is asked for, so
    // MoveLast and MoveFirst to size a walk cost one counting query. A
    // statement standing on the first row is kept for that MoveFirst.
    void ultimo() override {
        const long tot = conteggio();
        if (tot == 0) {
            pos_ = 0;
            vuoto_ = true;
            return;
        }
        if (s_ && sullaRiga_ && pos_ == 0) primoPronto_ = std::move(s_);
        s_ = Istruzione();
        sullaRiga_ = false;
        pos_ = tot - 1;
    }

    void successivo() override {
        if (pos_ < 0) return primo();
        if (sullaRiga_) return passo();
        vaiAIndice(pos_ + 1);
    }

    void precedente() override {
        if (pos_ <= 0) {
            pos_ = -1;
            sullaRiga_ = false;
            return;
        }
        const long voluto = pos_ - 1;
        if (!nelBlocco(voluto)) caricaBlocco(std::max(0L, voluto - kBlocco + 1), voluto);
        pos_ = voluto;
        sullaRiga_ = false;
    }

    bool bof() const override { return pos_ < 0 || vuoto_; }
    bool eof() const override { return (n_ >= 0 && pos_ >= n_) || vuoto_; }
    bool rigaCorrente() const override { return pos_ >= 0 && !eof(); }

    long conteggio() override {
        if (n_ < 0) {
            // The order does not change the count, and sorting can cost
            // more than reading.
            Istruzione s = conn->prepara(QStringLiteral("SELECT count(*) FROM (") +
                                             SenzaOrderBy(sql_) + QStringLiteral(")"),
                                         false);
            s.lega(valori_);
            s.passo();
            n_ = long(sqlite3_column_int64(s.get(), 0));
        }
        return n_;
    }

    QVariant valore(int i) override {
        if (!rigaCorrente()) Solleva(err::NessunRecordCorrente);
        if (sullaRiga_ && s_) return ValoreColonna(s_.get(), i, campi[i].Type);
        if (!nelBlocco(pos_)) caricaBlocco(pos_, std::min(pos_ + kBlocco - 1, conteggio() - 1));
        return blocco_[pos_ - inizioBlocco_][i];
    }

    void grezzi(const int* campi, int n, ValoreGrezzo* valori) override {
        if (!rigaCorrente()) Solleva(err::NessunRecordCorrente);
        if (!(sullaRiga_ && s_)) return RecordsetImpl::grezzi(campi, n, valori);
        sqlite3_stmt* s = s_.get();
        for (int k = 0; k < n; ++k) {
            const int i = campi[k];
            ValoreGrezzo& v = valori[k];
            const int tipoCampo = this->campi[i].Type;
            if (tipoCampo == dbDate || tipoCampo == dbBoolean) {
                v.tipo = ValoreGrezzo::Altro;
                continue;
            }
            switch (sqlite3_column_type(s, i)) {
                case SQLITE_NULL:
                    v.tipo = ValoreGrezzo::Nullo;
                    break;
                case SQLITE_INTEGER:
                    v.tipo = ValoreGrezzo::Intero;
                    v.intero = sqlite3_column_int64(s, i);
                    break;
                case SQLITE_FLOAT:
                    v.tipo = ValoreGrezzo::Reale;
                    v.reale = sqlite3_column_double(s, i);
                    break;
                case SQLITE_TEXT:
                    v.tipo = ValoreGrezzo::Testo;
                    v.testo = QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                        sqlite3_column_bytes(s, i));
                    break;
                default:
                    v.tipo = ValoreGrezzo::Altro;
            }
        }
    }

    qint64 segnalibro() const override { return pos_; }
    void vaiA(qint64 s) override {
        if (s < 0 || s >= conteggio()) Solleva(err::SegnalibroNonValido);
        vaiAIndice(long(s));
    }

    void riesegui() override {
        primoPronto_ = Istruzione();
        n_ = -1;
        blocco_.clear();
        primo();
    }

    void liberaIstruzioni() override {
        s_ = Istruzione();
        primoPronto_ = Istruzione();
        sullaRiga_ = false;
    }

    void trova(const QString& criterio, const QVariantList& valori, bool avanti,
               bool daCapo) override {
        if (criterio != criterio_ || valori != valoriCriterio_) {
            esito_.clear();
            Istruzione s = conn->prepara(QStringLiteral("SELECT (") + criterio +
                                             QStringLiteral(") FROM (") + sql_ + QStringLiteral(")"),
                                         false);
            s.lega(valori_);
            s.lega(valori, int(valori_.size()) + 1);
            while (s.passo()) esito_.push_back(sqlite3_column_int(s.get(), 0) != 0);
            criterio_ = criterio;
            valoriCriterio_ = valori;
        }
        long i = daCapo ? (avanti ? 0 : long(esito_.size()) - 1) : pos_ + (avanti ? 1 : -1);
        for (; i >= 0 && i < esito_.size(); i += avanti ? 1 : -1)
            if (esito_[i]) {
                vaiAIndice(i);
                noMatch = false;
                return;
            }
        noMatch = true;
    }

private:
    QString sql_;
    QVariantList valori_;
    Istruzione s_;
    Istruzione primoPronto_;  // on the first row, kept by MoveLast
    long pos_ = -1;
    long n_ = -1;  // rows, once known
    bool sullaRiga_ = false;
    bool vuoto_ = false;
    QVector<QVector<QVariant>> blocco_;
    long inizioBlocco_ = 0;
    QString criterio_;
    QVariantList valoriCriterio_;
    QVector<bool> esito_;

    // A statement of the connection's cache when free: a snapshot opened
    // again on the same text (the register's month at each reload) finds it
    // compiled.
    void riapri() {
        s_ = conn->prepara(sql_);
        s_.lega(valori_);
        sullaRiga_ = false;
    }

    // The first row read from s_, bound and not yet stepped.
    void dalPrimo() {
        pos_ = -1;
        vuoto_ = false;
        sullaRiga_ = false;
        passo();
        if (pos_ >= n_ && n_ == 0) vuoto_ = true;
    }

    void passo() {
        if (s_.passo()) {
            ++pos_;
            sullaRiga_ = true;
        } else {
            ++pos_;
            n_ = pos_;
            sullaRiga_ = false;
            s_ = Istruzione();
        }
    }

    void vaiAIndice(long voluto) {
        if (!(s_ && sullaRiga_ && pos_ <= voluto)) {
            riapri();
            pos_ = -1;
        }
        while (pos_ < voluto) {
            passo();
            if (!sullaRiga_) return;
        }
    }

    bool nelBlocco(long r) const {
        return r >= inizioBlocco_ && r < inizioBlocco_ + blocco_.size();
    }

    void caricaBlocco(long da, long a) {
        Istruzione s = conn->prepara(sql_, false);
        s.lega(valori_);
        blocco_.clear();
        inizioBlocco_ = da;
        long i = 0;
        while (i <= a && s.passo()) {
            if (i >= da) {
                QVector<QVariant> v(campi.size());
                for (int k = 0; k < campi.size(); ++k) v[k] = ValoreColonna(s.get(), k, campi[k].Type);
                blocco_.push_back(v);
            }
            ++i;
        }
        s_ = Istruzione();
    }
};

}  // namespace

std::unique_ptr<RecordsetImpl> CreaSnapshot(std::shared_ptr<Connessione> c, const QString& sql,
                                            const QVariantList& valori) {
    return std::make_unique<Snapshot>(std::move(c), sql, valori);
}

}  // namespace jet
