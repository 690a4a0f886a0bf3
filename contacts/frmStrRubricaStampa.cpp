/*
 * Builds the print dialog and turns its choices into a printed address book. The constructor
 * creates the controls and a hidden grid, wires the buttons and loads the payee list last. The
 * print button leads to StampaRubrica, which reads the chosen layout and filters, has the grid
 * filled and hands it to the preview. The dialog stays open after a print or an empty result, so
 * the choices can be changed and tried again.
 */
#include "contacts/frmStrRubricaStampa.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "contacts/StampaRubrica.h"
#include "platform/grid/F1Book.h"
#include "platform/win/Clessidra.h"
#include "startup/Controlli.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/frmStampaGrid.h"
#include "startup/modGenerale.h"

namespace {

// A text box for one end of the name range. The object name is set so that the control can be
// looked up, and input stops at 100 characters.
QLineEdit* Casella(QWidget* genitore, const char* nome) {
    auto* c = new QLineEdit(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(100);
    return c;
}

}  // namespace

frmStrRubricaStampa::frmStrRubricaStampa(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStrRubricaStampa"));
    setWindowTitle(QStringLiteral("Stampa rubrica"));
    // CustomizeWindowHint switches off the default title bar hints, so the title and the close
    // button must be listed to remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 79);

    auto* tipo = new QGroupBox(QStringLiteral("  Ti&po stampa "), this);
    tipo->setObjectName(QStringLiteral("fraTipo"));
    optRubComp = Opzione(tipo, "optRubComp", QStringLiteral("Rubrica completa  "));
    optRubRid = Opzione(tipo, "optRubRid", QStringLiteral("Rubrica ridotta  "));
    optMiniRub = Opzione(tipo, "optMiniRub", QStringLiteral("Minirubrica telefonica  "));
    // The three buttons share one parent, which makes them exclusive: checking one here guarantees
    // that a layout is selected from the start.
    optRubComp->setChecked(true);
    auto* lTipo = new QVBoxLayout(tipo);
    for (QRadioButton* o : {optRubComp, optRubRid, optMiniRub}) lTipo->addWidget(o);
    lTipo->addStretch();

    auto* filtro = new QGroupBox(QStringLiteral("  &Filtro stampa  "), this);
    filtro->setObjectName(QStringLiteral("fraFiltro"));
    cboSoggetto = new QComboBox(filtro);
    cboSoggetto->setObjectName(QStringLiteral("cboSoggetto"));
    cboSoggetto->setMinimumWidth(200);
    txtDa = Casella(filtro, "txtDa");
    txtA = Casella(filtro, "txtA");
    auto* lFiltro = new QFormLayout(filtro);
    lFiltro->addRow(QStringLiteral("Stampa per"), cboSoggetto);
    lFiltro->addRow(QStringLiteral("Dalla denom."), txtDa);
    lFiltro->addRow(QStringLiteral("alla denom."), txtA);

    cmdStampe = PulsantePredefinito(this, "cmdStampe", QStringLiteral("&Stampa  "));
    cmdStampe->setToolTip(QStringLiteral("Stampa"));
    // The standard icon is the fallback for a desktop theme without "document-print".
    cmdStampe->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                        IconaStandard(QStyle::SP_FileDialogListView)));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QString(), QStringLiteral("Guida in linea"));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci   "));
    cmdEsci->setIcon(IconaStandard(QStyle::SP_DialogCloseButton));

    // The print grid: never shown, Arial 10 by default, without headings.
    // Column 1 holds the labels (18 digits), column 2 the values, wrapped in
    // the complete layout: 55 digits, so that a word is never cut.
    grd = new F1Book(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->hide();
    grd->MostraIntestazioniRighe(false);
    grd->MostraIntestazioniColonne(false);
    // Widths are given in 256ths of a digit, so 18 digits are 18 * 256 = 4608 and 55 digits are
    // 14080.
    grd->LarghezzaColonna(1, 18 * 256);
    grd->LarghezzaColonna(2, 55 * 256);

    auto* scelte = new QHBoxLayout;
    scelte->addWidget(tipo);
    scelte->addWidget(filtro, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(scelte);
    tutto->addLayout(RigaPulsanti({cmdStampe}, {cmdAiuto, cmdEsci}));
    // The dialog follows the size its contents ask for and the user cannot resize it.
    tutto->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdStampe, &QPushButton::clicked, this, [this] { cmdStampe_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    AttivaAiutoF1(this);
    // Must come after the controls are built, because it fills cboSoggetto.
    Form_Load();
}

// Offers the payees in use (-1 is True in Access data) below the "< Tutti >" entry. Selecting the
// first entry gives the filter a defined starting value.
void frmStrRubricaStampa::Form_Load() {
    CaricaCTR(QStringLiteral("T_SOGGETTI"), cboSoggetto, QStringLiteral("< Tutti >"),
              QStringLiteral("InUso=-1"));
    SelezionaPrimo(cboSoggetto);
}

void frmStrRubricaStampa::cmdStampe_Click() { StampaRubrica(); }

void frmStrRubricaStampa::cmdEsci_Click() { close(); }

// Fills the hidden grid and opens the preview on it. All errors are caught here, since this runs
// from a button's signal and an exception must not escape into Qt's event loop.
void frmStrRubricaStampa::StampaRubrica() {
    try {
        // The complete layout is the fallback: it is taken whenever neither of the other two
        // buttons is checked.
        const ModelloRubrica modello = optRubRid->isChecked()    ? ModelloRubrica::Ridotta
                                       : optMiniRub->isChecked() ? ModelloRubrica::Minirubrica
                                                                 : ModelloRubrica::Completa;
        int righe = 0;
        // Each entry prints whole on one page.
        grid::DisposizioneStampa disposizione;
        {
            // The inner block ends the hourglass before the message or the preview appears, so the
            // user does not meet either with a busy pointer.
            win::Clessidra clessidra;
            // One call writes the rows and the page-keeping data of disposizione, so the two
            // describe the same grid. The name limits are passed as typed, without trimming.
            righe = CompilaStampaRubrica(grd, modello,
                                         {LeggiID(cboSoggetto), txtDa->text(), txtA->text()},
                                         &disposizione.conLaSeguente);
        }
        if (righe == 0) {
            Avviso(QStringLiteral("Nessun nominativo trovato!"));
            return;
        }
        // The layout's number is part of the name given to the preview, which is how the layouts
        // are kept apart. Renumbering ModelloRubrica would tie a layout to another one's settings.
        frmStampaGrid::Istanza().Mostra(grd, QStringLiteral("Rubrica%1").arg(int(modello)), true,
                                        disposizione);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!StampaRubrica"));
    }
}
