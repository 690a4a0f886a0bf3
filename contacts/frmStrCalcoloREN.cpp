/*
 * Turns an annual interest rate and a payment interval in months into a yearly effective return,
 * shown as a percentage. The constructor builds the controls, lays them out and connects the
 * buttons; after that the calculation happens only in cmdCalcolo_Click, which reads the rate box
 * and the interval list, passes both to CalcolaREN and writes the answer into the result panel.
 * The controls hold all the state, so each click starts from what they show.
 */
#include "contacts/frmStrCalcoloREN.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "contacts/PannelloRisultato.h"
#include "contacts/Rendimenti.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/win/CasellaMascherata.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Pulsanti.h"
#include "startup/frmCalc.h"
#include "startup/modUtil.h"

namespace {

QLabel* etichetta(const QString& testo) { return new QLabel(testo); }

// scelta is a position in voci, not a value, and is applied after the items are added because an
// empty combo box has nothing to select.
QComboBox* elenco(const char* nome, const QStringList& voci, int scelta) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(voci);
    c->setCurrentIndex(scelta);
    return c;
}

}  // namespace

frmStrCalcoloREN::frmStrCalcoloREN(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStrCalcoloREN"));
    setWindowTitle(QStringLiteral("Calcolo rendimento effettivo netto"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 1204);

    QStringList anni;
    for (int i = 1; i <= 30; ++i) anni << QString::number(i);
    cboAnni = elenco("cboAnni", anni, 0);
    txtInteresse = new CasellaMascherata;
    txtInteresse->setObjectName(QStringLiteral("txtInteresse"));
    txtInteresse->ImpostaFormato(QStringLiteral("#,##0.00"));
    txtInteresse->FiltroTasti = FiltroNumeri;
    txtInteresse->setAlignment(Qt::AlignRight);
    txtInteresse->setFixedWidth(110);
    cmdSaldoIni = PulsanteCalcolatrice(txtInteresse, "cmdSaldoIni");
    // Position 5 is "12", so the dialog opens on one payment a year.
    cboMesi = elenco("cboMesi",
                     {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                      QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("12")},
                     5);
    panTasso = PannelloRisultato("panTasso");
    panTasso->setMinimumWidth(110);
    cmdCalcolo = PulsantePredefinito(nullptr, "cmdCalcolo", QStringLiteral("&Calcolo REN..."));
    cmdAiuto = PulsanteEditor(nullptr, "cmdAiuto", QStringLiteral("Guida in linea"));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));
    cmdEsci = PulsanteEditor(nullptr, "cmdEsci", QStringLiteral("Esci"));
    cmdEsci->setIcon(IconaStandard(QStyle::SP_DialogCloseButton));

    const auto riga = [](std::initializer_list<QWidget*> w) {
        auto* l = new QHBoxLayout;
        for (QWidget* c : w) l->addWidget(c);
        l->addStretch();
        return l;
    };
    auto* campi = new QGridLayout;
    campi->addWidget(etichetta(QStringLiteral("Durata investimento")), 0, 0);
    campi->addLayout(riga({cboAnni, etichetta(QStringLiteral("anni"))}), 0, 1);
    campi->addWidget(etichetta(QStringLiteral("% interesse annuo")), 1, 0);
    campi->addLayout(riga({txtInteresse, cmdSaldoIni}), 1, 1);
    campi->addWidget(etichetta(QStringLiteral("Gli interessi vengono corrisposti ogni")), 2, 0);
    campi->addLayout(riga({cboMesi, etichetta(QStringLiteral("mesi"))}), 2, 1);
    auto* lblTasso = etichetta(QStringLiteral("REN: Rendimento Effettivo Netto su base annua"));
    lblTasso->setProperty("Tag", QStringLiteral("NODISABLE"));
    campi->addWidget(lblTasso, 3, 0);
    campi->addLayout(riga({panTasso}), 3, 1);

    // The widgets in campi were created without a parent; installing this layout on the dialog
    // makes it their parent, so they are destroyed with it.
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(campi);
    tutto->addSpacing(6);
    tutto->addLayout(RigaPulsanti({cmdCalcolo}, {cmdAiuto, cmdEsci}));
    // Holds the window at the size its layout asks for, so the user can't resize it.
    tutto->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdCalcolo, &QPushButton::clicked, this, [this] { cmdCalcolo_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    connect(cmdEsci, &QPushButton::clicked, this, &QDialog::close);
    AttivaAiutoF1(this);
}

// The panel is emptied before anything is read, so a rate that isn't a number leaves it blank
// instead of showing the previous figure.
void frmStrCalcoloREN::cmdCalcolo_Click() {
    panTasso->clear();
    double tasso = 0;
    if (!txtInteresse->Numerico(&tasso)) return;
    // The figure is annual whatever the duration chosen.
    const auto ren = CalcolaREN(tasso, cboMesi->currentText().toInt());
    if (!ren) return;
    // The percent sign is added as text and not through the format, so *ren must already be on a
    // percent scale: 5 for five per cent.
    panTasso->setText(grid::FormattaNumeroCella(*ren, QStringLiteral("#,##0.000")) +
                      QLatin1Char('%'));
}
