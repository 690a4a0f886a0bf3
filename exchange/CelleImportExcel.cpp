#include "exchange/CelleImportExcel.h"

#include <QRegularExpression>
#include <cmath>

#include "startup/modUtil.h"

namespace importazione {

namespace {

// Whether the value has more decimals than kept: it differs from itself
// rounded by more than the noise of binary fractions (0.1 + 0.2).
bool DecimaliOltre(double v, int decimali) {
    return std::fabs(ArrotondaImporto(v, short(decimali)) - v) > std::fabs(v) * 1e-14;
}

// A date followed by a time of day, "hh:mm", "hh:mm:ss" or with fractions
// of a second: the date's text, or the whole text when there is no time.
QString SenzaOra(const QString& t) {
    static const QRegularExpression ora(
        QStringLiteral("^(.*\\d)\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?$"));
    const auto m = ora.match(t);
    if (!m.hasMatch()) return t;
    const QTime tempo(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    return tempo.isValid() ? m.captured(1) : QString();
}

// Whether every amount of that size and those decimals has a double of its
// own that rounds back to it: beyond 2^52 hundredths (two decimals kept:
// about 45,000 billion) the nearest double of "922.337.203.685.477,58"
// shows as 477,63.
bool CifreEsatte(double v, int decimali) {
    return std::fabs(v) * std::pow(10.0, decimali) < 4503599627370496.0;  // 2^52
}

// The date text of a text cell: trimmed, its time left out; "" when the
// cell is no text.
QString TestoDataCella(const grid::CellaLetta& c) {
    return c.tipo == grid::CellaLetta::Testo ? SenzaOra(c.testo.trimmed()) : QString();
}

// The text's date as ISO "2023-01-01", the whole text; invalid when it is not one.
QDate DataIsoDelTesto(const QString& t) {
    qsizetype letti = 0;
    const QDate d = grid::DataIsoIniziale(t, &letti);
    return letti == t.size() ? d : QDate();
}

}  // namespace

void ImportiFoglio::Osserva(const grid::CellaLetta& c) {
    if (c.tipo != grid::CellaLetta::Testo) return;
    const win::Convenzioni v = win::ConvenzioneImporto(c.testo, simbolo_);
    convenzioni_.italiana |= v.italiana;
    convenzioni_.inglese |= v.inglese;
}

std::optional<double> ImportiFoglio::Importo(const grid::CellaLetta& c) const {
    double v = 0;
    if (c.tipo == grid::CellaLetta::Numero) {
        v = c.numero;  // the reader keeps only finite numbers
    } else if (c.tipo == grid::CellaLetta::Testo) {
        if (c.testo.trimmed().isEmpty()) return 0.0;
        if (win::LeggiImportoImportato(c.testo, &v, simbolo_, convenzioni_) != win::Lettura::Numero)
            return std::nullopt;
        // A text is stored only as a number that shows it again.
        if (!CifreEsatte(v, decimali_)) return std::nullopt;
    } else if (c.Vuoto()) {
        return 0.0;
    } else {
        return std::nullopt;  // a date is no amount
    }
    if (!win::ImportoNeiLimiti(v) || DecimaliOltre(v, decimali_)) return std::nullopt;
    return std::fabs(v);
}

void DateFoglio::Osserva(const grid::CellaLetta& c) {
    const QString t = TestoDataCella(c);
    if (t.isEmpty() || DataIsoDelTesto(t).isValid()) return;
    const bool giorno = DataDaTesto(t, false).isValid(), mese = DataDaTesto(t, true).isValid();
    giornoPrima_ |= giorno && !mese;
    mesePrima_ |= mese && !giorno;
}

QDate DateFoglio::Data(const grid::CellaLetta& c, Esito* esito) const {
    QDate d;
    *esito = Valida;
    if (c.tipo == grid::CellaLetta::Data) {
        d = c.DataCella();
    } else if (const QString t = TestoDataCella(c); !t.isEmpty()) {
        d = DataIsoDelTesto(t);
        if (!d.isValid()) {
            const QDate giorno = DataDaTesto(t, false).toDate();
            const QDate mese = DataDaTesto(t, true).toDate();
            if (giornoPrima_ && mesePrima_) {
                // Either order may be the writer's: a text that reads as two
                // dates is not taken for one of them.
                if (giorno.isValid() && mese.isValid() && giorno != mese) {
                    *esito = Ambigua;
                    return QDate();
                }
                d = giorno.isValid() ? giorno : mese;
            } else {
                d = mesePrima_ ? mese : giorno;
            }
        }
    }
    if (!DataNegliAnni(d)) {
        *esito = NonValida;
        return QDate();
    }
    return d;
}

}  // namespace importazione
