/*
 * Shows a frameless picture window with the version text over its lower right corner, closed by a
 * mouse press. The constructor creates the labels, and Form_Load gives them picture, size and
 * place. Presses on the labels are passed by the event filter to mousePressEvent, which does the
 * closing.
 */
#include "startup/frmAbout.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "startup/CaricaImmagine.h"
#include "startup/PosizioneForm.h"
#include "startup/modGenerale.h"

namespace {

using Unica = win::IstanzaUnica<frmAbout>;

}  // namespace

frmAbout& frmAbout::Istanza() { return Unica::IstanzaCaricata(); }

bool frmAbout::Caricata() { return Unica::Caricata(); }

void frmAbout::Scarica() { Unica::Scarica(win::Eliminazione::Differita); }

frmAbout::frmAbout() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(TitoloProgramma);
    setAttribute(Qt::WA_DeleteOnClose);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(0, 0);
    // Created after Picture1, so it is stacked above the picture.
    panVersione = new QLabel(this);
    panVersione->setObjectName(QStringLiteral("panVersione"));
    panVersione->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Picture1->installEventFilter(this);
    panVersione->installEventFilter(this);
}

void frmAbout::Form_Load() {
    // The window is the picture; without it, an empty window of the
    // delivered picture's size carries the version, so that the about box
    // can still be seen and clicked away.
    if (CaricaImmagine(Picture1, QStringLiteral("about.jpg"))) {
        Picture1->adjustSize();
    } else {
        Picture1->resize(480, 300);
        panVersione->setStyleSheet(QString());
    }
    // The size is fixed before the version text is placed, since its position is counted back from
    // width() and height(): at 480 x 300, a label of 120 x 16 goes to 348, 276.
    setFixedSize(Picture1->size());
    panVersione->setText(QStringLiteral("Versione ") + QStringLiteral("5.0") +
                         QStringLiteral(" Revisione ") + QStringLiteral("18"));
    panVersione->adjustSize();
    panVersione->move(width() - panVersione->width() - 12, height() - panVersione->height() - 8);
    CentraForm(this);
}

void frmAbout::mousePressEvent(QMouseEvent* e) {
    e->accept();
    // Let go of before close(), because WA_DeleteOnClose then deletes the window and a kept
    // pointer would dangle.
    Unica::Dimentica(this);
    close();
}

bool frmAbout::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        mousePressEvent(static_cast<QMouseEvent*>(e));
        return true;
    }
    return QDialog::eventFilter(o, e);
}
