/*
 * Lets the user add, rename and delete the payment modes of one account in a modal dialog. Carica
 * runs Prepara, which sets the account, the table name and the recordset that the other methods
 * rely on, and only then shows the window. New names and renames take one path, from Chiedi
 * through the prompt to SalvaModalita, which writes the row and reloads the list. The exit button
 * and the close event both lead to uscita, which records the selection and refreshes the register.
 */
#include "masterdata/frmTabModalita.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "masterdata/EditorTabella.h"
#include "masterdata/VoceFiglia.h"
#include "masterdata/frmTabAsk.h"
#include "register/ChiaviGriglia.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/TABCancella.h"
#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmTabModalita>;

// Applies to new names and renames alike, since both reach the prompt through Chiedi.
constexpr int kLunghezzaNome = 30;

QPushButton* pulsante(QWidget* genitore, const char* nome, const QString& testo,
                      const QString& suggerimento, QStyle::StandardPixmap icona) {
    QPushButton* p = PulsanteEditor(genitore, nome, testo, suggerimento);
    p->setIcon(IconaStandard(icona));
    return p;
}

}  // namespace

frmTabModalita& frmTabModalita::Istanza() { return Unica::Istanza(); }

bool frmTabModalita::Caricata() { return Unica::Caricata(); }

// The parent is settled once, when the single instance is built. Caricata is asked first so that
// Istanza is called only on a main window that already exists.
frmTabModalita::frmTabModalita() : QDialog(frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    setObjectName(QStringLiteral("frmTabModalita"));
    setWindowTitle(QStringLiteral("Tabella modalità di pagamento"));
    // CustomizeWindowHint turns off the default title bar hints, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 28);

    lblRisorsa = new QLabel(QStringLiteral("Risorsa:"), this);
    lblRisorsa->setObjectName(QStringLiteral("lblRisorsa"));
    lstLst = new QListWidget(this);
    lstLst->setObjectName(QStringLiteral("lstLst"));
    lstLst->setProperty("Sorted", true);
    lstLst->setMinimumSize(260, 240);
    cmdCrea = pulsante(this, "cmdCrea", QStringLiteral("&Crea nuovo"),
                       QStringLiteral("Aggiungere una nuova voce"), QStyle::SP_FileIcon);
    cmdVaria = pulsante(this, "cmdVaria", QStringLiteral("&Modifica"),
                        QStringLiteral("Modificare la voce selezionata"),
                        QStyle::SP_FileDialogDetailedView);
    cmdCancella = pulsante(this, "cmdCancella", QStringLiteral("&Elimina"),
                           QStringLiteral("Eliminare la voce selezionata"), QStyle::SP_TrashIcon);
    cmdAiuto = pulsante(this, "cmdAiuto", QString(), QStringLiteral("Guida in linea"),
                        QStyle::SP_DialogHelpButton);
    cmdEsci =
        pulsante(this, "cmdEsci", QStringLiteral("Esci"), QString(), QStyle::SP_DialogCloseButton);

    auto* pulsanti = new QVBoxLayout;
    for (QPushButton* p : {cmdCrea, cmdVaria, cmdCancella}) pulsanti->addWidget(p);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addWidget(cmdEsci);
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(lblRisorsa);
    sinistra->addWidget(lstLst, 1);
    auto* tutto = new QHBoxLayout(this);
    tutto->addLayout(sinistra, 1);
    tutto->addLayout(pulsanti);
    // The dialog is held at the layout's size hint and cannot be resized by dragging, so the
    // list's minimum size above helps decide how large the window is.
    tutto->setSizeConstraint(QLayout::SetFixedSize);

    connect(lstLst, &QListWidget::itemDoubleClicked, this, [this] { lstLst_DblClick(); });
    connect(cmdCrea, &QPushButton::clicked, this, [this] { cmdCrea_Click(); });
    connect(cmdVaria, &QPushButton::clicked, this, [this] { cmdVaria_Click(); });
    connect(cmdCancella, &QPushButton::clicked, this, [this] { cmdCancella_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { cmdAiuto_Click(); });
    AttivaAiutoF1(this);
}

void frmTabModalita::Carica(qint32 ID, qint32 risorsaID) {
    Prepara(ID, risorsaID);
    exec();
}

// The account, table name and recordset are set before CaricaLista, which filters by the account.
// An exception ends in GestioneErrore here and does not reach Carica.
void frmTabModalita::Prepara(qint32 ID, qint32 risorsaID) {
    try {
        TDatiArchivio& d = DatiArchivio();
        risorsaID_ = risorsaID;
        lblRisorsa->setText(QStringLiteral("Risorsa ") + LeggiDescID(d.rsRisorse, risorsaID));
        NomeTabella = QStringLiteral("T_MODALITA");
        rsTabella = d.rsModalita;
        // Chosen at each opening, before a save or a deletion can use the recordset.
        rsTabella->setIndex(QStringLiteral("00i"));
        CaricaLista();
        // The selection comes after the list is filled, because it looks for an entry already in
        // it.
        if (ID != 0)
            SelezionaID(lstLst, ID);
        else
            SelezionaPrimo(lstLst);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!Carica"));
    }
}

// Only the current account's modes are listed: with risorsaID_ 5 the condition reads "RisorsaID =
// 5".
void frmTabModalita::CaricaLista() {
    // The account's ID is a number of ours, never typed text.
    CaricaCTR(NomeTabella, lstLst, QString(),
              QStringLiteral("RisorsaID = ") + QString::number(risorsaID_));
}

void frmTabModalita::Chiedi(const QString& testo, qint32 ID) {
    frmTabAsk::ChiediFinoASalvato(testo, kLunghezzaNome, lstLst, 200, -200,
                                  [this, ID](const QString& nome) {
                                      // SalvaModalita writes to its ID argument, so each attempt
                                      // gets a fresh copy and starts again from the ID the prompt
                                      // was opened for.
                                      qint32 modalita = ID;
                                      return SalvaModalita(modalita, nome);
                                  });
}

void frmTabModalita::cmdCrea_Click() { Chiedi(QString(), 0); }

void frmTabModalita::cmdVaria_Click() {
    // An ID of 0 means a new mode to Chiedi, so without this check Modifica with nothing selected
    // would add a row instead of renaming one.
    const qint32 id = LeggiID(lstLst);
    if (id == 0) return;
    Chiedi(Lista(lstLst).Text(), id);
}

void frmTabModalita::lstLst_DblClick() { cmdVaria_Click(); }

// A mode that is its account's default stops being it in the same
// transaction: the account would otherwise go on naming a vanished mode.
void frmTabModalita::cmdCancella_Click() {
    // The update has no account condition: deleting mode 7 sets ModalitaPredefID to Null in every
    // T_Risorse row that holds 7, and leaves the others as they are.
    TABCancella(rsTabella, lstLst, QString(), [](qint32 id) {
        DatiArchivio().DbArchivio->Execute(
            QStringLiteral(
                "UPDATE T_Risorse SET ModalitaPredefID = NULL WHERE ModalitaPredefID = ?"),
            {id});
    });
}

bool frmTabModalita::SalvaModalita(qint32& ID, const QString& Desc) {
    try {
        // The row is written with risorsaID_ in its RisorsaID column, which ties the mode to the
        // account the window was opened on.
        const qint32 scritta =
            ScriviVoceFiglia(rsTabella, ID, Desc, QStringLiteral("RisorsaID"), risorsaID_);
        // Zero means no row was stored: the caller's ID stays as it was, and false tells the
        // prompt the name was not saved.
        if (scritta == 0) return false;
        ID = scritta;
        // Reloaded before selecting, since a new mode is not in the list yet and a renamed one
        // still shows its old name.
        CaricaLista();
        SelezionaID(lstLst, ID);
        lstLst->setFocus();
        return true;
    } catch (const Errore& e) {
        // Only the duplicate error has its own message; other errors go to GestioneErrore. Both
        // cases fall through to the false below.
        if (e.Number == jet::err::Duplicato)
            MessaggioSemplice(QStringLiteral("Modalità già esistente!"));
        else
            GestioneErrore(objectName() + QStringLiteral("!SalvaModalità"));
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!SalvaModalità"));
    }
    return false;
}

bool frmTabModalita::uscita() {
    // Escape chooses nothing, whatever the list shows.
    IDSelezionato = LasciataConEsc(this) ? 0 : LeggiID(lstLst);
    try {
        // IDSelezionato is already set at this point, so a failed refresh does not lose the choice
        // for whoever opened the window.
        frmLST::Istanza().Carica(ListaModalita, risorsaID_);
        AggiornaColonnaRegistro(ChiaviGriglia::Modalita);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!uscita"));
    }
    // True even after a failed refresh, so that an error in the register does not keep the window
    // open.
    return true;
}

void frmTabModalita::cmdEsci_Click() {
    if (uscita()) close();
}

bool frmTabModalita::Form_QueryUnload() { return uscita(); }

// Closing from the title bar arrives here, and the callback brings it to the same uscita as the
// exit button.
void frmTabModalita::closeEvent(QCloseEvent* e) {
    ChiusuraEditor(e, [this] { return Form_QueryUnload(); });
}

// QDialog turns Escape into reject; passing it on to cmdEsci keeps the exit steps in one place.
void frmTabModalita::reject() { PremiConEsc(this, cmdEsci); }

void frmTabModalita::cmdAiuto_Click() { AiutoContestuale(this); }
