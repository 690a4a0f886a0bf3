/*
 * Edits the name and note of each grouping through the EditorTabella base and shows beside them
 * the categories and sub-categories it contains. Selecting a grouping lets the base fill the
 * fields, then AggiornaVoci reads its rows from a query. Those rows are changed in a separate
 * modal dialog, after which they are read again. The overrides call the base method first and then
 * add the note, the label or the rows.
 */
#include "masterdata/frmTabRaggruppamenti.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "masterdata/CasellaNote.h"
#include "masterdata/frmTabRaggruppamentiAdd.h"
#include "register/frmMain.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

using Unica = win::IstanzaUnica<frmTabRaggruppamenti>;

}  // namespace

frmTabRaggruppamenti& frmTabRaggruppamenti::Istanza() { return Unica::Istanza(); }

bool frmTabRaggruppamenti::Caricata() { return Unica::Caricata(); }

frmTabRaggruppamenti::frmTabRaggruppamenti()
    : EditorTabella(
          {QStringLiteral("frmTabRaggruppamenti"), QStringLiteral("Tabella raggruppamenti"), 31,
           QStringLiteral("T_RAGGRUPPAMENTI"), &TDatiArchivio::rsRaggruppamenti, 30,
           QStringLiteral("Descrizione"),
           QStringLiteral("Specificare una descrizione del raggruppamento!")},
          frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    Label1 = new QLabel(QStringLiteral("Note"));
    Label1->setObjectName(QStringLiteral("Label1"));
    txtNote = NuovaCasellaNote(cmdConferma);
    AggiungiCampo(Label1, txtNote);

    // Outside the edit panel: the rows change only in browse mode.
    auto* pannello = new QFrame(this);
    pannello->setFrameShape(QFrame::StyledPanel);
    panSottogruppi = pannello;
    panSottogruppi->setObjectName(QStringLiteral("panSottogruppi"));
    lblRaggruppamento =
        new QLabel(QStringLiteral("Elenco voci del raggruppamento"), panSottogruppi);
    lblRaggruppamento->setObjectName(QStringLiteral("lblRaggruppamento"));
    lstVoci = new QListWidget(panSottogruppi);
    lstVoci->setObjectName(QStringLiteral("lstVoci"));
    lstVoci->setProperty("Sorted", true);
    lstVoci->setMinimumSize(240, 220);
    cmdAggiungi = new QPushButton(QStringLiteral("M&odifica"), panSottogruppi);
    cmdAggiungi->setObjectName(QStringLiteral("cmdAggiungi"));
    cmdAggiungi->setToolTip(QStringLiteral("Aggiungere o eliminare voci dal raggruppamento"));
    cmdAggiungi->setIcon(IconaStandard(QStyle::SP_FileDialogDetailedView));
    auto* l = new QVBoxLayout(panSottogruppi);
    l->addWidget(lblRaggruppamento);
    l->addWidget(lstVoci, 1);
    l->addWidget(cmdAggiungi, 0, Qt::AlignRight);
    // The cast is unchecked: it relies on the base constructor having given the window a box
    // layout. If EditorTabella changes its layout type, this line must change with it.
    static_cast<QBoxLayout*>(layout())->addWidget(panSottogruppi);

    connect(cmdAggiungi, &QPushButton::clicked, this, [this] { cmdAggiungi_Click(); });
}

// The list is emptied first, so a grouping without rows shows an empty list. Exceptions are not
// caught here; both callers do that.
void frmTabRaggruppamenti::AggiornaVoci(qint32 ID) {
    lstVoci->clear();
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT RaggruppamentoRigaID, GruppoIntero, Gruppo, Sottogruppo "
                       "FROM Q_RaggruppamentiElencoRighe WHERE RaggruppamentoID = ?"),
        jet::dbOpenSnapshot, {ID});
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString intero = NzStr(rs->Fields("GruppoIntero").Value());
        const QString testo =
            !intero.isEmpty()
                ? QStringLiteral("Gruppo: ") + intero
                : QStringLiteral("Sottogr.: ") + NzStr(rs->Fields("Gruppo").Value()) +
                      QStringLiteral(" \\ ") + NzStr(rs->Fields("Sottogruppo").Value());
        AggiungiVoce(lstVoci, testo, rs->Fields("RaggruppamentoRigaID").Value().toInt());
    }
    rs->Close();
}

void frmTabRaggruppamenti::MostraCampi(jet::Recordset& rs) {
    // The base goes first because the label below takes the name from txt_sCod.
    EditorTabella::MostraCampi(rs);
    txtNote->setPlainText(NzStr(rs.Fields("Note").Value()));
    lblRaggruppamento->setText(QStringLiteral("Elenco voci appartenenti al raggr. ") +
                               txt_sCod->text());
}

// The rows follow the selection, also when its grouping is no longer found.
void frmTabRaggruppamenti::lstLst_Click() {
    // The base runs before the rows are read: a CancellaCampi called during it would otherwise
    // empty the list just filled.
    EditorTabella::lstLst_Click();
    try {
        const qint32 id = LeggiID(lstLst);
        // With nothing selected no query is run, and the rows stay as the base call left them.
        if (id != 0) AggiornaVoci(id);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!lstLst_Click"));
    }
}

void frmTabRaggruppamenti::CancellaCampi() {
    EditorTabella::CancellaCampi();
    txtNote->clear();
    lblRaggruppamento->setText(QStringLiteral("Elenco voci del raggruppamento"));
    lstVoci->clear();
}

void frmTabRaggruppamenti::ScriviCampi(jet::Recordset& rs) {
    EditorTabella::ScriviCampi(rs);
    // Blanks and line breaks are cut only at the two ends; those inside the note stay. A note of
    // blanks alone becomes an empty text.
    rs.Fields("Note") = txtNote->toPlainText().trimmed();
}

void frmTabRaggruppamenti::cmdAggiungi_Click() {
    const qint32 id = LeggiID(lstLst);
    // The rows belong to a stored grouping, so one must be selected, and no edit of its name or
    // note may be in progress.
    if (StatoModifica != 0 || id == 0) return;
    try {
        auto* f = new frmTabRaggruppamentiAdd(id, this);
        f->exec();
        // Read again however the dialog was left, with the ID taken before it opened, so the list
        // shows what is now stored for that same grouping.
        AggiornaVoci(id);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdAggiungi"));
    }
}
