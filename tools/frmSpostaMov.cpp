/*
 * Moves one transaction to a date the user types. showEvent empties the date box,
 * cmdConferma_Click checks what was typed in three steps, and Sposta writes the accepted date to
 * the row the main window reports as active. A refused date or a failed write keeps the dialog
 * open for another try, while cmdAnnulla_Click leaves without touching the row.
 */
#include "tools/frmSpostaMov.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "register/ScritturaMovimenti.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/AnniRegistro.h"
#include "startup/CasellaData.h"
#include "startup/Guida.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"

namespace {

using Unica = win::IstanzaUnica<frmSpostaMov>;

}  // namespace

frmSpostaMov& frmSpostaMov::Istanza() { return Unica::Istanza(&frmMain::Istanza()); }

bool frmSpostaMov::Caricata() { return Unica::Caricata(); }

void frmSpostaMov::Scarica() { Unica::Scarica(win::Eliminazione::Subito); }

frmSpostaMov::frmSpostaMov(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName(QStringLiteral("frmSpostaMov"));
    setWindowTitle(QStringLiteral("Modifica data movimento"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("HelpContextID", 43);
    AttivaAiutoF1(this);

    Label1 = new QLabel(QStringLiteral("Spostare il movimento evidenziato alla data:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cmdConferma = PulsantePredefinito(this, "cmdConferma", QStringLiteral("Conferma"));
    cmdAnnulla = PulsanteEditor(this, "cmdAnnulla", QStringLiteral("Annulla"));
    // The window's only field: Enter in it confirms.
    txtDta = new CasellaData(nullptr, this);
    txtDta->setObjectName(QStringLiteral("txtDta"));
    txtDta->setMaxLength(10);
    // The sample has eleven characters, one more than can be typed, so a full date stays in view
    // with whatever font is in use.
    txtDta->setFixedWidth(txtDta->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) +
                          12);
    Label1->setBuddy(txtDta);
    Command3D1 = PulsanteCalendario(txtDta, this);

    auto* data = new QHBoxLayout;
    data->addWidget(txtDta);
    data->addWidget(Command3D1);
    data->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(data);
    layout->addSpacing(6);
    layout->addLayout(RigaPulsanti({}, {cmdConferma, cmdAnnulla}));
    // The layout holds the window at its own size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtDta, Command3D1);
    setTabOrder(Command3D1, cmdConferma);
    setTabOrder(cmdConferma, cmdAnnulla);

    connect(cmdConferma, &QPushButton::clicked, this, [this] { cmdConferma_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
}

void frmSpostaMov::showEvent(QShowEvent* e) {
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored; clearing the box then would lose a date half typed. A show made by the program
    // starts afresh, because the same window can serve several openings.
    if (!e->spontaneous()) {
        txtDta->clear();
        txtDta->setFocus();
    }
    QDialog::showEvent(e);
}

void frmSpostaMov::cmdAnnulla_Click() { reject(); }

void frmSpostaMov::cmdConferma_Click() {
    const QVariant valore = txtDta->Data();
    // This test comes first because the month and year checks below need a real date.
    if (valore.isNull()) {
        RifiutaValore(QStringLiteral("Data di spostamento non valida!"), txtDta);
        return;
    }
    const QDate data = valore.toDate();
    // Month and year must both match for a refusal: with March 2024 on show, 10 March 2024 is
    // turned down but 10 March 2023 passes.
    if (data.month() == Mostrato().Mese() && data.year() == Mostrato().Anno()) {
        RifiutaValore(QStringLiteral("Lo spostamento di data deve avvenire in un mese diverso da "
                                     "quello del movimento!"),
                      txtDta);
        return;
    }
    if (!AnnoNelRegistro(data.year())) {
        RifiutaValore(QStringLiteral("Lo spostamento deve avvenire un un anno compreso tra ") +
                          TestoAnniRegistro(),
                      txtDta);
        return;
    }
    if (Sposta(frmMain::Istanza().MovimentoAttivo(), data)) accept();
}

bool frmSpostaMov::Sposta(qint32 movID, const QDate& data) {
    try {
        // The row is read inside the write: nobody changes it in between. A
        // new date leaves the balance as it was: no limit to check.
        ScritturaMovimenti scrittura({.limiti = false});
        if (!scrittura.Modifica(movID, [&](jet::Recordset& mov) { mov["dtA"] = data; })) {
            scrittura.Annulla();
            Avviso(QStringLiteral("Errore: movimento da modificare non trovato!"));
            // True although nothing was moved: with the row gone another date would not help, so
            // the dialog closes after the message.
            return true;
        }
        scrittura.Commit();
    } catch (...) {
        // The window stays open with the date typed.
        SegnalaErroreMovimenti(QStringLiteral("frmSpostaMov!cmdConferma_Click"));
        return false;
    }
    return true;
}
