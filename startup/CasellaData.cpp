/*
 * Implements a text box that normalises its date as the focus moves and can follow the current
 * day. The focus events drive both Controlla and the confirm button's default state. Following the
 * day rests on oggi_, the text last written as today's: ScriviOggi records it, ImpostaData clears
 * it, and a change of day rewrites the box only while its text still equals it.
 */
#include "startup/CasellaData.h"

#include <QFocusEvent>
#include <QPushButton>

#include "startup/AnniRegistro.h"
#include "startup/ControllaData.h"
#include "startup/GiornoCorrente.h"
#include "startup/frmCalendario.h"
#include "startup/modUtil.h"

CasellaData::CasellaData(QPushButton* conferma, QWidget* parent)
    : QLineEdit(parent), conferma_(conferma) {}

QVariant CasellaData::Data() const { return DataDaTesto(text()); }

void CasellaData::ImpostaData(const QDate& data) {
    setText(data.isValid() ? data.toString(QStringLiteral("dd-MM-yyyy")) : QString());
    oggi_.clear();
}

void CasellaData::ImpostaOggi(const QString& formato) {
    formatoOggi_ = formato;
    GiornoCorrente& giorno = GiornoCorrente::Istanza();
    ScriviOggi(giorno.Controlla());
    // A second call only changes the format and the text; without this flag it would add another
    // connection.
    if (segueGiorno_) return;
    segueGiorno_ = true;
    connect(&giorno, &GiornoCorrente::Cambiato, this, [this](const QDate&, const QDate& oggi) {
        if (!oggi_.isNull() && text() == oggi_) ScriviOggi(oggi);
    });
}

void CasellaData::ScriviOggi(const QDate& oggi) {
    setText(oggi.toString(formatoOggi_));
    // Read back from the box because a maximum length may have shortened the text, and the later
    // comparison is with what the box holds.
    oggi_ = text();
}

QString CasellaData::RifiutoDataMovimento() const {
    const QVariant data = Data();
    if (data.isNull()) return QStringLiteral("Data non valida!");
    if (!DataNegliAnni(data.toDate()))
        return QStringLiteral("La data deve essere compresa tra ") + TestoAnniRegistro() +
               QLatin1Char('!');
    return QString();
}

void CasellaData::focusInEvent(QFocusEvent* e) {
    // Coming back from another window (a message, the calendar, a menu) is
    // no entering of the box.
    const bool daFuori =
        e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    if (ControllaEntrando && !daFuori) Controlla();
    // The QPointer is null once the button has been destroyed, so the box may outlive it.
    if (conferma_) conferma_->setDefault(false);
    QLineEdit::focusInEvent(e);
}

void CasellaData::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Another window taking the focus (a message, the calendar, a menu) is
    // no leaving of the box.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    // This must come before Controlla: a text that is no date makes ControllaData call setFocus,
    // whose focusInEvent takes the default away again. In the reverse order the button would be
    // the default while the box has the focus.
    if (conferma_) conferma_->setDefault(true);
    if (!ControllaEntrando) Controlla();
}

void CasellaData::Controlla() {
    ControllaData(this);
    if (RiscriviData) {
        const QVariant d = Data();
        if (d.isValid()) ImpostaData(d.toDate());
    }
}

void DimensionaData(QLineEdit* casella) {
    casella->setMaxLength(10);
    // The sample has eleven characters, one more than the box accepts, so a full date fits.
    casella->setFixedWidth(casella->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) +
                           12);
}

QPushButton* PulsanteCalendario(CasellaData* casella, QWidget* genitore) {
    auto* p = new QPushButton(QStringLiteral("..."), genitore);
    p->setObjectName(QStringLiteral("Command3D1"));
    p->setToolTip(QStringLiteral("Calendario"));
    p->setFixedWidth(p->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    // With the box as context object the connection ends when the box is destroyed, so the lambda
    // never uses a dangling pointer.
    QObject::connect(p, &QPushButton::clicked, casella, [casella] { ApriCalendario(casella); });
    return p;
}
