#include "platform/win/CasellaMascherata.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "platform/grid/FormatoNumero.h"
#include "platform/win/Numeri.h"

namespace {

// The text as NumeroMascherato reads it: trimmed, its grouping taken out and
// a "." that can only be the decimal point written as the locale's
// separator; a null text when it cannot be read one way only. Group
// separators stand every three digits of the whole part after a first group
// of one to three digits that does not start with 0 ("0.125" groups
// nothing). A lone one before exactly three digits ("1.234", "10.250") reads
// two ways, thousands or the decimal point typed: it groups only where the
// caller knows it does (gruppiPropri: the box's own display, a box of whole
// numbers), and the text is otherwise no number.
QString SenzaGruppi(const QString& testo, const QLocale& locale, bool gruppiPropri) {
    QString t = testo.trimmed();
    const QString decimale = locale.decimalPoint();
    const QString gruppo = locale.groupSeparator();
    if (gruppo.isEmpty() || gruppo == decimale || !t.contains(gruppo)) return t;
    const qsizetype virgola = t.indexOf(decimale);
    const QString intero = virgola < 0 ? t : t.left(virgola);
    const QRegularExpression raggruppato(QStringLiteral("^[+-]?\\s*[1-9]\\d{0,2}(%1\\d{3})+$")
                                             .arg(QRegularExpression::escape(gruppo)));
    const bool gruppi = raggruppato.match(intero).hasMatch();
    if (gruppi && (gruppiPropri || virgola >= 0 || intero.count(gruppo) > 1)) {
        t = QString(intero).remove(gruppo) + (virgola < 0 ? QString() : t.mid(virgola));
    } else if (!gruppi && gruppo == QLatin1String(".") && virgola < 0 && t.count('.') == 1) {
        t.replace('.', decimale);
    } else {
        return QString();
    }
    // Grouping is gone by now: none may be left for the plain reading.
    return t.contains(gruppo) ? QString() : t;
}

}  // namespace

bool NumeroMascherato(const QString& testo, double* valore, const QLocale& locale) {
    const QString t = SenzaGruppi(testo, locale, false);
    double v = 0;
    if (t.isNull() || !win::TestoNumerico(t, &v, locale)) return false;
    if (valore) *valore = v;
    return true;
}

int DecimaliScritti(const QString& testo, const QLocale& locale) {
    const QString t = SenzaGruppi(testo, locale, false);
    if (t.isNull() || !win::TestoNumerico(t, nullptr, locale)) return -1;
    const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? t : t.left(e);
    const qsizetype virgola = mantissa.indexOf(locale.decimalPoint());
    qint64 decimali = 0;
    if (virgola >= 0)
        for (QChar c : mantissa.mid(virgola + 1)) decimali += c.isDigit() ? 1 : 0;
    if (e >= 0) {
        bool ok = false;
        const qint64 esponente = t.mid(e + 1).toLongLong(&ok);
        // An exponent beyond 64 bits left a number only by going below every
        // decimal ("1e-99999999999999999999" reads as 0).
        decimali = ok ? decimali - esponente : std::numeric_limits<int>::max();
    }
    return int(std::clamp<qint64>(decimali, 0, std::numeric_limits<int>::max()));
}

CasellaMascherata::CasellaMascherata(QWidget* parent) : QLineEdit(parent) {}

void CasellaMascherata::ImpostaFormato(const QString& formato) { formato_ = formato; }

bool CasellaMascherata::Numerico(double* valore) const {
    if (!mostrato_.isNull() && text() == mostrato_) {
        if (valore) *valore = esatto_;
        return true;
    }
    return NumeroMascherato(TestoLetto(), valore);
}

bool CasellaMascherata::GruppiPropri() const {
    const QLocale locale;
    const auto digitato = [this](const QString& c) {
        return c.size() == 1 ? FiltroTasti(c[0].unicode()) : -1;
    };
    const bool interi = FiltroTasti && digitato(locale.groupSeparator()) == 0 &&
                        digitato(locale.decimalPoint()) == 0;
    return interi || (!estranei_ && !mostrato_.isNull());
}

QString CasellaMascherata::TestoLetto() const {
    if (!GruppiPropri()) return text();
    const QString t = SenzaGruppi(text(), QLocale(), true);
    return t.isNull() ? text() : t;
}

bool CasellaMascherata::Digitato() const { return mostrato_.isNull() || text() != mostrato_; }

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
    estranei_ = false;
}

bool FiltraTastoCasella(QLineEdit* casella, QKeyEvent* e, const std::function<int(int)>& filtro) {
    const QString testo = e->text();
    if (!filtro || testo.size() != 1) return false;
    const int tasto = testo[0].unicode();
    const auto modificatori = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (modificatori == Qt::ControlModifier) return false;
    if (modificatori == Qt::AltModifier) {
        if (tasto < 32 || tasto == 127) return false;
        e->ignore();
        return true;
    }
    if (tasto < 32 && tasto != 8 && tasto != 27) return false;
    const int passa = filtro(tasto);
    if (passa == tasto) return false;
    if (passa != 0) casella->insert(QString(QChar(char16_t(passa))));
    e->accept();
    return true;
}

void CasellaMascherata::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) estranei_ = true;
    if (FiltraTastoCasella(this, e, FiltroTasti)) return;
    if (e->text().contains(QLocale().groupSeparator())) estranei_ = true;
    QLineEdit::keyPressEvent(e);
}

void CasellaMascherata::contextMenuEvent(QContextMenuEvent* e) {
    QMenu* menu = createStandardContextMenu();
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's actions have no names to tell the paste by: whichever of
    // them changes the text while it is open (paste, undo, cut) counts as a
    // text from elsewhere.
    connect(this, &QLineEdit::textChanged, menu, [this] { estranei_ = true; });
    menu->popup(e->globalPos());
}

void CasellaMascherata::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) estranei_ = true;
    QLineEdit::mouseReleaseEvent(e);
}

void CasellaMascherata::dropEvent(QDropEvent* e) {
    estranei_ = true;
    QLineEdit::dropEvent(e);
}

void CasellaMascherata::focusOutEvent(QFocusEvent* e) {
    double v = 0;
    if (!formato_.isEmpty() && Numerico(&v)) {
        const QString mostrato = grid::FormattaNumeroCella(v, formato_).trimmed();
        // The display never rounds away a digit typed: "1,000" stays as it is
        // where the format shows two decimals, for the window's check to see.
        const QString proprio = SenzaGruppi(mostrato, QLocale(), true);
        if (mostrato != text() && DecimaliScritti(proprio) >= DecimaliScritti(TestoLetto()))
            ImpostaValore(v);
    }
    QLineEdit::focusOutEvent(e);
}
