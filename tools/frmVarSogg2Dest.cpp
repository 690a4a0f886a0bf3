/*
 * Moves the payee of the archive's transactions into their destination field, on the order of a
 * small fixed window that explains the operation and asks twice before starting. The start button
 * hands the work to TrasformaSoggettiInDestinazioni, then reloads what other windows had already
 * read from the archive. Conversion and reload sit in separate try blocks because they fail
 * differently: a failed conversion leaves the window open, a failed reload still closes it.
 */
#include "tools/frmVarSogg2Dest.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "tools/SoggettiInDestinazioni.h"

namespace {

// Installs a layout on the box it is given, so it can serve a box once: Qt refuses a second layout
// on the same widget. The label is a child of the box and is deleted with it.
QLabel* Testo(QGroupBox* riquadro, const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, riquadro);
    l->setObjectName(QString::fromLatin1(nome));
    l->setWordWrap(true);
    auto* v = new QVBoxLayout(riquadro);
    v->addWidget(l);
    return l;
}

}  // namespace

frmVarSogg2Dest::frmVarSogg2Dest(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName(QStringLiteral("frmVarSogg2Dest"));
    setWindowTitle(QStringLiteral("Trasformazione Soggetti in Destinazioni"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* premessa = new QGroupBox(QStringLiteral("Premessa"), this);
    lblPremessa = Testo(
        premessa, "lblPremessa",
        QStringLiteral("Questa funzione serve soltanto a chi ha usato le versioni precedenti del "
                       "programma seguendo le indicazioni del manuale per gli archivi aziendali, "
                       "cioè utilizzando la tabella allora chiamata \"Nucleo\" (ora \"Soggetti\") "
                       "come destinazione dei propri movimenti."));
    auto* funzionamento = new QGroupBox(QStringLiteral("Funzionamento"), this);
    lblFunzionamento = Testo(
        funzionamento, "lblFunzionamento",
        QStringLiteral("Premendo il pulsante \"Avvia elaborazione\" le informazioni del campo "
                       "soggetto di tutti i movimenti vengono spostate nel campo destinazione. "
                       "Al termine la tabella dei soggetti viene svuotata. Il trasferimento non "
                       "può essere annullato."));

    cmdAvvia = PulsanteEditor(this, "cmdAvvia", QStringLiteral("&Avvia elaborazione"));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci   "));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(premessa);
    layout->addWidget(funzionamento);
    layout->addLayout(RigaPulsanti({}, {cmdAvvia, cmdEsci}));
    // The window follows the layout's size hint and cannot be resized. The fixed width of both
    // boxes gives the wrapped texts a known width, from which their height is worked out.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    premessa->setFixedWidth(440);
    funzionamento->setFixedWidth(440);

    connect(cmdAvvia, &QPushButton::clicked, this, [this] { cmdAvvia_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
}

void frmVarSogg2Dest::cmdEsci_Click() { reject(); }

void frmVarSogg2Dest::cmdAvvia_Click() {
    if (Messaggio(QStringLiteral("Vuoi veramente spostare le informazioni dei 'Soggetti' nelle "
                                 "'Destinazioni'?"),
                  TipoMessaggio::Domanda) != RispostaMessaggio::Si)
        return;
    // Any answer but Si, here or above, returns before the archive is touched and leaves the
    // window open.
    if (Messaggio(
            QStringLiteral("Il processo sarà irreversibile e sarebbe consigliabile fare prima "
                           "una copia di sicurezza. Vuoi veramente continuare?"),
            TipoMessaggio::Domanda) != RispostaMessaggio::Si)
        return;
    try {
        // Scoped to the try block, so it is destroyed before either the error handler or the
        // reload runs. Pending events are processed first, letting the closed question be painted
        // away before the conversion holds up the event loop.
        win::Clessidra clessidra;
        QCoreApplication::processEvents();
        TrasformaSoggettiInDestinazioni();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmVarSogg2Dest!cmdAvvia_Click"));
        return;
    }
    try {
        // The pick lists would offer the payees gone, and a shown row naming
        // one could no longer be saved.
        frmLST::Istanza().Carica(ListaSoggetti, 0);
        frmLST::Istanza().Carica(ListaDestinazioni, 0);
        if (frmMain::Caricata()) frmMain::Istanza().FiltraLettura();
    } catch (...) {
        // The conversion has already returned at this point, so the error is reported and control
        // goes on to accept().
        GestioneErrore(QStringLiteral("frmVarSogg2Dest!cmdAvvia_Click"));
    }
    accept();
}
