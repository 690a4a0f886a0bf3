/*
 * Shows a small white dialog that invites the user to recommend the program to friends by e-mail.
 * The constructor creates the controls without their words; Imposta_Lingua fills them in and also
 * composes Testo_Mail, the body of the message. A click on the link or on the envelope passes that
 * body to Invia_Mail_Semplice and closes the dialog, so the language must be set before the first
 * click or the message has no text.
 */
#include "calculator/FCalcolatriceEMail.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "calculator/Disposizione.h"
#include "calculator/FCalcolatrice.h"
#include "calculator/HighlightLabel.h"
#include "calculator/Immagine.h"
#include "calculator/Mail.h"
#include "calculator/Servizi.h"
#include "platform/win/Contrasto.h"

namespace {
constexpr int LARGHEZZA_EMAIL = 376, ALTEZZA_EMAIL = 161;
const QColor BLU_SCURO(0, 0, 128);

// Changes one role in a copy of the widget's palette and sets it back, so the other colours stay
// as they were.
void Colore_Testo(QWidget* w, QPalette::ColorRole ruolo, const QColor& colore) {
    QPalette colori = w->palette();
    colori.setColor(ruolo, colore);
    w->setPalette(colori);
}
}  // namespace

TfrmCalcolatriceEmail::TfrmCalcolatriceEmail(TfrmCalcolatrice* finestra)
    : TDialogo_Calcolatrice(finestra, "frmCalcolatriceEmail") {
    setFixedSize(Px(this, LARGHEZZA_EMAIL), Px(this, ALTEZZA_EMAIL));
    setAutoFillBackground(true);
    // A white dialog of its own: its texts (the close button's) dark on it.
    Colore_Testo(this, QPalette::Window, Qt::white);
    // WindowText serves the labels and ButtonText the button. A dark desktop scheme brings light
    // colours for both, which would vanish on white.
    for (auto ruolo : {QPalette::WindowText, QPalette::ButtonText})
        Colore_Testo(this, ruolo, win::TestoSu(palette().color(ruolo), Qt::white));

    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setAlignment(Qt::AlignCenter);
    imgSplash->setPixmap(QPixmap(QStringLiteral(":/zoqcalc/LOGO")));
    Metti(imgSplash, 0, 6, 145, 101);

    lblTitolo = new QLabel(this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    QFont grassetto = font();
    grassetto.setBold(true);
    lblTitolo->setFont(grassetto);
    Colore_Testo(lblTitolo, QPalette::WindowText, BLU_SCURO);
    // Only the position is set; the size follows the text and is fitted in Imposta_Lingua.
    lblTitolo->move(Px(this, 152), Px(this, 6));

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    // The memo serves as plain wrapped text: no typing, frame, focus or scroll bars. With no bars
    // to reveal hidden lines, a longer text needs a taller box.
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
    Memo->setFocusPolicy(Qt::NoFocus);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Removes the document's own margin, so that the text starts at the box's corner and wraps at
    // its full width.
    Memo->document()->setDocumentMargin(0);
    Colore_Testo(Memo, QPalette::Text, BLU_SCURO);
    Colore_Testo(Memo, QPalette::Base, Qt::white);
    // Down to the link rather than 79 high: the Italian lines wrap into seven,
    // and the last, "sotto!", would be cut off.
    Metti(Memo, 153, 23, 220, 94);

    QFont collegamento = Carattere_Pixel(this, 16, true);
    collegamento.setUnderline(true);
    hglInviaEMail = Nuovo_Collegamento(this, "hglInviaEMail", collegamento, Qt::blue,
                                       Qt::AlignLeft | Qt::AlignVCenter);
    hglInviaEMail->move(Px(this, 173), Px(this, 117));
    connect(hglInviaEMail, &THighlightLabel::Clic, this, &TfrmCalcolatriceEmail::hglInviaEMailClick);

    imgChiuso = new TImmagine(this);
    imgChiuso->setObjectName(QStringLiteral("imgChiuso"));
    imgChiuso->setPixmap(QPixmap(QStringLiteral(":/zoqcalc/MAIL_CHIUSO")));
    // The envelope is stretched or shrunk to its 18 by 18 box, while the logo above keeps its own
    // size and is centred.
    imgChiuso->setScaledContents(true);
    Metti(imgChiuso, 152, 118, 18, 18);
    connect(imgChiuso, &TImmagine::Clic, this, &TfrmCalcolatriceEmail::hglInviaEMailClick);

    // Takes the focus, so that no control shows a focus mark.
    pnlFocus = new QWidget(this);
    pnlFocus->setObjectName(QStringLiteral("pnlFocus"));
    pnlFocus->setFocusPolicy(Qt::StrongFocus);
    Metti(pnlFocus, 3, 126, 105, 26);

    btnChiudi = Pulsante("btnChiudi");
    Metti(btnChiudi, 317, 137, 57, 22);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

// Without this Qt could give the focus to the close button, which would then show its mark. The
// panel has no content, so nothing is seen on it.
void TfrmCalcolatriceEmail::FormShow() { pnlFocus->setFocus(); }

// Serves both the link and the envelope. The subject comes from the configuration and the body
// from the last Imposta_Lingua; the dialog then closes without reading any outcome of the sending.
void TfrmCalcolatriceEmail::hglInviaEMailClick() {
    Invia_Mail_Semplice(QString(), QString(), principale->Config.OGGETTO_EMAIL, Testo_Mail,
                        QString(), true);
    close();
}

// Sets the dialog's words and the message body together, so that both are in the same language. An
// unknown language returns false and leaves all as it was; index 0 is Italian, any other known one
// gets English.
bool TfrmCalcolatriceEmail::Imposta_Lingua() {
    const int lingua = Indice_Lingua(principale->Impostazioni().Lingua_attuale);
    if (lingua < 0) return false;
    // Line end for the message body only; the memo's texts use a plain \n.
    const QString a_capo = QStringLiteral("\r\n");
    if (lingua == 0) {
        lblTitolo->setText(QStringLiteral("Ti piace questo programma?"));
        btnChiudi->setText(QStringLiteral("Chiudi"));
        Memo->setPlainText(QStringLiteral(
            "E' gratuito: perchè non lo consigli anche ai tuoi amici?\n\nPer inviare un messaggio "
            "con l'indirizzo del sito\ndal quale scaricarlo ed installarlo, clicca qui\nsotto!"));
        hglInviaEMail->setText(QStringLiteral("Invia e-mail"));
        // Assigned afresh and not appended to, so a second change of language does not pile one
        // message on another.
        Testo_Mail = QStringLiteral(
                         "Ciao! Ti puo interessare? Ho trovato questo piccolo programma che "
                         "sostituisce") +
                     a_capo +
                     QStringLiteral("la calcolatrice da tavolo ed è veramente pratico da usare.") +
                     a_capo +
                     QStringLiteral("E' gratuito e lo  installi in un attimo scaricandolo "
                                    "direttamente da ") +
                     a_capo;
    } else {
        lblTitolo->setText(QStringLiteral("Do you like this program?"));
        btnChiudi->setText(QStringLiteral("Close"));
        Memo->setPlainText(QStringLiteral(
            "Do you like this program ? It's for free: why don't you recommend it to your "
            "friends?\n\nTo send a message with the Internet address of the download Web "
            "site\nJust click below!"));
        hglInviaEMail->setText(QStringLiteral("Send the e-mail"));
        Testo_Mail =
            QStringLiteral(
                "Hi! Look what I have found ! This small utility can be very useful for you.") +
            a_capo + QStringLiteral("It is a software replacing the old, bulky, desk calculator") +
            a_capo + QStringLiteral("It's for free and you can download it from ") + a_capo;
    }
    // Both versions end with a line break, which puts the link on a line of its own. It has to be
    // added after the branches, since each of them replaces the whole text.
    Testo_Mail += principale->Config.LINK_E_MAIL;
    // Title and link differ in length between the languages and were given no size; the memo keeps
    // its fixed box.
    lblTitolo->adjustSize();
    hglInviaEMail->adjustSize();
    return true;
}
