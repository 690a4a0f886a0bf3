/*
 * Shows the rows of T_Valute and moves the archive's rates and budgets on to another main
 * currency. The button handler resolves the selected line to an ID, hands it to
 * ImpostaValutaPrincipale and refills the list only if that reports a change. The rebasing itself
 * is a free function that needs no window: it works on the shared recordset and database of
 * DatiArchivio(), and everything it writes there stands or falls with one transaction.
 */
#include "masterdata/frmTabValutaSelPrincipale.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "platform/grid/FormatoNumero.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmTabValutaSelPrincipale>;

QPushButton* pulsante(QWidget* genitore, const char* nome, const QString& testo) {
    auto* p = new QPushButton(testo, genitore);
    p->setObjectName(QString::fromLatin1(nome));
    return p;
}

bool vero(const QVariant& v) { return !v.isNull() && v.toBool(); }

}  // namespace

// The main window is proposed as owner only when this call is going to create the window and the
// caller named none.
frmTabValutaSelPrincipale& frmTabValutaSelPrincipale::Istanza(QWidget* proprietario) {
    if (!Unica::Caricata() && !proprietario && frmMain::Caricata())
        proprietario = &frmMain::Istanza();
    return Unica::Istanza(proprietario);
}

bool frmTabValutaSelPrincipale::Caricata() { return Unica::Caricata(); }

frmTabValutaSelPrincipale::frmTabValutaSelPrincipale(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTabValutaSelPrincipale"));
    setWindowTitle(QStringLiteral("Valuta principale"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Closing destroys the object, so a reference obtained from Istanza() must not be used after
    // the window has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContextID", 30);

    Label1 = new QLabel(QStringLiteral("Fare clic sul nome della valuta che si desidera far "
                                       "diventare quella principale e premere il pulsante "
                                       "\"Imposta come valuta principale\"."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    lst = new QTreeWidget(this);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setColumnCount(4);
    lst->setHeaderLabels(
        {QStringLiteral("Valuta"), QStringLiteral("Sigla"), QStringLiteral("Cambio"), QString()});
    lst->setRootIsDecorated(false);
    lst->setSelectionMode(QAbstractItemView::SingleSelection);
    lst->header()->setStretchLastSection(true);
    lst->setColumnWidth(0, 160);
    lst->setColumnWidth(1, 60);
    lst->setColumnWidth(2, 110);
    lst->setMinimumSize(420, 200);
    cmdImposta = pulsante(this, "cmdImposta", QStringLiteral("&Imposta come valuta principale"));
    cmdImposta->setDefault(true);
    cmdEsci = pulsante(this, "cmdEsci", QStringLiteral("Esci"));
    cmdAiuto = pulsante(this, "cmdAiuto", QString());
    cmdAiuto->setToolTip(QStringLiteral("Guida in linea"));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdImposta);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addWidget(cmdEsci);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(Label1);
    tutto->addWidget(lst, 1);
    tutto->addLayout(pulsanti);
    tutto->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdImposta, &QPushButton::clicked, this, [this] { cmdImposta_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { cmdAiuto_Click(); });
    AttivaAiutoF1(this);

    // Form_Load
    try {
        AggiornaLista();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmTabValutaSelPrincipale!Form_Load"));
    }
}

// The rows are read again from the archive at each call, so after a change the list shows the
// rebased rates. The current line is set once the loop is over; with no row flagged as main, none
// is selected here.
void frmTabValutaSelPrincipale::AggiornaLista() {
    lst->clear();
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT * FROM T_Valute ORDER BY ValutaID"), jet::dbOpenSnapshot);
    QTreeWidgetItem* principale = nullptr;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto* riga = new QTreeWidgetItem(lst);
        riga->setText(0, NzStr(rs->Fields("Desc").Value()));
        riga->setText(1, NzStr(rs->Fields("Valuta").Value()));
        // The mask gives at least one decimal and at most eight, so a rate with more digits is
        // shown shortened while the stored value keeps them.
        riga->setText(2, grid::FormattaNumeroCella(NzNum(rs->Fields("cambio").Value()).toDouble(),
                                                   QStringLiteral("#,##0.0#######"))
                             .trimmed());
        riga->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        const bool main = vero(rs->Fields("Principale").Value());
        riga->setText(3, main ? QStringLiteral("Principale") : QString());
        if (main) principale = riga;
    }
    rs->Close();
    if (principale) lst->setCurrentItem(principale);
}

// Each stored rate is divided by R, the chosen currency's rate before the change. With rates 1, 2
// and 0.5, choosing the second gives 0.5, 1 and 0.25. The budgets are divided by the same R.
bool ImpostaValutaPrincipale(qint32 valutaID) {
    TDatiArchivio& d = DatiArchivio();
    if (valutaID == 0 || valutaID == d.IDValutaPrincipale) return false;
    jet::Database& db = *d.DbArchivio;
    jet::RecordsetPtr valute = d.rsValute;
    // This recordset is shared through DatiArchivio(): the index set here and the record reached
    // by TrovaID remain in place after the return, so other users of it cannot count on their
    // earlier position.
    valute->setIndex(QStringLiteral("00i"));
    {
        jet::Transazione t(db);
        try {
            // The old flag is cleared before the new one is set, and inside the transaction, so
            // the archive is not left without a main currency if a later step fails.
            db.Execute(QStringLiteral("Q_ValuteAnnullaPrincipale"));
            if (!TrovaID(valute, valutaID)) return false;  // the guard undoes the clearing
            // R is copied now because the loop below also divides the chosen currency's own row,
            // whose stored rate becomes 1; reading it again afterwards would give the wrong
            // divisor.
            double R = NzNum(valute->Fields("cambio").Value()).toDouble();
            // Without a rate of its own the others cannot be rebased: they stay,
            // and the main currency takes 1, as a main currency always has.
            const bool senzaCambio = R == 0;
            if (senzaCambio) R = 1;
            valute->Edit();
            valute->Fields("Principale") = true;
            if (senzaCambio) valute->Fields("cambio") = 1.0;
            // Stored before the second recordset is opened, so that the loop reads the rate 1 just
            // given to a currency that had none and leaves it at 1 / 1.
            valute->Update();

            jet::RecordsetPtr rs = db.OpenRecordset(
                QStringLiteral("SELECT * FROM T_Valute ORDER BY ValutaID"), jet::dbOpenDynaset);
            for (; !rs->Eof(); rs->MoveNext()) {
                const QVariant cambio = rs->Fields("cambio").Value();
                // A missing rate stays null instead of turning into a zero.
                if (cambio.isNull()) continue;
                rs->Edit();
                rs->Fields("cambio") = cambio.toDouble() / R;
                rs->Update();
            }
            rs->Close();

            jet::RecordsetPtr gruppi = db.OpenRecordset(
                QStringLiteral("SELECT * FROM T_Gruppi ORDER BY GruppoID"), jet::dbOpenDynaset);
            for (; !gruppi->Eof(); gruppi->MoveNext()) {
                gruppi->Edit();
                for (int m = 1; m <= 12; ++m) {
                    const QString campo = QStringLiteral("budget") + QString::number(m);
                    // Whole amounts first, a half to the even neighbour.
                    const double intero =
                        std::nearbyint(NzNum(gruppi->Fields(campo).Value()).toDouble());
                    gruppi->Fields(campo) = intero / R;
                }
                gruppi->Update();
            }
            gruppi->Close();
            t.Commit();
        } catch (...) {
            // The shared recordset outlives this function, so an edit left open on it is dropped
            // before the error goes on to the caller. The transaction guard is still alive at this
            // point and ends when the exception leaves the block.
            valute->AnnullaModifica();
            throw;
        }
    }
    d.IDValutaPrincipale = valutaID;
    return true;
}

void frmTabValutaSelPrincipale::cmdImposta_Click() {
    try {
        if (lst->topLevelItemCount() == 0 || !lst->currentItem()) return;
        // The lines carry no ID, so the currency is looked up by the description shown in the
        // first column. Changing what that column displays would break the lookup.
        const qint32 id =
            CercaIDDesc(QStringLiteral("T_Valute"), lst->currentItem()->text(0).trimmed());
        // When nothing was changed the list is left alone, which also keeps the user's selection.
        if (!ImpostaValutaPrincipale(id)) return;
        AggiornaLista();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmTabValutaSelPrincipale!cmdImposta_Click"));
    }
}

void frmTabValutaSelPrincipale::cmdEsci_Click() { close(); }

void frmTabValutaSelPrincipale::cmdAiuto_Click() { AiutoContestuale(this); }
