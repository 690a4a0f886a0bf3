/*
 * Runs the browse, create, edit, store and delete cycle of a window over one table, with virtual
 * steps for subclasses to fill in. The handlers test StatoModifica before acting, while
 * inModifica_ keeps the mode for the buttons that need a selected row. The list drives the
 * display: a change of its current row leads through lstLst_Click and VisualizzaRecord to
 * MostraCampi, which reads the shared recordset at its cursor. Prepara has to run before the
 * handlers are used, since it sets NomeTabella and rsTabella.
 */
#include "masterdata/EditorTabella.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/win/RiprendiCasella.h"
#include "register/AggiornaColonnaDesc.h"
#include "register/ColonneGriglia.h"
#include "register/GrigliaMese.h"
#include "register/frmMain.h"
#include "startup/FinestraNelloSchermo.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/NomiUguali.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/TABCancella.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {}  // namespace

// Builds the part common to all editors. A subclass constructor runs after this one and adds its
// own fields and buttons to the layouts made here, which is why the Tab order is not settled yet.
EditorTabella::EditorTabella(const Descrizione& d, QWidget* parent)
    : QDialog(parent), descrizione_(d) {
    setObjectName(d.nome);
    setWindowTitle(d.titolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", d.argomentoGuida);

    lstLst = new QListWidget(this);
    lstLst->setObjectName(QStringLiteral("lstLst"));
    lstLst->setProperty("Sorted", true);
    lstLst->setMinimumSize(220, 260);

    panModifiche = new QWidget(this);
    panModifiche->setObjectName(QStringLiteral("panModifiche"));
    Label8 = new QLabel(d.etichettaNome, panModifiche);
    Label8->setObjectName(QStringLiteral("Label8"));
    txt_sCod = new QLineEdit(panModifiche);
    txt_sCod->setObjectName(d.nomeCasella);
    txt_sCod->setMaxLength(d.lunghezzaNome);
    cmdConferma = PulsanteEditor(panModifiche, "cmdConferma", QStringLiteral("Con&ferma"),
                                 QStringLiteral("Salva le modifiche apportate alla voce corrente"));
    cmdAnnulla = PulsanteEditor(panModifiche, "cmdAnnulla", QStringLiteral("&Annulla"),
                                QStringLiteral("Annulla le modifiche fatte alla voce corrente"));

    cmdCrea =
        PulsanteEditor(this, "cmdCrea", d.testoCrea, QStringLiteral("Aggiungere una nuova voce"));
    cmdCrea->setIcon(IconaStandard(QStyle::SP_FileIcon));
    cmdVaria = PulsanteEditor(this, "cmdVaria", QStringLiteral("&Modifica"),
                              QStringLiteral("Modificare la voce selezionata"));
    cmdVaria->setIcon(IconaStandard(QStyle::SP_FileDialogDetailedView));
    cmdCancella = PulsanteEditor(this, "cmdCancella", QStringLiteral("&Elimina"),
                                 QStringLiteral("Eliminare la voce selezionata"));
    cmdCancella->setIcon(IconaStandard(QStyle::SP_TrashIcon));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QString(), QStringLiteral("Guida in linea"));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci"), QString());
    cmdEsci->setIcon(IconaStandard(QStyle::SP_DialogCloseButton));

    // The fields, the part of the window that scrolls on a screen too small
    // for it: Conferma and Annulla under them stay in view. The holder of
    // the fields is one of the panel's (its name), left alone by the
    // browse/edit switch (its tag) so that its controls follow the switch.
    campiPannello_ = new QWidget(panModifiche);
    campiPannello_->setObjectName(QStringLiteral("panModificheCampi"));
    campiPannello_->setProperty("Tag", QStringLiteral("NODISABLE"));
    ParteScorrevole(campiPannello_);
    campi_ = new QGridLayout(campiPannello_);
    campi_->setContentsMargins(0, 0, 0, 0);
    campi_->addWidget(Label8, 0, 0);
    campi_->addWidget(txt_sCod, 0, 1);
    auto* conferma = new QHBoxLayout;
    conferma->addStretch();
    conferma->addWidget(cmdConferma);
    conferma->addWidget(cmdAnnulla);
    auto* pannello = new QVBoxLayout(panModifiche);
    pannello->addWidget(campiPannello_);
    pannello->addStretch();
    pannello->addLayout(conferma);

    // The left group has three buttons, the number pulsantiSinistra_ starts from; a change to one
    // needs the same change to the other.
    pulsanti_ = RigaPulsanti({cmdCrea, cmdVaria, cmdCancella}, {cmdAiuto, cmdEsci});
    // cmdCrea is left out because a new row needs no selection.
    comandiVoce_ = {cmdVaria, cmdCancella};
    destra_ = new QVBoxLayout;
    destra_->addWidget(panModifiche, 1);
    destra_->addLayout(pulsanti_);
    auto* tutto = new QHBoxLayout;
    tutto->addWidget(lstLst);
    tutto->addLayout(destra_, 1);
    finestra_ = new QVBoxLayout(this);
    finestra_->addLayout(tutto);
    // The window keeps the size its contents ask for, unless CampoEstensibile lifts this.
    finestra_->setSizeConstraint(QLayout::SetFixedSize);

    // Also fires when code changes the selection, so refilling the list or selecting an ID
    // refreshes the buttons and the fields with no further call.
    connect(lstLst, &QListWidget::currentRowChanged, this, [this] {
        AbilitaComandiVoce();
        lstLst_Click();
    });
    connect(lstLst, &QListWidget::itemDoubleClicked, this, [this] { lstLst_DblClick(); });
    connect(cmdCrea, &QPushButton::clicked, this, [this] { cmdCrea_Click(); });
    connect(cmdVaria, &QPushButton::clicked, this, [this] { cmdVaria_Click(); });
    connect(cmdConferma, &QPushButton::clicked, this, [this] { cmdConferma_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(cmdCancella, &QPushButton::clicked, this, [this] { cmdCancella_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { cmdAiuto_Click(); });
    AttivaAiutoF1(this);
}

// Rows are counted from 1 because row 0 holds the name: the first field added goes to row 1, the
// next to row 2. Without a label the first column of the row stays empty. The order of the calls
// is also the Tab order of the fields.
void EditorTabella::AggiungiCampo(QLabel* etichetta, QWidget* campo) {
    if (etichetta) {
        etichetta->setParent(campiPannello_);
        campi_->addWidget(etichetta, righeCampi_, 0, Qt::AlignTop);
    }
    campo->setParent(campiPannello_);
    campi_->addWidget(campo, righeCampi_, 1);
    ++righeCampi_;
    campiInOrdine_ << campo;
}

namespace {

// A widget with a focus proxy hands the focus on to another one, so it does not count as a stop
// itself.
bool FermataTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy(); }

// The Tab stops of a field: the field itself, or for a container of several
// controls those inside it, in the order they joined the window.
QList<QWidget*> FermateCampo(QWidget* campo) {
    if (FermataTab(campo)) return {campo};
    QList<QWidget*> fermate;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // the window and keeps only what lies inside the field.
    for (QWidget* w = campo->nextInFocusChain(); w && w != campo->window();
         w = w->nextInFocusChain()) {
        if (!campo->isAncestorOf(w) || !FermataTab(w)) continue;
        // A control made of controls (a spin box) is one stop.
        bool interno = false;
        for (QWidget* f : fermate) interno = interno || f->isAncestorOf(w);
        if (!interno && !fermate.contains(w)) fermate << w;
    }
    return fermate;
}

}  // namespace

// The field must already have been added with AggiungiCampo: its grid row is looked up here. The
// free height has to be passed on at each level, so the grid row gets a stretch, then the holder
// of the fields within the panel, and the fixed size of the window is released.
void EditorTabella::CampoEstensibile(QWidget* campo) {
    int riga, colonna, righe, colonne;
    campi_->getItemPosition(campi_->indexOf(campo), &riga, &colonna, &righe, &colonne);
    campi_->setRowStretch(riga, 1);
    static_cast<QVBoxLayout*>(panModifiche->layout())->setStretchFactor(campiPannello_, 1);
    finestra_->setSizeConstraint(QLayout::SetDefaultConstraint);
}

// AbilitaComandiVoce comes last, after the general switch of the controls and the new inModifica_,
// so that in browse mode the selection decides whether the row buttons are enabled.
void EditorTabella::Modifiche(bool bModifica) {
    ImpostaModifica(this, bModifica);
    inModifica_ = bModifica;
    AbilitaComandiVoce();
}

void EditorTabella::ComandoVoce(QPushButton* pulsante) {
    comandiVoce_ << pulsante;
    AbilitaComandiVoce();
}

void EditorTabella::AbilitaComandiVoce() {
    // In edit mode the buttons stay as ImpostaModifica left them, even if the selection changes
    // meanwhile.
    if (inModifica_) return;
    const bool selezionata = LeggiID(lstLst) != 0;
    for (QPushButton* p : comandiVoce_) p->setEnabled(selezionata);
}

void EditorTabella::ImpostaStriscia(QWidget* striscia) {
    striscia->setParent(this);
    finestra_->insertWidget(0, striscia);
    striscia_ = striscia;
}

void EditorTabella::ImpostaPiede(QWidget* piede) {
    piede->setParent(this);
    // The place is found from the panel's own position, so a second strip would land above the
    // first.
    destra_->insertWidget(destra_->indexOf(panModifiche) + 1, piede);
}

void EditorTabella::AggiungiPulsante(QPushButton* pulsante) {
    pulsante->setParent(this);
    // The first added button takes position 3, just after cmdCancella, and the next one position
    // 4; the free space and the right group move along.
    pulsanti_->insertWidget(pulsantiSinistra_++, pulsante);
}

// The whole order is collected before any setTabOrder call, because FermateCampo and the last
// sweep read the same focus chain those calls rewrite. The contains tests keep a control from
// being listed twice.
void EditorTabella::OrdinaTab() {
    QList<QWidget*> ordine;
    if (striscia_) ordine << FermateCampo(striscia_);
    ordine << lstLst << txt_sCod;
    for (QWidget* campo : campiInOrdine_)
        for (QWidget* w : FermateCampo(campo))
            if (!ordine.contains(w)) ordine << w;
    ordine << cmdConferma << cmdAnnulla;
    // The bottom row as laid out.
    for (int i = 0; i < pulsanti_->count(); ++i)
        if (QWidget* w = pulsanti_->itemAt(i)->widget(); w && FermataTab(w) && !ordine.contains(w))
            ordine << w;
    // Picks up the stops not listed so far, such as those in a strip under the panel, and passes
    // over the inner parts of a control already listed.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || !FermataTab(w) || ordine.contains(w)) continue;
        bool interno = false;
        for (QWidget* f : ordine) interno = interno || (f != w && f->isAncestorOf(w));
        if (!interno) ordine << w;
    }
    // Links neighbours pair by pair: for A, B, C it sets A before B, then B before C.
    for (int i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
}

void EditorTabella::showEvent(QShowEvent* e) {
    OrdinaTab();
    QDialog::showEvent(e);
}

void EditorTabella::SenzaCreaElimina() {
    // The flag is needed besides hiding the buttons, since the handlers can also be called by
    // code.
    conCreaElimina_ = false;
    cmdCrea->hide();
    cmdCancella->hide();
}

// Opening.
void EditorTabella::Carica(qint32 ID) {
    Prepara(ID);
    exec();
}

void EditorTabella::Prepara(qint32 ID) {
    try {
        NomeTabella = descrizione_.tabella;
        // The description holds a pointer to a member of TDatiArchivio, so the recordset is picked
        // at each opening and not when the window is built.
        rsTabella = DatiArchivio().*(descrizione_.recordset);
        rsTabella->setIndex(QStringLiteral("00i"));
        StatoModifica = 0;
        CaricaLista();
        Modifiche(false);
        DopoFineModifica();
        // Empties the fields before a row is selected; with an empty table nothing is selected
        // afterwards and they stay empty.
        VisualizzaRecord(0);
        if (ID != 0)
            SelezionaID(lstLst, ID);
        else
            SelezionaPrimo(lstLst);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!Carica"));
    }
}

void EditorTabella::CaricaLista() { CaricaCTR(NomeTabella, lstLst, QString(), CondizioneLista()); }

// Showing a row.
void EditorTabella::VisualizzaRecord(qint32 ID) {
    if (ID == 0) {
        CancellaCampi();
        return;
    }
    if (rsTabella && TrovaID(rsTabella, ID)) MostraCampi(*rsTabella);
}

void EditorTabella::MostraCampi(jet::Recordset& rs) {
    txt_sCod->setText(NzStr(rs.Fields("Desc").Value()));
}

void EditorTabella::CancellaCampi() { txt_sCod->clear(); }

void EditorTabella::NuovaVoce() { CancellaCampi(); }

void EditorTabella::lstLst_Click() {
    // Errors are caught inside the handler, because an exception must not pass through Qt's signal
    // delivery.
    try {
        VisualizzaRecord(LeggiID(lstLst));
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!lstLst_Click"));
    }
}

void EditorTabella::lstLst_DblClick() { cmdVaria_Click(); }

// A new row.
void EditorTabella::cmdCrea_Click() {
    if (!conCreaElimina_ || StatoModifica != 0) return;
    // The state is set before Modifiche and the hooks run, so an override can already tell a new
    // row (1) from an edited one (2). The list keeps its selection, which cmdAnnulla_Click goes
    // back to.
    StatoModifica = 1;
    Modifiche(true);
    NuovaVoce();
    DopoInizioModifica();
    txt_sCod->setFocus();
}

// Editing the selected row.
void EditorTabella::cmdVaria_Click() {
    // The test for a selected row is needed here too, since a double click arrives without passing
    // through the button and its enabled state.
    if (StatoModifica != 0 || LeggiID(lstLst) == 0) return;
    StatoModifica = 2;
    Modifiche(true);
    DopoInizioModifica();
    txt_sCod->setFocus();
}

// The checks before storing.
bool EditorTabella::ControllaDati() {
    // A name made only of spaces counts as empty, in line with the trimmed text ScriviCampi
    // stores.
    if (txt_sCod->text().trimmed().isEmpty()) {
        return RifiutaValore(descrizione_.nomeVuoto, txt_sCod);
    }
    return true;
}

// The fields written.
void EditorTabella::ScriviCampi(jet::Recordset& rs) {
    rs.Fields("Desc") = txt_sCod->text().trimmed();
}

void EditorTabella::ControllaNomiLiberi(qint32 id) {
    ControllaCampoLibero(QStringLiteral("Desc"), txt_sCod->text().trimmed(), id);
}

// The comparison with the stored value is exact. For a row stored as "Mare", leaving "Mare" skips
// the check, while changing it to "mare" goes on to ControllaNomeLibero, which is given the row's
// ID.
void EditorTabella::ControllaCampoLibero(const QString& campo, const QString& valore, qint32 id) {
    // A row that keeps its stored value makes no new pair: rows an archive
    // brought with it stay editable.
    if (id != 0 && NzStr(rsTabella->Fields(campo).Value()) == valore) return;
    ControllaNomeLibero({NomeTabella, campo}, valore, id);
}

QString EditorTabella::TestoDuplicato() const {
    return QStringLiteral("Descrizione già presente in un'altra voce!");
}

// Storing.
void EditorTabella::cmdConferma_Click() {
    if (StatoModifica == 0) return;
    try {
        if (!ControllaDati()) return;
        // Puts the cursor on the row being edited. This has to come before ControllaNomiLiberi,
        // which compares with the stored values under the cursor, and before Edit.
        if (StatoModifica != 1 && !TrovaID(rsTabella, LeggiID(lstLst))) return;
        ControllaNomiLiberi(StatoModifica == 1 ? 0 : LeggiID(lstLst));
        jet::Recordset& rs = *rsTabella;
        qint32 id = 0;
        {
            // The row and the window's after-store work: all or nothing. A
            // refused row leaves no buffer behind on the shared recordset.
            jet::Transazione t(*DatiArchivio().DbArchivio);
            try {
                if (StatoModifica == 1)
                    rs.AddNew();
                else
                    rs.Edit();
                ScriviCampi(rs);
                rs.Update();
                // Returns to the stored row, so that the ID read next and DopoMemorizzazione both
                // work on it, for a new row as well.
                rs.setBookmark(rs.LastModified());
                // The table's first column has to be its ID.
                id = rs.Fields(0).Value().toInt();
                DopoMemorizzazione(rs, id);
                t.Commit();
            } catch (...) {
                // Drops the pending row, then passes the error on; the transaction is left without
                // Commit and the handlers below report it.
                rs.AnnullaModifica();
                throw;
            }
        }
        // Runs only after the commit, so the list is filled from stored data. Selecting the ID
        // then finds the row at its new place if the name has changed.
        CaricaLista();
        SelezionaID(lstLst, id);
        if (!DopoConferma(id)) {
            // A row just created now counts as an existing one: the next Conferma edits it and
            // does not add a second.
            StatoModifica = 2;
            return;
        }
        Modifiche(false);
        StatoModifica = 0;
        DopoFineModifica();
        lstLst->setFocus();
    } catch (const Errore& e) {
        // Both a refusal by ControllaNomiLiberi and a duplicate key met while storing end here.
        // StatoModifica and the mode are not touched, so the user can correct the name and confirm
        // again.
        if (e.Number == jet::err::Duplicato) {
            MessaggioSemplice(TestoDuplicato());
            win::RiprendiCasella(txt_sCod);
        } else {
            GestioneErrore(objectName() + QStringLiteral("!cmdConferma"));
        }
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdConferma"));
    }
}

// Cancelling an edit.
void EditorTabella::cmdAnnulla_Click() {
    try {
        // Nothing has to be undone on the recordset: the typed values are only in the controls
        // until Conferma.
        Modifiche(false);
        StatoModifica = 0;
        DopoFineModifica();
        // After a cancelled new row the earlier selection is still in the list and is shown again;
        // with no selection the fields are emptied.
        if (lstLst->currentRow() >= 0)
            SelezionaID(lstLst, LeggiID(lstLst));
        else
            VisualizzaRecord(0);
        lstLst->setFocus();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdAnnulla"));
    }
}

// Deleting.
void EditorTabella::cmdCancella_Click() {
    if (!conCreaElimina_ || StatoModifica != 0) return;
    try {
        if (LeggiID(lstLst) == 0) return;
        // The subclass can still refuse at this point, before EliminaVoce touches the table.
        if (!PuoEliminare()) return;
        EliminaVoce();
        if (lstLst->currentRow() < 0) VisualizzaRecord(0);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdCancella"));
    }
}

void EditorTabella::EliminaVoce() { TABCancella(rsTabella, lstLst); }

// Leaving.
bool EditorTabella::uscita() {
    // False keeps the window open; nothing is recorded or refreshed while a row is being edited.
    if (StatoModifica != 0) return false;
    // Escape chooses nothing, whatever the list shows.
    IDSelezionato = LasciataConEsc(this) ? 0 : LeggiID(lstLst);
    // A failed refresh of the register is reported but does not keep the window open, since the
    // result is still true.
    try {
        AggiornaRegistro();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!uscita"));
    }
    return true;
}

void AggiornaColonnaRegistro(const char* chiave) {
    if (!frmMain::Caricata()) return;
    // A negative index means that no column goes with the key, and nothing is refreshed.
    const short indice = IndiceColonna(QString::fromLatin1(chiave));
    if (indice >= 0) AggiornaColonnaDesc(indice);
}

void EditorTabella::cmdEsci_Click() {
    // uscita is asked first because a close made by code is not refused later.
    if (uscita()) close();
}

bool EditorTabella::Form_QueryUnload() { return uscita(); }

void EditorTabella::closeEvent(QCloseEvent* e) {
    ChiusuraEditor(e, [this] { return Form_QueryUnload(); });
}

void EditorTabella::reject() {
    // Replaces QDialog's own reject, which would hide the window without passing through uscita.
    // While editing, a first Escape cancels the edit and a second one leaves the window.
    PremiConEsc(this, StatoModifica == 0 ? cmdEsci : cmdAnnulla);
}

void EditorTabella::cmdAiuto_Click() { AiutoContestuale(this); }
