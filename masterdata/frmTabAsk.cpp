/*
 * Asks for one line of text in a modal dialog and hands the answer back as a string. Mostra builds
 * the dialog on the stack, seeds risultato_ with the close box's answer and runs it; the button
 * handlers overwrite risultato_ before closing, and Mostra returns whatever it holds.
 * ChiediFinoASalvato repeats Mostra around a save function.
 */
#include "masterdata/frmTabAsk.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "startup/PosizioneForm.h"
#include "startup/modGenerale.h"

frmTabAsk::frmTabAsk(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTabAsk"));
    setWindowTitle(QStringLiteral("Descrizione"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    txt_sCod = new QLineEdit(this);
    txt_sCod->setObjectName(QStringLiteral("txt_sCod"));
    txt_sCod->setMinimumWidth(240);
    cmdConferma = new QPushButton(QStringLiteral("Con&ferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    cmdConferma->setToolTip(QStringLiteral("Salva le modifiche apportate alla voce corrente"));
    cmdConferma->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setToolTip(QStringLiteral("Annulla le modifiche fatte alla voce corrente"));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdConferma);
    pulsanti->addWidget(cmdAnnulla);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(txt_sCod);
    tutto->addLayout(pulsanti);
    tutto->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdConferma, &QPushButton::clicked, this, [this] { cmdConferma_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
}

QString frmTabAsk::Mostra(const QString& testo, int lunghezzaMax, QWidget* ctl, int dx, int dy,
                          const std::optional<QString>& chiusura) {
    frmTabAsk f(ctl ? ctl->window() : nullptr);
    f.txt_sCod->setText(testo);
    f.risultato_ = chiusura.value_or(testo);
    f.adjustSize();
    qint32 x = 0, y = 0;
    PosizioneAssoluta(ctl, x, y);
    // dy counts upwards: a caller passing -200 gets the prompt 200 twips below the control's top.
    f.move(PixelDaTwipsX(x + dx), PixelDaTwipsY(y - dy));
    TieniFormInSchermo(&f);
    // A starting text over the limit is cut in the field, but risultato_ already holds it whole,
    // so the close box gives back the uncut text.
    f.txt_sCod->setMaxLength(lunghezzaMax);
    f.exec();
    return f.risultato_;
}

QString frmTabAsk::ChiediFinoASalvato(const QString& testo, int lunghezzaMax, QWidget* ctl,
                                      int dx, int dy,
                                      const std::function<bool(const QString&)>& salva) {
    // testo goes along as chiusura: if "Gas" is retyped as "Luce" and refused, the next prompt
    // shows "Luce", yet its close box still gives "Gas".
    return ChiediFinoAPreso(
        testo, [&](const QString& t) { return Mostra(t, lunghezzaMax, ctl, dx, dy, testo); },
        salva);
}

void frmTabAsk::cmdConferma_Click() {
    risultato_ = txt_sCod->text().trimmed();
    close();
}

void frmTabAsk::cmdAnnulla_Click() {
    risultato_.clear();
    close();
}

// QDialog's own closeEvent calls reject(), which here clears the result. The override below just
// accepts the event; without it the close() in cmdConferma_Click would end up here and lose the
// text typed.
void frmTabAsk::reject() { cmdAnnulla_Click(); }

// The close box leaves the result as it started.
void frmTabAsk::closeEvent(QCloseEvent* e) { e->accept(); }
