/*
 * Shows the current month's and year's totals in a small tool window. Form_Load restores place and
 * stacking from the settings file, and Form_Unload writes them back. The figures are read from the
 * shared current totals: the notifier's two signals lead either to MostraTotali, which fills the
 * labels, or to SvuotaTotali, which blanks them. Hiding and closing are different things here: a
 * hidden panel stays loaded and goes on following the signals, while a real close saves the
 * settings and destroys it.
 */
#include "analyses/frmAnaTotali.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "platform/win/Cartelle.h"
#include "register/AvvisoTotali.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "startup/FileCartelle.h"
#include "startup/Griglie.h"
#include "startup/Guida.h"
#include "startup/PosizioneForm.h"
#include "startup/modGenerale.h"
#include "startup/modIni.h"
#include "startup/modUtil.h"

namespace {

using Unica = win::IstanzaUnica<frmAnaTotali>;

// The read and write calls name only a key; file and section are set beforehand. Call this before
// each group of them, or they go to whatever file and section were set last.
void ImpostazioniApplicazione() {
    IniFile(PercorsoConBarra(win::CartellaProgramma()) + QStringLiteral("zoq.ini"));
    IniSezione(QStringLiteral("Application"));
}

QLabel* Etichetta(QWidget* padre, const char* nome, Qt::Alignment allineamento) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setAlignment(allineamento | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}

}  // namespace

frmAnaTotali& frmAnaTotali::Istanza() {
    // Known before Form_Load, so that what the load reaches finds this window.
    if (!Unica::Caricata()) Unica::Istanza().Form_Load();
    return Unica::Istanza();
}

bool frmAnaTotali::Caricata() { return Unica::Caricata(); }

// Built without a parent, as a tool window. WA_DeleteOnClose acts only on an accepted close, so a
// close that closeEvent ignores leaves the object alive.
frmAnaTotali::frmAnaTotali() : QWidget(nullptr, Qt::Tool) {
    setObjectName(QStringLiteral("frmAnaTotali"));
    setWindowTitle(QStringLiteral("Totali risorsa corrente"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", 63);

    lblMese = Etichetta(this, "lblMese", Qt::AlignRight);
    lblAnno = Etichetta(this, "lblAnno", Qt::AlignRight);
    lblEntrate = Etichetta(this, "lblEntrate", Qt::AlignLeft);
    lblUscite = Etichetta(this, "lblUscite", Qt::AlignLeft);
    lblTotale = Etichetta(this, "lblTotale", Qt::AlignLeft);
    lblEntrateMese = Etichetta(this, "lblEntrateMese", Qt::AlignRight);
    lblUsciteMese = Etichetta(this, "lblUsciteMese", Qt::AlignRight);
    lblTotaleMese = Etichetta(this, "lblTotaleMese", Qt::AlignRight);
    lblEntrateAnno = Etichetta(this, "lblEntrateAnno", Qt::AlignRight);
    lblUsciteAnno = Etichetta(this, "lblUsciteAnno", Qt::AlignRight);
    lblTotaleAnno = Etichetta(this, "lblTotaleAnno", Qt::AlignRight);
    for (QLabel* l : {lblMese, lblAnno, lblTotale, lblTotaleMese, lblTotaleAnno}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    cmdUp = new QToolButton(this);
    cmdUp->setObjectName(QStringLiteral("cmdUp"));
    cmdUp->setToolTip(QStringLiteral("Finestra sempre in primo piano"));
    cmdUp->setArrowType(Qt::UpArrow);
    cmdDn = new QToolButton(this);
    cmdDn->setObjectName(QStringLiteral("cmdDn"));
    cmdDn->setToolTip(QStringLiteral("Finestra normale"));
    cmdDn->setArrowType(Qt::DownArrow);
    // One of the two buttons is always down once Form_Load has checked the first, which is why
    // Form_Unload need look at cmdDn alone.
    auto* gruppo = new QButtonGroup(this);
    gruppo->setExclusive(true);
    for (QToolButton* b : {cmdUp, cmdDn}) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        gruppo->addButton(b);
    }

    auto* griglia = new QGridLayout(this);
    griglia->setContentsMargins(8, 6, 8, 6);
    griglia->addWidget(lblMese, 0, 1);
    griglia->addWidget(lblAnno, 0, 2);
    griglia->addWidget(lblEntrate, 1, 0);
    griglia->addWidget(lblEntrateMese, 1, 1);
    griglia->addWidget(lblEntrateAnno, 1, 2);
    griglia->addWidget(lblUscite, 2, 0);
    griglia->addWidget(lblUsciteMese, 2, 1);
    griglia->addWidget(lblUsciteAnno, 2, 2);
    griglia->addWidget(lblTotale, 3, 0);
    griglia->addWidget(lblTotaleMese, 3, 1);
    griglia->addWidget(lblTotaleAnno, 3, 2);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdUp);
    pulsanti->addWidget(cmdDn);
    griglia->addLayout(pulsanti, 4, 0, 1, 3);
    // The window follows its layout's size hint: it grows when a longer amount needs room, and the
    // user cannot resize it.
    griglia->setSizeConstraint(QLayout::SetFixedSize);

    // Outside the visible area: Esc hides the panel.
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    // Kept out of the tab order, since focus would otherwise vanish onto a button nobody can see.
    cmdEsci->setFocusPolicy(Qt::NoFocus);
    cmdEsci->setGeometry(-200, -200, 80, 24);

    connect(cmdUp, &QToolButton::clicked, this, &frmAnaTotali::cmdUp_Click);
    connect(cmdDn, &QToolButton::clicked, this, &frmAnaTotali::cmdDn_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmAnaTotali::cmdEsci_Click);
    // Qt drops both connections when the panel is destroyed, so no disconnect is needed at unload.
    connect(&AvvisoTotali::Istanza(), &AvvisoTotali::Cambiati, this, &frmAnaTotali::MostraTotali);
    connect(&AvvisoTotali::Istanza(), &AvvisoTotali::NonLetti, this, &frmAnaTotali::SvuotaTotali);
    AttivaAiutoF1(this);
}

void frmAnaTotali::Form_Load() {
    try {
        ImpostazioniApplicazione();
        // Positions are stored in twips, not pixels. With no stored value the panel starts at 0,
        // 0.
        qint32 x = IniLeggiLong(QStringLiteral("PosTot_X"), 0);
        qint32 y = IniLeggiLong(QStringLiteral("PosTot_Y"), 0);
        // Only "1" means an ordinary window; a missing key or any other text keeps the panel on
        // top.
        if (IniLeggiStr(QStringLiteral("PosTot_Z"), QStringLiteral("0")).trimmed() ==
            QLatin1String("1")) {
            // setChecked does not emit clicked, so the handler is called by hand to apply the
            // window flag. The panel is not visible yet, so this does not show it.
            cmdDn->setChecked(true);
            cmdDn_Click();
        } else {
            cmdUp->setChecked(true);
            cmdUp_Click();
        }
        // Beyond the screen: back to its edge; a panel partly off it stays.
        const QRect schermo = QGuiApplication::primaryScreen()
                                  ? QGuiApplication::primaryScreen()->geometry()
                                  : QRect(0, 0, 800, 600);
        // At 15 twips to the pixel a screen 1920 wide is 28800 twips: a stored 30000 goes back to
        // 0, while 28000 is kept. The two axes are judged separately.
        if (x > TwipsDaPixelX(schermo.width())) x = 0;
        if (y > TwipsDaPixelY(schermo.height())) y = 0;
        move(PixelDaTwipsX(x), PixelDaTwipsY(y));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmAnaTotali!Form_Load"));
    }
    // A signal sent before the panel existed was missed, so the notifier's last state is asked for
    // instead. This stands outside the try block: the labels are set even if the settings could
    // not be read.
    if (AvvisoTotali::Istanza().Ultimo() == AvvisoTotali::Stato::NonLetti)
        SvuotaTotali();
    else
        MostraTotali();
}

void frmAnaTotali::MostraPeriodo() {
    lblMese->setText(NomeMese(Mostrato().Mese()) + QLatin1Char(' ') +
                     QString::number(Mostrato().Anno()));
    lblAnno->setText(QStringLiteral("Anno ") + QString::number(Mostrato().Anno()));
}

void frmAnaTotali::MostraTotali() {
    const TTotaliCorrenti& t = TotaliCorrenti();
    MostraPeriodo();
    lblEntrate->setText(QStringLiteral("Entrate ") + t.ValutaCorrente);
    lblUscite->setText(QStringLiteral("Uscite ") + t.ValutaCorrente);
    lblTotale->setText(QStringLiteral("Totale ") + t.ValutaCorrente);
    MostraImportoLabel(lblEntrateMese, t.EntrateMese);
    // Expense is held as a positive figure and shown negative: 1200 in and 300 out appear as 1200,
    // -300 and a total of 900.
    MostraImportoLabel(lblUsciteMese, -t.UsciteMese);
    MostraImportoLabel(lblTotaleMese, t.EntrateMese - t.UsciteMese);
    MostraImportoLabel(lblEntrateAnno, t.EntrateAnno);
    MostraImportoLabel(lblUsciteAnno, -t.UsciteAnno);
    MostraImportoLabel(lblTotaleAnno, t.EntrateAnno - t.UsciteAnno);
}

// Blank rather than zero, so that unread totals are not taken for real ones. The period is still
// brought up to date; the row captions keep their last text.
void frmAnaTotali::SvuotaTotali() {
    MostraPeriodo();
    for (QLabel* l : {lblEntrateMese, lblUsciteMese, lblTotaleMese, lblEntrateAnno, lblUsciteAnno,
                      lblTotaleAnno})
        l->clear();
}

void frmAnaTotali::ImpostaInPrimoPiano(bool sempre) {
    // Must be read before the flag changes, since that change hides the window. A panel that was
    // hidden stays hidden.
    const bool visibile = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, sempre);
    // Changing the flags hides a shown window.
    if (visibile) show();
}

void frmAnaTotali::cmdUp_Click() { ImpostaInPrimoPiano(true); }

void frmAnaTotali::cmdDn_Click() { ImpostaInPrimoPiano(false); }

void frmAnaTotali::cmdEsci_Click() { hide(); }

// Escape together with a modifier is not taken here and goes to the base class like other keys.
void frmAnaTotali::keyPressEvent(QKeyEvent* e) {
    // cmdEsci is the cancel button.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdEsci->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmAnaTotali::closeEvent(QCloseEvent* e) {
    // The user's close box hides the panel; the program's own close (at its
    // end) unloads it.
    if (e->spontaneous()) {
        e->ignore();
        hide();
        return;
    }
    Form_Unload();
    e->accept();
}

void frmAnaTotali::Form_Unload() {
    try {
        ImpostazioniApplicazione();
        // x() and y() include the window frame, as move() does in Form_Load, so the panel does not
        // creep from one session to the next. Pixels become twips here and are turned back there.
        IniScrivi(QStringLiteral("PosTot_X"), QString::number(TwipsDaPixelX(x())));
        IniScrivi(QStringLiteral("PosTot_Y"), QString::number(TwipsDaPixelY(y())));
        IniScrivi(QStringLiteral("PosTot_Z"),
                  cmdDn->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (...) {
        // An error while saving is reported and goes no further, so closeEvent still accepts the
        // close.
        GestioneErrore(QStringLiteral("frmAnaTotali!Form_Unload"));
    }
}
