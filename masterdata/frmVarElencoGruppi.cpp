/*
 * Builds a modal dialog that lists the categories and their sub-categories in one grid and can
 * print it. The constructor lays out the widgets, connects the buttons and ends with Form_Load,
 * which reads T_Gruppi and, for each category, T_Sottogruppi, writing one row per record under a
 * shaded heading for each type. While writing, it notes the row numbers of headings and
 * categories; cmdStampa_Click hands them to the print window together with the grid.
 */
#include "masterdata/frmVarElencoGruppi.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/grid/F1Book.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Guida.h"
#include "startup/frmStampaGrid.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

// The three colour bytes are all 227, so the value (14935011) is the same grey whichever end red
// is stored at.
constexpr long GrigioChiaro = 227 + 227 * 256 + 227 * 65536;

// Types other than 0 and 1 share the last heading, so a value such as 2 still gets a text.
QString Intestazione(int tipo) {
    switch (tipo) {
        case 0:
            return QStringLiteral("ENTRATE");
        case 1:
            return QStringLiteral("USCITE");
        default:
            return QStringLiteral("ENTRATE & USCITE");
    }
}

}  // namespace

frmVarElencoGruppi::frmVarElencoGruppi(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVarElencoGruppi"));
    setWindowTitle(QStringLiteral("Elenco gruppi / sottogruppi"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The dialog deletes itself when closed, so it must be created with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setProperty("HelpContextID", 106);
    AttivaAiutoF1(this);

    Panel3D1 = new QFrame(this);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));
    Panel3D1->setFrameShape(QFrame::StyledPanel);
    grd = new F1Book(Panel3D1);
    grd->setObjectName(QStringLiteral("grd"));
    grd->setMinimumSize(360, 420);
    auto* lp = new QVBoxLayout(Panel3D1);
    lp->addWidget(grd);

    cmdStampa = new QPushButton(QStringLiteral("&Stampa"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdStampa->setToolTip(QStringLiteral("Stampa"));
    cmdAiuto = new QPushButton(QStringLiteral("?"), this);
    cmdAiuto->setObjectName(QStringLiteral("cmdAiuto"));
    cmdAiuto->setToolTip(QStringLiteral("Guida in linea"));
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdStampa);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addWidget(cmdEsci);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel3D1, 1);
    layout->addLayout(pulsanti);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { cmdAiuto_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });

    // Comes last because it writes into grd, which must exist by then.
    Form_Load();
}

void frmVarElencoGruppi::Form_Load() {
    try {
        InizializzaGriglia(grd);
        grd->ModificaInCella(false);
        grd->LarghezzaColonnaTwip(1, 4800);
        jet::Database& db = *DatiArchivio().DbArchivio;
        // Sorting by ifnull(tpo, 0) puts categories without a type among those of type 0, in a
        // single alphabetical run. The heading logic below relies on equal types being adjacent.
        jet::RecordsetPtr rs =
            db.OpenRecordset(QStringLiteral("SELECT GruppoID, Desc, tpo FROM T_Gruppi "
                                            "ORDER BY ifnull(tpo, 0), Desc COLLATE ITALIANO"),
                             jet::dbOpenSnapshot);
        int riga = 0;
        // Differs from 0, so the first category opens a heading even when its type is 0.
        int tipoPrecedente = -1;
        while (!rs->Eof()) {
            const int tipo = NzNum(rs->Fields("tpo").Value()).toInt();
            if (tipo != tipoPrecedente) {
                tipoPrecedente = tipo;
                // The row counter moves on before each write, so rows start at 1. A type 0
                // category with two sub-categories takes row 1 for the heading, 2 for itself, 3
                // and 4 for them; a type 1 category then has its heading on row 5 and itself on
                // row 6. This gives righeTipi_ {1, 5} and righeGruppi_ {2, 6}.
                ++riga;
                ScriviCella(grd, Intestazione(tipo), riga, 1, 3,
                            {.grassetto = true, .rossoSeNegativo = true});
                righeTipi_.push_back(riga);
                grd->SelezionaArea(riga, -1, riga, -1);
                grd->ImpostaRiempimento(1, GrigioChiaro, GrigioChiaro);
            }
            ++riga;
            ScriviCella(grd, NzStr(rs->Fields("Desc").Value()), riga, 1, 2,
                        {.grassetto = true, .rossoSeNegativo = true});
            righeGruppi_.push_back(riga);
            jet::RecordsetPtr sub =
                db.OpenRecordset(QStringLiteral("SELECT Desc FROM T_Sottogruppi WHERE GruppoID = ? "
                                                "ORDER BY Desc COLLATE ITALIANO"),
                                 jet::dbOpenSnapshot, {rs->Fields("GruppoID").Value()});
            while (!sub->Eof()) {
                ++riga;
                ScriviCella(grd, QStringLiteral("    ") + NzStr(sub->Fields(0).Value()), riga, 1, 2,
                            {.rossoSeNegativo = true});
                sub->MoveNext();
            }
            sub->Close();
            rs->MoveNext();
        }
        rs->Close();
        // With no categories riga is still 0, and the grid keeps the extent it had.
        if (riga > 0) grd->UltimaRiga(riga);
        grd->SelezionaArea(1, 1, 1, 1);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmVarElencoGruppi!Form_Load"));
    }
}

void frmVarElencoGruppi::cmdStampa_Click() {
    // The outer level comes first: type headings, then categories.
    frmStampaGrid::Istanza().Mostra(grd, QStringLiteral("Gruppi"), true,
                                    {.righeGruppo = {righeTipi_, righeGruppi_}});
}

void frmVarElencoGruppi::cmdEsci_Click() { close(); }

void frmVarElencoGruppi::cmdAiuto_Click() { AiutoContestuale(this); }
