/*
 * Builds and runs a modal dialog that sets the register grid's zoom and the window placement
 * option. Mostra creates it on the stack, Form_Load fills it from the grid and the configuration,
 * and exec then waits for one of the two buttons. Confirming checks the text, stores the option in
 * both the archive and memory, and applies the zoom straight to the main window's grid. Cancelling
 * writes nothing.
 */
#include "register/frmVarScala.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

// A QPointer does not own the dialog and becomes null when the dialog is destroyed, so Istanza
// cannot return a dead window even if Mostra is left by an exception.
QPointer<frmVarScala>& istanza() {
    static QPointer<frmVarScala> f;
    return f;
}

// A number in the user's locale, as the box is checked.
bool Numerico(const QString& testo, double& valore) {
    bool ok = false;
    valore = QLocale().toDouble(testo.trimmed(), &ok);
    return ok && std::isfinite(valore);  // "nan" would pass both bounds
}

}  // namespace

void frmVarScala::Mostra(QWidget* proprietario) {
    frmVarScala f(proprietario);
    // Set before Form_Load and exec, so that Istanza already finds the window while it loads and
    // runs.
    istanza() = &f;
    f.Form_Load();
    f.exec();
    istanza() = nullptr;
}

frmVarScala* frmVarScala::Istanza() { return istanza(); }

frmVarScala::frmVarScala(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName(QStringLiteral("frmVarScala"));
    setWindowTitle(QStringLiteral("Scala di visualizzazione movimenti"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new QLabel(
        QStringLiteral("Indicare le proporzioni di visualizzazione della griglia dei movimenti "
                       "nella finestra principale (scala da 25% a 400%):"),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto* casella = new CasellaMascherata(this);
    casella->FiltroTasti = FiltroNumeri;
    txtScala = casella;
    txtScala->setObjectName(QStringLiteral("txtScala"));
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // This moves the spin box from its default 0 to 25. The signal is connected further down, so
    // the text box is not touched yet.
    UpDown1->setRange(25, 400);
    UpDown1->setSingleStep(1);
    UpDown1->setFixedWidth(18);
    chkAvvio = new QCheckBox(QStringLiteral("Mantenere dimensionamento all'avvio"), this);
    chkAvvio->setObjectName(QStringLiteral("chkAvvio"));
    cmdConferma = new QPushButton(QStringLiteral("Conferma"), this);
    cmdConferma->setObjectName(QStringLiteral("cmdConferma"));
    cmdConferma->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));

    auto* scala = new QHBoxLayout;
    scala->setSpacing(0);
    scala->addWidget(txtScala);
    scala->addWidget(UpDown1);
    scala->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdConferma);
    pulsanti->addWidget(cmdAnnulla);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Label1);
    colonna->addLayout(scala);
    colonna->addWidget(chkAvvio);
    colonna->addLayout(pulsanti);
    setFixedWidth(360);

    // The spin control and the box show the same number.
    connect(UpDown1, &QSpinBox::valueChanged, txtScala,
            [this](int v) { txtScala->setText(QString::number(v)); });
    connect(cmdConferma, &QPushButton::clicked, this, [this] { cmdConferma_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
}

void frmVarScala::Form_Load() {
    const int zoom = frmMain::Istanza().grd->ZoomFoglio();
    UpDown1->setValue(zoom);
    // Needed even though the spin box signal fills the text. With a zoom of 25 the value does not
    // change and no signal comes, and a zoom outside 25 to 400 would be shown clamped.
    txtScala->setText(QString::number(zoom));
    short stato = 0;
    // If the setting cannot be read the box stays unchecked; any non-zero number checks it.
    if (ConfReadNum(QStringLiteral("WINREPOS"), stato)) chkAvvio->setChecked(stato != 0);
}

void frmVarScala::cmdConferma_Click() {
    try {
        double valore = 0;
        // A refused value returns before anything is written, and the dialog stays open for
        // another try. The bounds test that follows accepts 25 and 400 themselves.
        if (!Numerico(txtScala->text(), valore)) {
            RifiutaValore(QStringLiteral("Inserire un valore numerico"), txtScala);
            return;
        }
        if (valore < 25 || valore > 400) {
            RifiutaValore(QStringLiteral("Inserire un valore compreso tra 25 e 400"), txtScala);
            return;
        }
        const int stato = chkAvvio->isChecked() ? 1 : 0;
        ConfWrite(QStringLiteral("WINREPOS"), QString(), stato);
        // The flag in memory is updated along with the stored row, so the choice counts at once
        // and not just after the next reading of the configuration.
        DatiArchivio().bWinRepos = stato != 0;
        frmMain::Istanza().grd->ZoomFoglio(int(ValoreIniziale(txtScala->text())));
        // Closing comes last: if saving or zooming throws, the error is reported and the dialog
        // stays open.
        accept();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmVarScala!cmdConferma_Click"));
    }
}

void frmVarScala::cmdAnnulla_Click() { reject(); }
