/*
 * Edits the categories and, beside them, the sub-categories of the selected one. The base class
 * EditorTabella runs the browse and edit cycle, and the overrides here add the type, the in-use
 * flag, the hint panel and the sub-category list. StatoModifica ties the two halves together: the
 * sub-category, budget and listing commands act only while it is 0. Sub-categories are not part of
 * the category's edit: each is stored at once through a frmTabAsk prompt and SalvaSottogruppo.
 */
#include "masterdata/frmTabGruppi.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "masterdata/ListaGruppi.h"
#include "masterdata/VoceFiglia.h"
#include "masterdata/frmTabAsk.h"
#include "masterdata/frmTabGruppiBudget.h"
#include "masterdata/frmVarElencoGruppi.h"
#include "register/ChiaviGriglia.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/TABCancella.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmTabGruppi>;

const QString kCondizioneGruppo = QStringLiteral("GruppoID = ");

}  // namespace

frmTabGruppi& frmTabGruppi::Istanza() { return Unica::Istanza(); }

bool frmTabGruppi::Caricata() { return Unica::Caricata(); }

frmTabGruppi::frmTabGruppi()
    : EditorTabella(
          {QStringLiteral("frmTabGruppi"), QStringLiteral("Tabella gruppi e sottogruppi"), 25,
           QStringLiteral("T_GRUPPI"), &TDatiArchivio::rsGruppi, 30, QStringLiteral("Descrizione"),
           QStringLiteral("Specificare una descrizione del gruppo!")},
          frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    chkInUso = new QCheckBox(QStringLiteral("In uso"));
    chkInUso->setObjectName(QStringLiteral("chkInUso"));
    Label9 = new QLabel(QStringLiteral("Tipo:"));
    Label9->setObjectName(QStringLiteral("Label9"));
    optEnt = new QRadioButton(QStringLiteral("Entrata"));
    optEnt->setObjectName(QStringLiteral("optEnt"));
    optUsc = new QRadioButton(QStringLiteral("Uscita"));
    optUsc->setObjectName(QStringLiteral("optUsc"));
    optAll = new QRadioButton(QStringLiteral("Entrata ed uscita"));
    optAll->setObjectName(QStringLiteral("optAll"));
    cmdAiuto2 = new QPushButton;
    cmdAiuto2->setObjectName(QStringLiteral("cmdAiuto2"));
    cmdAiuto2->setToolTip(QStringLiteral("Informazioni sulla modifica del tipo"));
    cmdAiuto2->setIcon(IconaStandard(QStyle::SP_MessageBoxInformation));
    lblImpMod = new QLabel(QStringLiteral("Aiuto"));
    lblImpMod->setObjectName(QStringLiteral("lblImpMod"));
    lblImpMod->setFrameShape(QFrame::StyledPanel);
    lblImpMod->setWordWrap(true);
    lblImpMod->setMinimumWidth(260);
    lblImpMod->setVisible(false);
    // A QLabel has no clicked signal, so its mouse press is caught in eventFilter and passed to
    // lblImpMod_Click.
    lblImpMod->installEventFilter(this);
    AggiungiCampo(nullptr, chkInUso);
    AggiungiCampo(Label9, optEnt);
    AggiungiCampo(nullptr, optUsc);
    AggiungiCampo(nullptr, optAll);
    AggiungiCampo(nullptr, cmdAiuto2);
    AggiungiCampo(nullptr, lblImpMod);

    // The sub-categories and the two other buttons lie outside the edit panel:
    // they work in browse mode only.
    panSottogruppi = new QFrame(this);
    panSottogruppi->setObjectName(QStringLiteral("panSottogruppi"));
    static_cast<QFrame*>(panSottogruppi)->setFrameShape(QFrame::StyledPanel);
    lblSottogruppi = new QLabel(QStringLiteral("Elenco sottogruppi"), panSottogruppi);
    lblSottogruppi->setObjectName(QStringLiteral("lblSottogruppi"));
    lstSub = new QListWidget(panSottogruppi);
    lstSub->setObjectName(QStringLiteral("lstSub"));
    lstSub->setProperty("Sorted", true);
    lstSub->setMinimumSize(200, 220);
    cmdCreaSub = PulsanteEditor(panSottogruppi, "cmdCreaSub", QStringLiteral("C&rea nuovo"),
                                QStringLiteral("Aggiungere una nuova voce"));
    cmdModificaSub = PulsanteEditor(panSottogruppi, "cmdModificaSub", QStringLiteral("M&odifica"),
                                    QStringLiteral("Modificare la voce selezionata"));
    cmdCancellaSub = PulsanteEditor(panSottogruppi, "cmdCancellaSub", QStringLiteral("Elimina"),
                                    QStringLiteral("Eliminare la voce selezionata"));
    auto* bs = new QHBoxLayout;
    bs->addWidget(cmdCreaSub);
    bs->addWidget(cmdModificaSub);
    bs->addWidget(cmdCancellaSub);
    auto* ls = new QVBoxLayout(panSottogruppi);
    ls->addWidget(lblSottogruppi);
    ls->addWidget(lstSub, 1);
    ls->addLayout(bs);

    cmdBudget =
        PulsanteEditor(this, "cmdBudget", QStringLiteral("Budget ..."),
                       QStringLiteral("Gestione del budget associato al gruppo selezionato"));
    cmdElencoGruppi = PulsanteEditor(this, "cmdElencoGruppi", QStringLiteral("Elenco ..."),
                                     QStringLiteral("Elenco completo di gruppi e sottogruppi"));
    auto* altri = new QHBoxLayout;
    altri->addStretch();
    altri->addWidget(cmdBudget);
    altri->addWidget(cmdElencoGruppi);
    auto* colonna = new QVBoxLayout;
    colonna->addWidget(panSottogruppi, 1);
    colonna->addLayout(altri);
    // The cast is unchecked: the layout made by the base constructor has to stay a QBoxLayout for
    // this column to be added to it.
    static_cast<QBoxLayout*>(layout())->addLayout(colonna);

    AttivaRicercaGruppi(lstLst);
    connect(lstSub, &QListWidget::itemDoubleClicked, this, [this] { cmdModificaSub_Click(); });
    connect(cmdCreaSub, &QPushButton::clicked, this, [this] { cmdCreaSub_Click(); });
    connect(cmdModificaSub, &QPushButton::clicked, this, [this] { cmdModificaSub_Click(); });
    connect(cmdCancellaSub, &QPushButton::clicked, this, [this] { cmdCancellaSub_Click(); });
    connect(cmdAiuto2, &QPushButton::clicked, this, [this] { cmdAiuto2_Click(); });
    connect(cmdBudget, &QPushButton::clicked, this, [this] { cmdBudget_Click(); });
    connect(cmdElencoGruppi, &QPushButton::clicked, this, [this] { cmdElencoGruppi_Click(); });
}

void frmTabGruppi::CaricaLista() { CaricaListaGruppi(lstLst); }

// Shows the current row. The base call comes first because the caption further down is built from
// txt_sCod. The sub-category list is reloaded for the row's GruppoID, so it follows the selected
// category.
void frmTabGruppi::MostraCampi(jet::Recordset& rs) {
    EditorTabella::MostraCampi(rs);
    chkInUso->setChecked(NzNum(rs.Fields("InUso").Value()).toBool());
    switch (NzNum(rs.Fields("tpo").Value()).toInt()) {
        case 0:
            optEnt->setChecked(true);
            break;
        case 1:
            optUsc->setChecked(true);
            break;
        case 2:
            optAll->setChecked(true);
            break;
        // Another value of tpo leaves the radio buttons as the previous row set them.
        default:
            break;
    }
    lblSottogruppi->setText(QStringLiteral("Sottogruppi di: ") + txt_sCod->text());
    CaricaCTR(QStringLiteral("T_SOTTOGRUPPI"), lstSub, QString(),
              kCondizioneGruppo + QString::number(rs.Fields("GruppoID").Value().toInt()));
}

void frmTabGruppi::CancellaCampi() {
    EditorTabella::CancellaCampi();
    chkInUso->setChecked(false);
    lstSub->clear();
}

// Prepares the fields for a new category: in use and an expense, which ScriviCampi stores as tpo 1
// unless changed. The sub-category list is emptied, as there is no stored row yet to which
// sub-categories could belong.
void frmTabGruppi::NuovaVoce() {
    EditorTabella::CancellaCampi();
    chkInUso->setChecked(true);
    optUsc->setChecked(true);
    lblSottogruppi->setText(QStringLiteral("Sottogruppi"));
    lstSub->clear();
    lblImpMod->setText(QStringLiteral(
        "E' possibile scegliere qualsiasi tipo (entrata, uscita o entrambe) per il gruppo che si "
        "crea."));
}

// The type may not contradict the transactions that use the category.
void frmTabGruppi::DopoInizioModifica() {
    // State 2 is the change of an existing category. A new one has no transactions to contradict,
    // and NuovaVoce has already set its hint.
    if (StatoModifica != 2) return;
    lblImpMod->setText(QStringLiteral(
        "E' possibile scegliere qualsiasi tipo (entrata, uscita o entrambe) per il gruppo che si "
        "sta modificando."));
    jet::Database& db = *DatiArchivio().DbArchivio;
    const qint32 id = LeggiID(lstLst);
    // Tells whether the category has at least one transaction meeting the condition; LIMIT 1 stops
    // at the first. The condition becomes part of the SQL text, so it must be a literal from this
    // code, while the ID is bound as a parameter.
    const auto esiste = [&](const char* condizione) {
        jet::RecordsetPtr rs = db.OpenRecordset(
            QStringLiteral("SELECT MovID FROM T_Mov WHERE GruppoID = ? AND %1 LIMIT 1")
                .arg(QLatin1String(condizione)),
            jet::dbOpenSnapshot, {id});
        const bool trovato = !rs->Eof();
        rs->Close();
        return trovato;
    };
    const bool entrate = esiste("Ent > 0");
    const bool uscite = esiste("Usc > 0");
    // Income forbids "Uscita" and expense forbids "Entrata". With both present, say one
    // transaction with Ent 50 and another with Usc 20, "Entrata ed uscita" is the only type left
    // to choose. With neither, nothing is disabled and the general hint above stands.
    if (entrate && uscite) {
        lblImpMod->setText(QStringLiteral(
            "Informazioni sulla modifica del tipo: impossibile impostare solo 'ENTRATA' od "
            "'USCITA' perchè questo gruppo è usato da alcuni movimenti in entrambi i modi!"));
        optUsc->setEnabled(false);
        optEnt->setEnabled(false);
    } else if (entrate) {
        lblImpMod->setText(QStringLiteral(
            "Informazioni sulla modifica del tipo: impossibile impostare 'USCITA' perchè questo "
            "gruppo è usato da alcuni movimenti in modalità 'ENTRATA'!"));
        optUsc->setEnabled(false);
    } else if (uscite) {
        lblImpMod->setText(QStringLiteral(
            "Informazioni sulla modifica del tipo: impossibile impostare 'ENTRATA' perchè questo "
            "gruppo è usato da alcuni movimenti in modalità 'USCITA'!"));
        optEnt->setEnabled(false);
    }
}

void frmTabGruppi::ScriviCampi(jet::Recordset& rs) {
    EditorTabella::ScriviCampi(rs);
    rs.Fields("InUso") = chkInUso->isChecked();
    // The reverse of the switch in MostraCampi: 1 expense, 0 income, 2 both. The two mappings must
    // change together, or a category would come back with another type than the one saved.
    rs.Fields("tpo") = optUsc->isChecked() ? 1 : (optEnt->isChecked() ? 0 : 2);
}

void frmTabGruppi::cmdConferma_Click() {
    EditorTabella::cmdConferma_Click();
    // The state is read after the base has tried to save: if it is not 0 the edit is still open,
    // and the hint stays in view for it.
    if (StatoModifica == 0) lblImpMod->setVisible(false);
}

void frmTabGruppi::cmdAnnulla_Click() {
    lblImpMod->setVisible(false);
    EditorTabella::cmdAnnulla_Click();
}

void frmTabGruppi::cmdAiuto2_Click() { lblImpMod->setVisible(!lblImpMod->isVisible()); }

void frmTabGruppi::lblImpMod_Click() { lblImpMod->setVisible(false); }

// Deleting a category: the sub-categories go with the category (the archive's cascade); the
// grouping rows that name it or them go in the same transaction, so none is
// left naming a vanished row. A used category or sub-category refuses it all.
void frmTabGruppi::EliminaVoce() {
    // Both placeholders take the category's ID, the first for rows naming the category itself, the
    // second for rows naming one of its sub-categories. The subquery reads T_Sottogruppi, so this
    // has to run while the sub-categories still exist; after the cascade it would find none and
    // leave their grouping rows behind.
    TABCancella(rsTabella, lstLst, QString(), [](qint32 id) {
        DatiArchivio().DbArchivio->Execute(
            QStringLiteral(
                "DELETE FROM T_RaggruppamentiRighe WHERE GruppoID = ? OR SottogruppoID IN "
                "(SELECT SottogruppoID FROM T_Sottogruppi WHERE GruppoID = ?)"),
            {id, id});
    });
}

// Prompts for a sub-category's name, at most 30 characters, until it is stored or the prompt is
// left. An ID of 0 means a new one. The prompt's answer is not used here, since SalvaSottogruppo
// has by then updated the list.
void frmTabGruppi::ChiediSottogruppo(const QString& testo, qint32 ID) {
    frmTabAsk::ChiediFinoASalvato(testo, 30, lstSub, 200, -200, [this, ID](const QString& nome) {
        // SalvaSottogruppo writes to its ID argument, so each attempt gets a fresh copy and starts
        // again from the ID first asked for.
        qint32 sottogruppo = ID;
        return SalvaSottogruppo(sottogruppo, nome);
    });
}

void frmTabGruppi::cmdCreaSub_Click() {
    // The selected category becomes the parent of the new row, so without a selection there is
    // nothing to add to.
    if (StatoModifica != 0 || LeggiID(lstLst) == 0) return;
    ChiediSottogruppo(QString(), 0);
}

void frmTabGruppi::cmdModificaSub_Click() {
    if (StatoModifica != 0) return;
    const qint32 id = LeggiID(lstSub);
    if (id == 0) return;
    ChiediSottogruppo(Lista(lstSub).Text(), id);
}

void frmTabGruppi::cmdCancellaSub_Click() {
    if (StatoModifica != 0) return;
    try {
        // The grouping rows naming the sub-category are deleted through the callback, so none is
        // left pointing at a missing row.
        TABCancella(DatiArchivio().rsSottogruppi, lstSub, QString(), [](qint32 id) {
            DatiArchivio().DbArchivio->Execute(
                QStringLiteral("DELETE FROM T_RaggruppamentiRighe WHERE SottogruppoID = ?"), {id});
        });
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdCancellaSub"));
    }
}

// Stores one sub-category under the selected category and says whether it worked; false makes the
// prompt ask again. Errors are reported here and do not leave the method. On success ID holds the
// stored row's ID, which for a new row differs from the 0 passed in.
bool frmTabGruppi::SalvaSottogruppo(qint32& ID, const QString& Desc) {
    try {
        const jet::RecordsetPtr& rsSub = DatiArchivio().rsSottogruppi;
        // The recordset is shared, so the index is set here before ScriviVoceFiglia looks the row
        // up by its ID.
        rsSub->setIndex(QStringLiteral("00i"));
        const qint32 gruppo = LeggiID(lstLst);
        const qint32 scritta =
            ScriviVoceFiglia(rsSub, ID, Desc, QStringLiteral("GruppoID"), gruppo);
        // 0 means that the row to change is no longer there; nothing was written.
        if (scritta == 0) return false;
        ID = scritta;
        CaricaCTR(QStringLiteral("T_SOTTOGRUPPI"), lstSub, QString(),
                  kCondizioneGruppo + QString::number(gruppo));
        // The reload rebuilds the entries, so the stored one is selected again by its ID and not
        // by its former position.
        SelezionaID(lstSub, ID);
        lstSub->setFocus();
        return true;
    } catch (const Errore& e) {
        // A name already taken under this category is an ordinary answer to the prompt and gets a
        // plain message; other errors go to the general handler.
        if (e.Number == jet::err::Duplicato)
            MessaggioSemplice(QStringLiteral("Sottogruppo già esistente!"));
        else
            GestioneErrore(objectName() + QStringLiteral("!SalvaSottogruppo"));
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!SalvaSottogruppo"));
    }
    return false;
}

void frmTabGruppi::AggiornaRegistro() {
    // Leaving with Esc passes on no choice: the selected sub-category is remembered as 0.
    IDSottogruppoSelezionato = LasciataConEsc(this) ? 0 : LeggiID(lstSub);
    // The pick list is refilled, then both grid columns are rewritten, since categories and
    // sub-categories can each have been renamed here.
    frmLST::Istanza().Carica(ListaGruppi, 0);
    AggiornaColonnaRegistro(ChiaviGriglia::Gruppo);
    AggiornaColonnaRegistro(ChiaviGriglia::Sottogruppo);
}

void frmTabGruppi::cmdBudget_Click() {
    if (StatoModifica != 0) return;
    frmTabGruppiBudget::Istanza().Carica(LeggiID(lstLst));
}

void frmTabGruppi::cmdElencoGruppi_Click() {
    if (StatoModifica != 0) return;
    auto* f = new frmVarElencoGruppi(this);
    f->exec();
}

// The hint panel's click.
bool frmTabGruppi::eventFilter(QObject* o, QEvent* e) {
    // A press on the hint is consumed; other events go on to the base class, which may be
    // filtering widgets of its own.
    if (o == lblImpMod && e->type() == QEvent::MouseButtonPress) {
        lblImpMod_Click();
        return true;
    }
    return EditorTabella::eventFilter(o, e);
}
