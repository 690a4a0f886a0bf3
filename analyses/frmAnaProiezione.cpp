/*
 * Dialog with the income, expenses and balance of the month shown in the register, for one account
 * or for all, split into settled and unsettled with a total row. The constructor lays the labels
 * out as a sum to be read across, and Form_Load fills the account list and starts the first
 * computation. After that each change of account runs Ricalcola, which obtains four sums from
 * CalcolaTotaliMese and derives the other five figures from them.
 */
#include "analyses/frmAnaProiezione.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "register/LettoriSaldi.h"
#include "register/StatoRegistro.h"
#include "startup/Controlli.h"
#include "startup/Griglie.h"
#include "startup/Guida.h"
#include "startup/Liste.h"
#include "startup/PosizioneForm.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmAnaProiezione>;

// The minimum width fits a negative amount of nine whole digits, so the columns keep their width
// as ordinary figures change.
QLabel* Importo(QWidget* genitore, const char* nome) {
    QLabel* l = Etichetta(genitore, nome, QString());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("-000.000.000,00")));
    return l;
}

// An amount in the archive's number format, in red or in the ordinary colour.
void ScriviImporto(QLabel* l, double importo, bool rosso) {
    l->setText(FormattaNumero(importo));
    ColoraImporto(l, rosso);
}

}  // namespace

frmAnaProiezione& frmAnaProiezione::Istanza() { return Unica::IstanzaCaricata(); }

bool frmAnaProiezione::Caricata() { return Unica::Caricata(); }

frmAnaProiezione::frmAnaProiezione() : QDialog(nullptr) {
    setObjectName(QStringLiteral("frmAnaProiezione"));
    setWindowTitle(QStringLiteral("Proiezione totali del mese corrente"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Closing destroys the window, so a reference obtained from Istanza must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setProperty("HelpContextID", 53);
    AttivaAiutoF1(this);

    cboRisorsa = Elenco(this, "cboRisorsa", false);
    QLabel* lblRisorsa = Etichetta(this, "lblRisorsa", QStringLiteral("&Risorsa"));
    lblRisorsa->setBuddy(cboRisorsa);
    lblInfo = Etichetta(this, "lblInfo", QStringLiteral("Mese / Anno "));
    lblInfo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblInfo->setAlignment(Qt::AlignCenter);

    auto* t = new QGridLayout;
    const char* titoli[] = {"lblTitEntrate", "lblTitUscite", "lblTitTotale"};
    const QString testi[] = {QStringLiteral("Entrate"), QStringLiteral("Uscite"),
                             QStringLiteral("Totale")};
    for (int i = 0; i < 3; ++i) {
        QLabel* l = Etichetta(this, titoli[i], testi[i]);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The headings go in columns 1, 3 and 5; columns 2 and 4 are left for the minus and equals
        // signs.
        t->addWidget(l, 0, 1 + 2 * i);
    }
    lblSaldato = Etichetta(this, "lblSaldato", QString());
    lblEntrate_S = Importo(this, "lblEntrate_S");
    lblUscite_S = Importo(this, "lblUscite_S");
    lblTS = Importo(this, "lblTS");
    lblNonSaldato = Etichetta(this, "lblNonSaldato", QString());
    lblEntrate_N = Importo(this, "lblEntrate_N");
    lblUscite_N = Importo(this, "lblUscite_N");
    lblTN = Importo(this, "lblTN");
    lblTotale = Etichetta(this, "lblTotale", QString());
    lblEntrate_T = Importo(this, "lblEntrate_T");
    lblUscite_T = Importo(this, "lblUscite_T");
    lblTT = Importo(this, "lblTT");
    auto* linea = new QFrame(this);
    linea->setObjectName(QStringLiteral("Line1"));
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    const QList<QList<QLabel*>> righe{{lblSaldato, lblEntrate_S, lblUscite_S, lblTS},
                                      {lblNonSaldato, lblEntrate_N, lblUscite_N, lblTN},
                                      {lblTotale, lblEntrate_T, lblUscite_T, lblTT}};
    for (int r = 0; r < 3; ++r) {
        // Row 0 has the headings, rows 1 and 2 the settled and unsettled amounts and row 3 the
        // line, so the totals go to row 4.
        const int riga = r < 2 ? r + 1 : 4;  // the totals below the line
        t->addWidget(righe[r][0], riga, 0);
        // Maps c = 1, 2, 3 to grid columns 1, 3, 5, so each row reads as income - expenses =
        // balance.
        for (int c = 1; c <= 3; ++c) t->addWidget(righe[r][c], riga, 2 * c - 1);
        t->addWidget(new QLabel(QStringLiteral("-"), this), riga, 2, Qt::AlignCenter);
        t->addWidget(new QLabel(QStringLiteral("="), this), riga, 4, Qt::AlignCenter);
    }
    t->addWidget(linea, 3, 0, 1, 6);
    t->setHorizontalSpacing(10);

    cmdAiuto = new QPushButton(QStringLiteral("?"), this);
    cmdAiuto->setObjectName(QStringLiteral("cmdAiuto"));
    cmdAiuto->setToolTip(QStringLiteral("Guida in linea"));
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));

    auto* alto = new QHBoxLayout;
    alto->addWidget(lblRisorsa);
    alto->addWidget(cboRisorsa, 1);
    auto* fondo = new QHBoxLayout;
    fondo->addStretch();
    fondo->addWidget(cmdAiuto);
    fondo->addWidget(cmdEsci);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(alto);
    corpo->addWidget(lblInfo);
    corpo->addLayout(t);
    corpo->addStretch();
    corpo->addLayout(fondo);
    // The dialog follows its size hint: it grows if an amount needs more room, and the user cannot
    // resize it.
    corpo->setSizeConstraint(QLayout::SetFixedSize);

    // Changes of index made while bCambioLista is set are ignored, so filling the list need not
    // trigger a computation at each step.
    connect(cboRisorsa, &QComboBox::currentIndexChanged, this, [this] {
        if (!bCambioLista) Ricalcola();
    });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { close(); });
}

void frmAnaProiezione::Form_Load() {
    CaricaCTR(QStringLiteral("T_RISORSE"), cboRisorsa, QStringLiteral("<< Tutte >>"),
              QStringLiteral("InUso=-1"));
    SelezionaPrimo(cboRisorsa);
    // Called explicitly, so the first figures do not depend on the list having sent a change
    // signal.
    Ricalcola();
    // The size is settled once the amounts are in place, and only then is the window centred, so
    // that the final size counts.
    adjustSize();
    CentraForm(this);
}

void frmAnaProiezione::Ricalcola() {
    lblInfo->setText(QStringLiteral("Attendere..."));
    // Painted at once, because the computation below keeps the event loop from running and the
    // waiting text would otherwise not appear.
    lblInfo->repaint();
    try {
        win::Clessidra clessidra;
        const qint32 risorsa = LeggiID(cboRisorsa);
        // The first letter tells income (e) from expenses (u), the second settled (s) from
        // unsettled (n). Expenses are subtracted below, so they are expected as positive amounts.
        double es = 0, us = 0, en = 0, un = 0;
        CalcolaTotaliMese(Mostrato().Primo(), risorsa, es, us, en, un);
        const QString valuta = DescValutaRisorsa(risorsa);
        lblSaldato->setText(QStringLiteral("Saldato ") + valuta);
        lblNonSaldato->setText(QStringLiteral("Non saldato ") + valuta);
        lblTotale->setText(QStringLiteral("Totale ") + valuta);
        ScriviImporto(lblEntrate_S, es, false);
        // Expenses are red whatever their value; the minus sign is the separate label in the row.
        ScriviImporto(lblUscite_S, us, true);
        ScriviImporto(lblEntrate_N, en, false);
        ScriviImporto(lblUscite_N, un, true);
        ScriviImporto(lblEntrate_T, es + en, false);
        ScriviImporto(lblUscite_T, us + un, true);
        // The balances may be negative. With es 1000, us 400, en 200 and un 300 they are 600, -100
        // and 500, and the total row reads 1200 - 700 = 500.
        MostraImportoCtl(lblTS, es - us);
        MostraImportoCtl(lblTN, en - un);
        MostraImportoCtl(lblTT, es + en - us - un);
        // Replaces the waiting text last, once all the figures are written.
        lblInfo->setText(QLatin1Char(' ') + NomeMese(Mostrato().Mese()) + QLatin1Char(' ') +
                         QString::number(Mostrato().Anno()) + QLatin1Char(' '));
    } catch (...) {
        // Handled here because this method also runs from a signal of cboRisorsa, and an exception
        // must not pass through Qt's event loop.
        GestioneErrore(QStringLiteral("frmAnaProiezione!Ricalcola"));
    }
}
