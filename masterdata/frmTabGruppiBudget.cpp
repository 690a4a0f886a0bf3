#include "masterdata/frmTabGruppiBudget.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "analyses/frmAnaBudgetProspetto.h"
#include "analyses/frmAnaBudgetScostamento.h"
#include "masterdata/ListaGruppi.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Numeri.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/FinestraNelloSchermo.h"
#include "startup/Griglie.h"
#include "startup/Liste.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmTabGruppiBudget>;

const char* const kMesi[] = {"",    "Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                             "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

const QString kFormato = QStringLiteral("#,##0");

// Half to even; never -0.
double Intero(double v) { return std::nearbyint(v) + 0.0; }

// An amount box of whole numbers: digits, minus, Backspace and Escape.
CasellaMascherata* Casella(QWidget* genitore, const QString& nome) {
    auto* c = new CasellaMascherata(genitore);
    c->setObjectName(nome);
    c->ImpostaFormato(kFormato);
    c->FiltroTasti = FiltroInteri;
    c->setAlignment(Qt::AlignRight);
    c->setMaxLength(14);
    return c;
}

}  // namespace

double BudgetDaTesto(const QString& testo, int tpo) {
    double v = 0;
    if (!NumeroMascherato(testo, &v) || !win::ImportoNeiLimiti(v)) v = 0;
    v = Intero(v);
    if (tpo == 0) return std::fabs(v);
    if (tpo == 1) return -std::fabs(v);
    return v;
}

frmTabGruppiBudget& frmTabGruppiBudget::Istanza() { return Unica::Istanza(); }

bool frmTabGruppiBudget::Caricata() { return Unica::Caricata(); }

frmTabGruppiBudget::frmTabGruppiBudget()
    : EditorTabella(
          {QStringLiteral("frmTabGruppiBudget"), QStringLiteral("Impostazione budget annuale"), 73,
           QStringLiteral("T_GRUPPI"), &TDatiArchivio::rsGruppi, 30, QStringLiteral("Descrizione"),
           QString()},
          frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    SenzaCreaElimina();
    // The budgets are edited under the category's name shown in panInfo: the
    // name box has no place here.
    Label8->hide();
    txt_sCod->hide();

    // The twelve months in two columns, January to June and July to December:
    // the window fits a small screen whole. On a smaller one only they scroll,
    // the assisted entry's and every other button in view. The holder is one
    // of the panel's, so that the boxes follow the browse/edit switch.
    auto* mesi = new QWidget;
    mesi->setObjectName(QStringLiteral("panModificheMesi"));
    mesi->setProperty("Tag", QStringLiteral("NODISABLE"));
    ParteScorrevole(mesi);
    auto* griglia = new QGridLayout(mesi);
    griglia->setContentsMargins(0, 0, 0, 0);
    constexpr int kMesiPerColonna = 6;
    txtBudget[0] = nullptr;
    Label2[0] = nullptr;
    for (int m = 1; m <= 12; ++m) {
        Label2[m] = new QLabel(QString::fromLatin1(kMesi[m]), mesi);
        Label2[m]->setObjectName(QStringLiteral("Label2(%1)").arg(m));
        txtBudget[m] = Casella(mesi, QStringLiteral("txtBudget(%1)").arg(m));
        txtBudget[m]->installEventFilter(this);
        const int riga = (m - 1) % kMesiPerColonna, colonna = (m - 1) / kMesiPerColonna * 2;
        griglia->addWidget(Label2[m], riga, colonna);
        griglia->addWidget(txtBudget[m], riga, colonna + 1);
    }
    griglia->setColumnStretch(1, 1);
    griglia->setColumnStretch(3, 1);
    AggiungiCampo(nullptr, mesi);
    Label1 = new QLabel(QStringLiteral("Anno"));
    Label1->setObjectName(QStringLiteral("Label1"));
    panAnno = new QLabel;
    panAnno->setObjectName(QStringLiteral("panAnno"));
    panAnno->setProperty("Tag", QStringLiteral("NODISABLE"));
    panAnno->setFrameShape(QFrame::StyledPanel);
    panAnno->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AggiungiCampo(Label1, panAnno);
    panInfo = new QLabel;
    panInfo->setObjectName(QStringLiteral("panInfo"));
    panInfo->setProperty("Tag", QStringLiteral("NODISABLE"));
    panInfo->setFrameShape(QFrame::StyledPanel);
    // Its two lines whole, in a large font too, when the window is short.
    constexpr int kRigheInfo = 2;
    panInfo->setMinimumHeight(std::max(
        40, kRigheInfo * panInfo->fontMetrics().lineSpacing() + 2 * panInfo->frameWidth()));
    AggiungiCampo(nullptr, panInfo);

    panModifiche2 = new QGroupBox(QStringLiteral(" Inserimento assistito "));
    panModifiche2->setObjectName(QStringLiteral("panModifiche2"));
    optAssistAnno = new QRadioButton(QStringLiteral("Annuale"), panModifiche2);
    optAssistAnno->setObjectName(QStringLiteral("optAssistAnno"));
    optAssistAnno->setChecked(true);
    optAssistMese = new QRadioButton(QStringLiteral("Mensile"), panModifiche2);
    optAssistMese->setObjectName(QStringLiteral("optAssistMese"));
    lblTipoAssist = new QLabel(QStringLiteral("Importo complessivo budget annuale"), panModifiche2);
    lblTipoAssist->setObjectName(QStringLiteral("lblTipoAssist"));
    txtAssist = Casella(panModifiche2, QStringLiteral("txtAssist"));
    cmdRiempire = new QPushButton(QStringLiteral("Riempire valori singoli mesi"), panModifiche2);
    cmdRiempire->setObjectName(QStringLiteral("cmdRiempire"));
    auto* la = new QGridLayout(panModifiche2);
    la->addWidget(optAssistAnno, 0, 0);
    la->addWidget(optAssistMese, 0, 1);
    la->addWidget(lblTipoAssist, 1, 0, 1, 2);
    la->addWidget(txtAssist, 2, 0);
    la->addWidget(cmdRiempire, 2, 1);
    AggiungiCampo(nullptr, panModifiche2);

    cmdAnaScostamenti = new QPushButton(QStringLiteral("&Analisi scostamenti budget ..."), this);
    cmdAnaScostamenti->setObjectName(QStringLiteral("cmdAnaScostamenti"));
    cmdProspetto = new QPushButton(QStringLiteral("&Prospetto budget annuale ..."), this);
    cmdProspetto->setObjectName(QStringLiteral("cmdProspetto"));
    // In the bottom row, usable while browsing as the row's other buttons.
    AggiungiPulsante(cmdAnaScostamenti);
    AggiungiPulsante(cmdProspetto);

    AttivaRicercaGruppi(lstLst);
    connect(optAssistAnno, &QRadioButton::clicked, this, [this] { optAssistAnno_Click(); });
    connect(optAssistMese, &QRadioButton::clicked, this, [this] { optAssistMese_Click(); });
    connect(cmdRiempire, &QPushButton::clicked, this, [this] { cmdRiempire_Click(); });
    connect(cmdAnaScostamenti, &QPushButton::clicked, this, [this] { cmdAnaScostamenti_Click(); });
    connect(cmdProspetto, &QPushButton::clicked, this, [this] { cmdProspetto_Click(); });
}

void frmTabGruppiBudget::CaricaLista() { CaricaListaGruppi(lstLst); }

void frmTabGruppiBudget::MostraTotale(double totale) { MostraImportoCtl(panAnno, totale, 0); }

void frmTabGruppiBudget::MostraCampi(jet::Recordset& rs) {
    panInfo->setText(QStringLiteral("Gruppo ") + NzStr(rs.Fields("Desc").Value()) +
                     QStringLiteral("\nImporti espressi in ") + DescValutaRisorsa(0));
    txtAssist->clear();
    double totale = 0;
    for (int m = 1; m <= 12; ++m) {
        const double v =
            Intero(NzNum(rs.Fields(QStringLiteral("budget%1").arg(m)).Value()).toDouble());
        txtBudget[m]->ImpostaValore(v);
        totale += v;
    }
    MostraTotale(totale);
}

void frmTabGruppiBudget::CancellaCampi() {
    for (int m = 1; m <= 12; ++m) txtBudget[m]->ImpostaValore(0);
    panAnno->clear();
    txtAssist->clear();
    panInfo->clear();
}

void frmTabGruppiBudget::cmdVaria_Click() {
    EditorTabella::cmdVaria_Click();
    if (StatoModifica == 2) txtBudget[1]->setFocus();
}

// Each box made whole and signed by the category's stored type.
void frmTabGruppiBudget::txtBudget_LostFocus() {
    const int tpo = TipoGruppo(LeggiID(lstLst));
    double totale = 0;
    for (int m = 1; m <= 12; ++m) {
        const double v = BudgetDaTesto(txtBudget[m]->TestoLetto(), tpo);
        txtBudget[m]->ImpostaValore(v);
        totale += v;
    }
    MostraTotale(totale);
}

// The monthly amount rounded down, then the sign and the total.
void frmTabGruppiBudget::cmdRiempire_Click() {
    if (StatoModifica == 0) return;
    double importo = 0;
    if (txtAssist->Importo(&importo)) {
        const double mese = optAssistAnno->isChecked() ? importo / 12 : importo;
        for (int m = 1; m <= 12; ++m) txtBudget[m]->ImpostaValore(std::floor(mese) + 0.0);
    }
    txtBudget_LostFocus();
}

void frmTabGruppiBudget::optAssistAnno_Click() {
    lblTipoAssist->setText(QStringLiteral("Importo complessivo budget annuale"));
}

void frmTabGruppiBudget::optAssistMese_Click() {
    lblTipoAssist->setText(QStringLiteral("Importo singolo budget mensile"));
}

// No name to check; the twelve budgets are stored as their boxes show them.
bool frmTabGruppiBudget::ControllaDati() { return true; }

void frmTabGruppiBudget::ScriviCampi(jet::Recordset& rs) {
    // The row's type as TipoGruppo reads it (Null as 0), so that the stored
    // budgets are the ones the boxes show.
    const int tpo = NzNum(rs.Fields("tpo").Value()).toInt();
    for (int m = 1; m <= 12; ++m)
        rs.Fields(QStringLiteral("budget%1").arg(m)) = BudgetDaTesto(txtBudget[m]->TestoLetto(), tpo);
}

void frmTabGruppiBudget::cmdAnaScostamenti_Click() {
    if (StatoModifica != 0) return;
    frmAnaBudgetScostamento::Istanza().Carica(1, 12, Mostrato().Anno(), this);
}

void frmTabGruppiBudget::cmdProspetto_Click() {
    if (StatoModifica != 0) return;
    frmAnaBudgetProspetto::Istanza().MostraModale(this);
}

// Leaving a month box signs and totals the budgets (the boxes filter their
// keys themselves).
bool frmTabGruppiBudget::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && o->objectName().startsWith(QLatin1String("txtBudget(")))
        txtBudget_LostFocus();
    return EditorTabella::eventFilter(o, e);
}
