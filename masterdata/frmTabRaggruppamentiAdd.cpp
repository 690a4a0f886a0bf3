/*
 * Edits one grouping through three lists: the categories and sub-categories that can still be
 * added, and the rows it holds. The constructor builds and wires the widgets and ends in
 * Form_Load, which opens rsRighe_, a recordset over the grouping's rows that both add handlers use
 * to check and insert until the destructor closes it. Selecting a category reloads lstSub, after
 * which AggiornaVoci rebuilds lstVoci and takes out of the other two lists what the grouping
 * already names. An add writes to the database first and touches the lists afterwards, so a failed
 * write leaves them as they were.
 */
#include "masterdata/frmTabRaggruppamentiAdd.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "masterdata/ListaGruppi.h"
#include "startup/DatiArchivio.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

QListWidget* lista(QWidget* genitore, const char* nome) {
    auto* l = new QListWidget(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    // QListWidget has no property of this name, so this is only a mark on the object: Qt itself
    // sorts nothing because of it.
    l->setProperty("Sorted", true);
    l->setMinimumSize(200, 240);
    return l;
}

// Removes the first entry of the list with that item data.
void RimuoviID(QListWidget* l, qint32 id) {
    // An ID that is not in the list changes nothing. That is normal here: a stored sub-category
    // often belongs to a category other than the one lstSub is showing.
    Lista lst(l);
    for (int i = 0; i < lst.ListCount(); ++i)
        if (lst.ItemData(i) == id) {
            lst.RemoveItem(i);
            return;
        }
}

}  // namespace

frmTabRaggruppamentiAdd::frmTabRaggruppamentiAdd(qint32 raggruppamentoID, QWidget* parent)
    : QDialog(parent), raggruppamento_(raggruppamentoID) {
    setObjectName(QStringLiteral("frmTabRaggruppamentiAdd"));
    setWindowTitle(QStringLiteral("Aggiunta di gruppi e sottogruppi al raggruppamento"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Closing deletes the object, so the dialog has to be created with new, and a pointer to it is
    // not valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setProperty("HelpContextID", 31);

    Label1 = new QLabel(QStringLiteral("Gruppi"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Sottogruppi"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Voci del raggruppamento"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(IconaStandard(QStyle::SP_FileDialogListView).pixmap(32, 32));
    lstGrp = lista(this, "lstGrp");
    lstSub = lista(this, "lstSub");
    lstVoci = lista(this, "lstVoci");
    cmdAggiungiGruppo =
        PulsanteEditor(this, "cmdAggiungiGruppo", QStringLiteral("Aggiungi gruppo"),
                       QStringLiteral("Aggiungere una voce del gruppo al raggruppamento"));
    cmdAggiungiSottogruppo =
        PulsanteEditor(this, "cmdAggiungiSottogruppo", QStringLiteral("Aggiungi sottogruppo"),
                       QStringLiteral("Aggiungere una voce del sottogruppo al raggruppamento"));
    cmdElimina = PulsanteEditor(this, "cmdElimina", QStringLiteral("Elimina"),
                                QStringLiteral("Eliminare una voce dal raggruppamento"));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QString(), QStringLiteral("Guida in linea"));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci"), QString());

    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(Label2, 0, 1);
    g->addWidget(Label3, 0, 2);
    g->addWidget(lstGrp, 1, 0);
    g->addWidget(lstSub, 1, 1);
    g->addWidget(lstVoci, 1, 2);
    g->addWidget(cmdAggiungiGruppo, 2, 0);
    g->addWidget(cmdAggiungiSottogruppo, 2, 1);
    g->addWidget(cmdElimina, 2, 2);
    auto* basso = new QHBoxLayout;
    basso->addWidget(Image1);
    basso->addStretch();
    basso->addWidget(cmdAiuto);
    basso->addWidget(cmdEsci);
    g->addLayout(basso, 3, 0, 1, 3);
    // The layout holds the window at its size hint, so the user cannot resize it.
    g->setSizeConstraint(QLayout::SetFixedSize);

    // This signal follows every change of the current row, by mouse, by keyboard or by code.
    // Changes made by code are filtered out in lstGrp_Click through inAggiornamento_.
    connect(lstGrp, &QListWidget::currentRowChanged, this, [this] { lstGrp_Click(); });
    connect(lstGrp, &QListWidget::itemDoubleClicked, this, [this] { cmdAggiungiGruppo_Click(); });
    connect(lstSub, &QListWidget::itemDoubleClicked, this,
            [this] { cmdAggiungiSottogruppo_Click(); });
    connect(lstVoci, &QListWidget::itemDoubleClicked, this, [this] { cmdElimina_Click(); });
    connect(cmdAggiungiGruppo, &QPushButton::clicked, this, [this] { cmdAggiungiGruppo_Click(); });
    connect(cmdAggiungiSottogruppo, &QPushButton::clicked, this,
            [this] { cmdAggiungiSottogruppo_Click(); });
    connect(cmdElimina, &QPushButton::clicked, this, [this] { cmdElimina_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { cmdAiuto_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    // Each button acts on the entry selected in its list: it stands ready
    // while there is one, wherever the keyboard is.
    for (QListWidget* l : {lstGrp, lstSub, lstVoci}) {
        l->installEventFilter(this);
        connect(l, &QListWidget::currentRowChanged, this, [this] { AbilitaPulsanti(); });
        // Qt moves the current entry while a removal is still under way, so the buttons are looked
        // at again once the rows are really gone.
        connect(l->model(), &QAbstractItemModel::rowsRemoved, this, [this] { AbilitaPulsanti(); });
    }
    AttivaRicercaGruppi(lstGrp);
    // Tab goes down each column: a list, then its button.
    setTabOrder(lstGrp, cmdAggiungiGruppo);
    setTabOrder(cmdAggiungiGruppo, lstSub);
    setTabOrder(lstSub, cmdAggiungiSottogruppo);
    setTabOrder(cmdAggiungiSottogruppo, lstVoci);
    setTabOrder(lstVoci, cmdElimina);
    setTabOrder(cmdElimina, cmdAiuto);
    setTabOrder(cmdAiuto, cmdEsci);

    Form_Load();
}

frmTabRaggruppamentiAdd::~frmTabRaggruppamentiAdd() {
    // The pointer is still null if opening the recordset failed in Form_Load.
    if (rsRighe_ && rsRighe_->IsOpen()) rsRighe_->Close();
}

void frmTabRaggruppamentiAdd::Form_Load() {
    try {
        // This recordset stays open for the life of the dialog, while deletions also go through
        // other recordsets and direct statements. The add handlers therefore call Requery before
        // they read it.
        rsRighe_ = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT * FROM T_RaggruppamentiRighe WHERE RaggruppamentoID = ?"),
            jet::dbOpenDynaset, {raggruppamento_});
        CaricaListaGruppi(lstGrp, QStringLiteral("InUso=-1"));
        AggiornaVoci(raggruppamento_);
        // The first entry is picked only after AggiornaVoci has taken out the whole categories, so
        // the dialog starts on one that can still be added. A change of row here also runs
        // lstGrp_Click, which fills lstSub.
        SelezionaPrimo(lstGrp);
        lstGrp->setFocus();
        AbilitaPulsanti();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!Form_Load"));
    }
}

void frmTabRaggruppamentiAdd::lstGrp_Click() {
    if (inAggiornamento_) return;
    try {
        // The load brings in every sub-category in use of the category, also those already in the
        // grouping; AggiornaVoci then takes these out. With sub-categories 11, 12 and 13 and a
        // stored row for 12, the list ends with 11 and 13. The first entry is selected last, so
        // that it is one of those left.
        CaricaCTR(QStringLiteral("T_SOTTOGRUPPI"), lstSub, QString(),
                  QStringLiteral("InUso=-1 and GruppoID = ") + QString::number(LeggiID(lstGrp)));
        AggiornaVoci(raggruppamento_);
        SelezionaPrimo(lstSub);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!lstGrp_Click"));
    }
}

void frmTabRaggruppamentiAdd::AggiornaVoci(qint32 ID) {
    // Taking a whole category out of lstGrp may move its selection: that
    // change is not a click.
    inAggiornamento_ = true;
    // The flag has to be cleared on both ways out: left on after an error, it would make
    // lstGrp_Click return at once for as long as the dialog lives.
    try {
        lstVoci->clear();
        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT * FROM Q_RaggruppamentiElencoRighe WHERE RaggruppamentoID = ?"),
            jet::dbOpenSnapshot, {ID});
        for (; !rs->Eof(); rs->MoveNext()) {
            const QString intero = NzStr(rs->Fields("GruppoIntero").Value());
            QString testo;
            if (!intero.isEmpty()) {
                testo = QStringLiteral("Gruppo: ") + intero;
                RimuoviID(lstGrp, NzNum(rs->Fields("GruppoID").Value()).toInt());
            } else {
                testo = QStringLiteral("Sottogruppo: ") + NzStr(rs->Fields("Gruppo").Value()) +
                        QStringLiteral(" \\ ") + NzStr(rs->Fields("Sottogruppo").Value());
                RimuoviID(lstSub, NzNum(rs->Fields("SottogruppoID").Value()).toInt());
            }
            // The item data is the ID of the stored row, not of the category or sub-category:
            // cmdElimina_Click looks the row up by it.
            AggiungiVoce(lstVoci, testo, rs->Fields("RaggruppamentoRigaID").Value().toInt());
        }
        rs->Close();
    } catch (...) {
        inAggiornamento_ = false;
        throw;
    }
    inAggiornamento_ = false;
}

// The category whole: its sub-category rows go, in the same transaction.
void frmTabRaggruppamentiAdd::cmdAggiungiGruppo_Click() {
    const qint32 gruppo = LeggiID(lstGrp);
    if (gruppo == 0) return;
    try {
        jet::Recordset& rs = *rsRighe_;
        {
            // Commit is reached only at the end of this block; the early return and any error
            // leave it uncommitted. The block also ends the transaction before the lists are
            // touched.
            jet::Transazione t(*DatiArchivio().DbArchivio);
            rs.Requery();
            // The rows to delete are only collected during the walk and deleted after it, so the
            // recordset does not lose rows under the loop and the early return leaves nothing half
            // done. For category 4 with sub-categories 11 and 12, rows naming 11, 30 and 12 give
            // two deletions; the row for 30 stays.
            QVariantList daTogliere;
            for (; !rs.Eof(); rs.MoveNext()) {
                if (NzNum(rs.Fields("GruppoID").Value()).toInt() == gruppo) return;
                const qint32 sotto = NzNum(rs.Fields("SottogruppoID").Value()).toInt();
                // A sub-category row does not store its category, so it is looked up in the shared
                // table. TrovaID has to come before the Fields call, which reads the record it
                // found.
                if (sotto != 0 && TrovaID(DatiArchivio().rsSottogruppi, sotto) &&
                    NzNum(DatiArchivio().rsSottogruppi->Fields("GruppoID").Value()).toInt() ==
                        gruppo)
                    daTogliere << rs.Fields("RaggruppamentoRigaID").Value();
            }
            for (const QVariant& riga : daTogliere)
                DatiArchivio().DbArchivio->Execute(
                    QStringLiteral(
                        "DELETE FROM T_RaggruppamentiRighe WHERE RaggruppamentoRigaID = ?"),
                    {riga});
            try {
                rs.AddNew();
                rs.Fields("RaggruppamentoID") = raggruppamento_;
                rs.Fields("GruppoID") = gruppo;
                rs.Update();
            } catch (...) {
                // The pending new record is dropped so that rsRighe_ can be used again; the error
                // then goes on and leaves the transaction without its Commit.
                rs.AnnullaModifica();
                throw;
            }
            t.Commit();
        }
        // With the category whole in the grouping, none of its sub-categories may be offered any
        // more.
        lstSub->clear();
        // The entry that takes the removed one's place is then shown as its
        // click would show it, once the removal is over.
        inAggiornamento_ = true;
        try {
            RimuoviSelezionato(lstGrp);
        } catch (...) {
            inAggiornamento_ = false;
            throw;
        }
        inAggiornamento_ = false;
        lstGrp_Click();
        AggiornaVoci(raggruppamento_);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdAggiungiGruppo"));
    }
}

void frmTabRaggruppamentiAdd::cmdAggiungiSottogruppo_Click() {
    const qint32 sotto = LeggiID(lstSub);
    if (sotto == 0) return;
    try {
        jet::Recordset& rs = *rsRighe_;
        // The searches below must see the rows as they are now, including what was added or
        // deleted since the last read.
        rs.Requery();
        rs.FindFirst(QStringLiteral("SottogruppoID = ?"), {sotto});
        if (!rs.NoMatch()) return;
        if (TrovaID(DatiArchivio().rsSottogruppi, sotto)) {
            const qint32 gruppo =
                NzNum(DatiArchivio().rsSottogruppi->Fields("GruppoID").Value()).toInt();
            // Only whole-category rows carry a GruppoID, so a match means the category is already
            // in as a whole. For sub-category 12 of category 4 the first search looks for
            // SottogruppoID 12, this one for GruppoID 4.
            rs.FindFirst(QStringLiteral("GruppoID = ?"), {gruppo});
            if (!rs.NoMatch()) {
                Avviso(
                    QStringLiteral("Nell'elenco voci del raggruppamento esiste già il gruppo "
                                   "completo del sottogruppo che si vuole aggiungere!"));
                return;
            }
        }
        try {
            rs.AddNew();
            rs.Fields("RaggruppamentoID") = raggruppamento_;
            rs.Fields("SottogruppoID") = sotto;
            rs.Update();
        } catch (...) {
            rs.AnnullaModifica();
            throw;
        }
        // The selected entry goes before AggiornaVoci runs. The other way round, AggiornaVoci
        // would take it out by its ID, the selection would move to a neighbour and the neighbour
        // would be removed too.
        RimuoviSelezionato(lstSub);
        AggiornaVoci(raggruppamento_);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdAggiungiSottogruppo"));
    }
}

void frmTabRaggruppamentiAdd::cmdElimina_Click() {
    const qint32 riga = LeggiID(lstVoci);
    if (riga == 0) return;
    try {
        TDatiArchivio& d = DatiArchivio();
        jet::RecordsetPtr rs = d.DbArchivio->OpenRecordset(
            QStringLiteral("SELECT * FROM T_RaggruppamentiRighe WHERE RaggruppamentoRigaID = ?"),
            jet::dbOpenDynaset, {riga});
        if (!rs->Eof()) {
            // Both IDs are read before Delete, after which the record can no longer supply them.
            const qint32 gruppo = NzNum(rs->Fields("GruppoID").Value()).toInt();
            const qint32 sotto = NzNum(rs->Fields("SottogruppoID").Value()).toInt();
            // Back in the lists under their plain names.
            if (gruppo != 0) AggiungiVoce(lstGrp, LeggiDescID(d.rsGruppi, gruppo), gruppo);
            // The sub-category returns to lstSub only if its own category is the one shown there.
            // Otherwise nothing is needed, since selecting that category reloads the list from the
            // database.
            if (sotto != 0 && TrovaID(d.rsSottogruppi, sotto) &&
                NzNum(d.rsSottogruppi->Fields("GruppoID").Value()).toInt() == LeggiID(lstGrp))
                AggiungiVoce(lstSub, NzStr(d.rsSottogruppi->Fields("Desc").Value()), sotto);
            rs->Delete();
        }
        rs->Close();
        RimuoviSelezionato(lstVoci);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdElimina"));
    }
}

void frmTabRaggruppamentiAdd::cmdEsci_Click() { close(); }

void frmTabRaggruppamentiAdd::cmdAiuto_Click() { AiutoContestuale(this); }

void frmTabRaggruppamentiAdd::AbilitaPulsanti() {
    cmdAggiungiGruppo->setEnabled(lstGrp->currentRow() >= 0);
    cmdAggiungiSottogruppo->setEnabled(lstSub->currentRow() >= 0);
    cmdElimina->setEnabled(lstVoci->currentRow() >= 0);
}

// Enter in a list is its button, as a double click is.
bool frmTabRaggruppamentiAdd::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Enter on the numeric keypad carries KeypadModifier, so that one is ignored; with Ctrl,
        // Shift or Alt held the key is left to the normal handling.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QPushButton* p = o == lstGrp    ? cmdAggiungiGruppo
                             : o == lstSub  ? cmdAggiungiSottogruppo
                             : o == lstVoci ? cmdElimina
                                            : nullptr;
            if (p) {
                // The key is used up even while the button is disabled. Passed on, it could reach
                // the dialog, where Qt lets Enter press a default button.
                if (p->isEnabled()) p->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}
