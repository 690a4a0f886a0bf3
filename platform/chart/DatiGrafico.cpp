/*
 * Stores a chart's numbers as one vector per column, and its row labels as UTF-8 slices of a
 * shared buffer, each found by offset and length. usati_ must equal the sum of those lengths after
 * every change, since comparing it with the buffer's size decides when to pack. Rows and columns
 * may be sized in either order.
 */
#include "platform/chart/DatiGrafico.h"

namespace chart {

void TestiCompatti::Dimensiona(qint32 n) {
    // The dropped lengths are taken off usati_ before the resize below discards them.
    if (n < Numero())
        for (qint32 i = n; i < Numero(); ++i) usati_ -= lunghezza_[size_t(i)];
    inizio_.resize(size_t(n), 0);
    lunghezza_.resize(size_t(n), 0);
    if (n == 0) Svuota();
    else if (dati_.size() > 1024 && usati_ * 2 < dati_.size()) compatta();
}

QString TestiCompatti::Testo(qint32 i) const {
    const quint32 l = lunghezza_[size_t(i)];
    if (l == 0) return QString();
    return QString::fromUtf8(dati_.constData() + inizio_[size_t(i)], qsizetype(l));
}

void TestiCompatti::ImpostaTesto(qint32 i, const QString& testo) {
    const QByteArray b = testo.toUtf8();
    const size_t k = size_t(i);
    usati_ -= lunghezza_[k];
    // A text that fits overwrites its old bytes in place: 3 bytes over 10 leave 7 unused until the
    // buffer is packed.
    if (quint32(b.size()) <= lunghezza_[k]) {
        std::copy(b.begin(), b.end(), dati_.begin() + inizio_[k]);
    } else {
        inizio_[k] = quint32(dati_.size());
        dati_.append(b);
    }
    lunghezza_[k] = quint32(b.size());
    usati_ += b.size();
    if (dati_.size() > 1024 && usati_ * 2 < dati_.size()) compatta();
}

void TestiCompatti::Svuota() {
    dati_.clear();
    dati_.squeeze();
    inizio_.clear();
    lunghezza_.clear();
    usati_ = 0;
}

void TestiCompatti::compatta() {
    QByteArray nuovi;
    nuovi.reserve(usati_);
    for (size_t k = 0; k < inizio_.size(); ++k) {
        // The old offset is read before it is replaced, because the copy below still needs it.
        const quint32 da = inizio_[k];
        inizio_[k] = quint32(nuovi.size());
        nuovi.append(dati_.constData() + da, qsizetype(lunghezza_[k]));
    }
    dati_ = nuovi;
}

void DatiGrafico::ImpostaRighe(qint32 n) {
    righe_ = n;
    for (auto& c : valori_) c.resize(size_t(n), 0.0);
    etichetteRighe_.Dimensiona(n);
}

void DatiGrafico::ImpostaColonne(qint32 n) {
    valori_.resize(size_t(n));
    for (auto& c : valori_) c.resize(size_t(righe_), 0.0);
    while (etichetteColonne_.size() > n) etichetteColonne_.removeLast();
    while (etichetteColonne_.size() < n) etichetteColonne_.append(QString());
}

}  // namespace chart
