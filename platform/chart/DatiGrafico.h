#pragma once
// The data of a chart: a matrix of rows (points) by columns (series) of
// doubles, with a label per row and per column. Row labels are kept in one
// UTF-8 buffer, so that a chart of a million points holds no million strings.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace chart {

// Texts by index, stored compactly: each text's bytes in one buffer. A text
// rewritten longer goes to the end of the buffer; the buffer is packed again
// when more than half of it is left over.
class TestiCompatti {
public:
    qint32 Numero() const { return qint32(inizio_.size()); }
    void Dimensiona(qint32 n);  // new texts are ""
    QString Testo(qint32 i) const;
    void ImpostaTesto(qint32 i, const QString& testo);
    void Svuota();

private:
    void compatta();

    QByteArray dati_;
    std::vector<quint32> inizio_, lunghezza_;
    qsizetype usati_ = 0;  // bytes still referred to
};

class DatiGrafico {
public:
    qint32 Righe() const { return righe_; }
    qint32 Colonne() const { return qint32(valori_.size()); }
    // New cells are 0, new labels "".
    void ImpostaRighe(qint32 n);
    void ImpostaColonne(qint32 n);

    // Indices count from 1 and must lie within the counts.
    double Valore(qint32 riga, qint32 colonna) const { return valori_[colonna - 1][riga - 1]; }
    void ImpostaValore(qint32 riga, qint32 colonna, double v) { valori_[colonna - 1][riga - 1] = v; }
    QString EtichettaRiga(qint32 riga) const { return etichetteRighe_.Testo(riga - 1); }
    void ImpostaEtichettaRiga(qint32 riga, const QString& t) {
        etichetteRighe_.ImpostaTesto(riga - 1, t);
    }
    QString EtichettaColonna(qint32 colonna) const { return etichetteColonne_[colonna - 1]; }
    void ImpostaEtichettaColonna(qint32 colonna, const QString& t) {
        etichetteColonne_[colonna - 1] = t;
    }
    // The values of one column, row 1 first.
    const std::vector<double>& Serie(qint32 colonna) const { return valori_[colonna - 1]; }

private:
    qint32 righe_ = 0;
    std::vector<std::vector<double>> valori_;  // by column
    TestiCompatti etichetteRighe_;
    QStringList etichetteColonne_;
};

}  // namespace chart
