/*
 * Prints a chart after asking for margins, orientation and printer. Mostra keeps the chart's
 * pointer, checks the printer line and runs the dialog modally. cmdStampa_Click then changes the
 * chart's own print settings and background, prints, and puts the look back before closing. The
 * chart must therefore outlive the dialog.
 */
#include "analyses/frmStampaGrafici.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/chart/VtChart.h"
#include "platform/win/Interfaccia.h"
#include "startup/Guida.h"
#include "startup/RigaStampante.h"
#include "startup/modGenerale.h"

namespace {

using Unica = win::IstanzaUnica<frmStampaGrafici>;

QLineEdit* casellaMargine(const char* nome) {
    auto* t = new QLineEdit;
    t->setObjectName(nome);
    t->setFixedWidth(60);
    return t;
}

QPushButton* pulsante(const char* nome, const QString& testo) {
    auto* b = new QPushButton(testo);
    b->setObjectName(nome);
    return b;
}

}  // namespace

// Takes comma or point as the decimal sign whatever the locale: "1,5" and "1.5" both give 1.5.
// There is no thousands separator, so "1,000" is 1 and "1.000,5" is refused. Empty or other
// unreadable text returns false and leaves cm untouched.
bool LeggiMargine(const QString& testo, double& cm) {
    QString t = testo.trimmed();
    if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) > 1) return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The parser accepts words such as "inf" and "nan" as numbers; neither can be a margin.
    if (!ok || !std::isfinite(v)) return false;
    cm = v;
    return true;
}

frmStampaGrafici& frmStampaGrafici::Istanza() { return Unica::Istanza(); }

bool frmStampaGrafici::Caricata() { return Unica::Caricata(); }

// The window active at creation becomes the owner, so the dialog stays in front of it.
frmStampaGrafici::frmStampaGrafici() : QDialog(QApplication::activeWindow()) {
    setObjectName(QStringLiteral("frmStampaGrafici"));
    setWindowTitle(QStringLiteral("Stampa grafico"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 21);
    AttivaAiutoF1(this);

    auto* margini = new QGroupBox(QStringLiteral(" Margini "));
    txtSuperiore = casellaMargine("txtSuperiore");
    txtInferiore = casellaMargine("txtInferiore");
    txtSinistro = casellaMargine("txtSinistro");
    txtDestro = casellaMargine("txtDestro");
    auto* lm = new QGridLayout(margini);
    int r = 0;
    for (auto [testo, casella] : {std::pair{"Superiore", txtSuperiore}, {"Inferiore", txtInferiore},
                                  {"Sinistro", txtSinistro}, {"Destro", txtDestro}}) {
        auto* l = new QLabel(QString::fromUtf8(testo));
        l->setBuddy(casella);
        lm->addWidget(l, r, 0);
        lm->addWidget(casella, r, 1);
        ++r;
    }
    // r has reached 4 here, so the unit label spans the four margin rows.
    lm->addWidget(new QLabel(QStringLiteral("cm.")), 0, 2, r, 1, Qt::AlignVCenter);

    auto* pagina = new QGroupBox(QStringLiteral(" Pagina "));
    optVert = new QRadioButton(QStringLiteral("Verticale"));
    optVert->setObjectName(QStringLiteral("optVert"));
    optOrizz = new QRadioButton(QStringLiteral("Orizzontale"));
    optOrizz->setObjectName(QStringLiteral("optOrizz"));
    auto* lp = new QVBoxLayout(pagina);
    lp->addWidget(optVert);
    lp->addWidget(optOrizz);
    lp->addStretch();

    lblPrinter = new QLabel;
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    cmdStampante = pulsante("cmdStampante", QStringLiteral("Stampante ..."));
    cmdStampa = pulsante("cmdStampa", QStringLiteral("&Stampa"));
    cmdStampa->setDefault(true);
    cmdEsci = pulsante("cmdEsci", QStringLiteral("Esci"));
    cmdAiuto = pulsante("cmdAiuto", QStringLiteral("?"));
    cmdAiuto->setToolTip(QStringLiteral("Guida in linea"));

    auto* riquadri = new QHBoxLayout;
    riquadri->addWidget(margini);
    riquadri->addWidget(pagina);
    auto* pulsanti = new QHBoxLayout;
    for (QPushButton* b : {cmdStampante, cmdStampa, cmdEsci, cmdAiuto}) pulsanti->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addLayout(riquadri);
    l->addWidget(lblPrinter);
    l->addLayout(pulsanti);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Defaults, in the locale's form.
    const QString margine = QLocale().toString(1.5);
    for (QLineEdit* t : {txtSuperiore, txtInferiore, txtSinistro, txtDestro}) t->setText(margine);
    optVert->setChecked(true);

    connect(cmdStampante, &QPushButton::clicked, this, &frmStampaGrafici::cmdStampante_Click);
    connect(cmdStampa, &QPushButton::clicked, this, &frmStampaGrafici::cmdStampa_Click);
    connect(cmdEsci, &QPushButton::clicked, this, &frmStampaGrafici::cmdEsci_Click);
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
}

// If the printer line cannot be filled, the dialog closes without ever being shown.
// WA_DeleteOnClose destroys it after a close, also when exec returns, so nothing here may touch
// the object after either call.
void frmStampaGrafici::Mostra(VtChart* grf) {
    grf_ = grf;
    bool ok = false;
    AggiornaStampante(ok);
    if (!ok) {
        close();
        return;
    }
    exec();
}

void frmStampaGrafici::AggiornaStampante(bool& ok) { ok = AggiornaRigaStampante(lblPrinter); }

// The line is refreshed even if the selection was cancelled. Unlike in Mostra, ok is not acted
// upon and the dialog stays open.
void frmStampaGrafici::cmdStampante_Click() {
    win::Interfaccia::Corrente().ImpostaStampante(QStringLiteral("Selezione stampante"));
    bool ok = false;
    AggiornaStampante(ok);
}

void frmStampaGrafici::cmdStampa_Click() {
    QCoreApplication::processEvents();
    if (!grf_) return;
    // Held in a local so that printing and restoring work on the same chart.
    VtChart* g = grf_;
    // Both copies are taken before the try block, so the code after it has them even when printing
    // throws.
    const chart::InfoStampa primaInfo = g->InfoStampaGrafico();
    const chart::Sfondo primoSfondo = g->SfondoGrafico();
    try {
        chart::InfoStampa info = primaInfo;
        info.layoutForPrinter = true;
        info.orientation = optVert->isChecked() ? 0 : 1;
        info.scaleType = 1;
        auto margine = [](const QLineEdit* t, double& m) {
            double cm;
            // Text that cannot be read leaves the margin the chart already had: "abc" in one box
            // does not stop the print or affect the other three.
            if (LeggiMargine(t->text(), cm)) m = cm;
        };
        margine(txtSinistro, info.leftMargin);
        margine(txtDestro, info.rightMargin);
        margine(txtSuperiore, info.topMargin);
        margine(txtInferiore, info.bottomMargin);
        info.centerHorizontally = true;
        info.centerVertically = true;
        g->InfoStampaGrafico(info);
        chart::Sfondo senza = primoSfondo;
        // Changes the fill for the printout alone; the copy in primoSfondo keeps the original.
        senza.fill.style = 0;
        g->SfondoGrafico(senza);
        g->StampaGrafico();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmStampaGrafici!cmdStampa"));
    }
    // The chart window looks as before, whatever happened.
    chart::InfoStampa dopo = g->InfoStampaGrafico();
    dopo.layoutForPrinter = false;
    g->InfoStampaGrafico(dopo);
    g->SfondoGrafico(primoSfondo);
    // Ends the exec started in Mostra, after a failed print too.
    close();
}

void frmStampaGrafici::cmdEsci_Click() { close(); }
