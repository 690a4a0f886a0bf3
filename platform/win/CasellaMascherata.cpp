#include "platform/win/CasellaMascherata.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include "platform/grid/FormatoNumero.h"
#include "platform/win/Numeri.h"

bool NumeroMascherato(const QString& testo, double* valore, const QLocale& locale) {
    QString t = testo.trimmed();
    const QString decimale = locale.decimalPoint();
    const QString gruppo = locale.groupSeparator();
    if (!gruppo.isEmpty() && gruppo != decimale && t.contains(gruppo)) {
        const qsizetype virgola = t.indexOf(decimale);
        const QString intero = virgola < 0 ? t : t.left(virgola);
        const QRegularExpression raggruppato(QStringLiteral("^[+-]?\\s*\\d{1,3}(%1\\d{3})+$")
                                                 .arg(QRegularExpression::escape(gruppo)));
        if (raggruppato.match(intero).hasMatch()) {
            t = QString(intero).remove(gruppo) + (virgola < 0 ? QString() : t.mid(virgola));
        } else if (gruppo == QLatin1String(".") && virgola < 0 && t.count('.') == 1) {
            t.replace('.', decimale);
        } else {
            return false;
        }
    }
    double v = 0;
    // Grouping is gone by now: none may be left for the plain reading.
    if (!gruppo.isEmpty() && gruppo != decimale && t.contains(gruppo)) return false;
    if (!win::TestoNumerico(t, &v, locale)) return false;
    if (valore) *valore = v;
    return true;
}

CasellaMascherata::CasellaMascherata(QWidget* parent) : QLineEdit(parent) {}

void CasellaMascherata::ImpostaFormato(const QString& formato) { formato_ = formato; }

bool CasellaMascherata::Numerico(double* valore) const {
    if (!mostrato_.isNull() && text() == mostrato_) {
        if (valore) *valore = esatto_;
        return true;
    }
    return NumeroMascherato(text(), valore);
}

bool CasellaMascherata::Importo(double* valore) const {
    double v = 0;
    if (!Numerico(&v) || !win::ImportoNeiLimiti(v)) return false;
    if (valore) *valore = v;
    return true;
}

void CasellaMascherata::ImpostaValore(double valore) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString t = formato_.isEmpty() ? locale.toString(valore, 'g', 15)
                                         : grid::FormattaNumeroCella(valore, formato_).trimmed();
    setText(t);
    esatto_ = valore;
    mostrato_ = t;
}

void CasellaMascherata::keyPressEvent(QKeyEvent* e) {
    const QString testo = e->text();
    if (FiltroTasti && testo.size() == 1 &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int tasto = testo[0].unicode();
        if (tasto >= 32 || tasto == 8 || tasto == 27) {
            const int passa = FiltroTasti(tasto);
            if (passa == 0) {
                e->accept();
                return;
            }
            if (passa != tasto) {
                insert(QString(QChar(char16_t(passa))));
                e->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(e);
}

void CasellaMascherata::focusOutEvent(QFocusEvent* e) {
    double v = 0;
    if (!formato_.isEmpty() && Numerico(&v)) {
        const QString mostrato = grid::FormattaNumeroCella(v, formato_).trimmed();
        if (mostrato != text()) ImpostaValore(v);
    }
    QLineEdit::focusOutEvent(e);
}
