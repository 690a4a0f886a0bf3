#include "guide/frmZumboMain.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "analyses/frmAnaGrafici.h"
#include "analyses/frmAnaRiepiloghi.h"
#include "guide/frmZumboInsMov.h"
#include "register/Aperture.h"
#include "register/frmMain.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/PosizioneForm.h"
#include "startup/modGenerale.h"

namespace {

using Unica = win::IstanzaUnica<frmZumboMain>;

struct Voce {
    const char* didascalia;
    const char* spiegazione;
};

const Voce kVoci[5] = {
    {"Inserire un movimento",
     "Utilizza la procedura guidata per inserire una nuova voce di spesa, di incasso, oppure un "
     "trasferimento di denaro tra differenti risorse (giroconto)."},
    {"Disponibilità finanziarie",
     "Visualizza l'attuale saldo complessivo di tutte le risorse (banca, cassa, etc.) impostate "
     "nell'archivio."},
    {"Analisi tramite grafici",
     "Mostra grafici a torta oppure a barre dei movimenti avvenuti in un determinato periodo di "
     "tempo."},
    {"Analisi tramite riepiloghi",
     "Visualizza una tabella riassuntiva dei movimenti associati a determinate voci di spesa o "
     "di entrata."},
    {"Passare all'utilizzo normale", "Esci dalla modalità ZUMBO per tornare al programma completo."},
};

}  // namespace

QString frmZumboMain::Spiegazione(int i) { return QString::fromUtf8(kVoci[i].spiegazione); }

frmZumboMain::frmZumboMain() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("frmZumboMain"));
    setWindowTitle(QStringLiteral(" Zumbo"));
    setProperty("HelpContextID", 77);
    AttivaAiutoF1(this);

    Label1 = new QLabel(QStringLiteral("ZUMBO è la guida che ti aiuta e ti assiste nell'utilizzo "
                                       "delle principali funzioni di Vobra Fintello. Scegli ora "
                                       "da dove iniziare!"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont grande = Label1->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.25);
    grande.setBold(true);
    Label1->setFont(grande);

    auto* pulsanti = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("cmd(%1)").arg(i));
        b->setText(QString::fromUtf8(kVoci[i].didascalia));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(48, 48));
        const QIcon immagine = IconaProgramma(QStringLiteral("Zumbo_%1.png").arg(i));
        if (!immagine.isNull()) b->setIcon(immagine);
        b->setAutoRaise(false);
        b->installEventFilter(this);
        connect(b, &QToolButton::clicked, this, [this, i] { cmd_Click(i); });
        cmd[i] = b;
        // Four in two rows, the way back alone under them.
        if (i < 4)
            pulsanti->addWidget(b, i / 2, i % 2);
        else
            pulsanti->addWidget(b, 2, 0, 1, 2, Qt::AlignHCenter);
    }
    // The five of one size, as large as the designed one or as the longest
    // caption under its picture asks in the desktop's font.
    QSize misura(170, 100);
    for (QToolButton* b : cmd) misura = misura.expandedTo(b->sizeHint());
    for (QToolButton* b : cmd) b->setFixedSize(misura);
    // Each analysis button only while its window is there.
    cmd[1]->setEnabled(aperture::frmAnaDisp.Disponibile());
    cmd[2]->setEnabled(aperture::frmAnaGrafici.Disponibile());
    cmd[3]->setEnabled(aperture::frmAnaRiepiloghi.Disponibile());

    lbl = new QLabel(this);
    lbl->setObjectName(QStringLiteral("lbl"));
    lbl->setWordWrap(true);
    lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl->setMinimumHeight(lbl->fontMetrics().lineSpacing() * 3 + 8);
    lbl->setFrameShape(QFrame::StyledPanel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addSpacing(8);
    layout->addLayout(pulsanti);
    layout->addWidget(lbl);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Label1->setFixedWidth(std::max(360, 2 * misura.width() + pulsanti->spacing()));
}

void frmZumboMain::Mostra() {
    frmZumboMain& f = Unica::Istanza();
    const bool primaVolta = !f.isVisible();
    if (primaVolta) CentraForm(&f);
    f.show();
    f.raise();
    f.activateWindow();
    if (!primaVolta) return;
    // The first button has the keyboard and shows it, as after a Tab: Enter
    // opens it. The style frames the focus after keys only.
    f.setAttribute(Qt::WA_KeyboardFocusChange);
    f.cmd[0]->setFocus(Qt::OtherFocusReason);
}

frmZumboMain* frmZumboMain::Attuale() { return Unica::Caricata() ? &Unica::Istanza() : nullptr; }

void frmZumboMain::cmd_Click(int i) {
    // The window a button opens is modal: when it closes, the keyboard is
    // back on that button, framed as after a Tab, for Enter to open it again
    // or Tab to go on.
    const QPointer<QToolButton> pulsante(cmd[i]);
    pulsante->setFocus(Qt::OtherFocusReason);
    try {
        switch (i) {
        case 0:
            frmZumboInsMov::Mostra(this);
            break;
        case 1:
            if (aperture::frmAnaDisp.Disponibile()) MostraModale(aperture::frmAnaDisp(), this);
            break;
        case 2:
            if (aperture::frmAnaGrafici.Disponibile()) frmAnaGrafici::Istanza().Zumbo(this);
            break;
        case 3:
            if (aperture::frmAnaRiepiloghi.Disponibile()) frmAnaRiepiloghi::Zumbo();
            break;
        case 4:
            close();
            break;
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmZumboMain!cmd_Click"));
    }
    if (!pulsante || !isVisible()) return;
    // As the modal window goes, the window manager may hand the keyboard to
    // another window or to none: the menu takes it back.
    if (!isActiveWindow()) activateWindow();
    setAttribute(Qt::WA_KeyboardFocusChange);  // the style frames the focus after keys only
    pulsante->setFocus(Qt::OtherFocusReason);
}

bool frmZumboMain::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        for (int i = 0; i < 5; ++i) {
            if (o != cmd[i]) continue;
            if (e->type() == QEvent::Enter) {
                lbl->setText(Spiegazione(i));
                ultimo_ = i;
            } else if (i == ultimo_) {
                // A leave arriving after the next button's enter changes nothing.
                lbl->clear();
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmZumboMain::closeEvent(QCloseEvent* e) {
    e->accept();
    Unica::Dimentica(this);
    deleteLater();
    // The way back from the guided mode: the register with what was entered.
    try {
        frmMain& m = frmMain::Istanza();
        m.show();
        m.FiltraLettura();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmZumboMain!Form_Unload"));
    }
}
