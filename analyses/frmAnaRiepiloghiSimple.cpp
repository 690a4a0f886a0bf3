/*
 * Turns one click on a ready-made choice into a full set of criteria in the summaries window and
 * has it computed. Mostra runs the dialog; cmdScelta_Click writes filters, item type and periods
 * straight into the window's controls and accepts; Mostra then calls Ricalcola once the dialog is
 * destroyed. Confermato carries the outcome: it is static, so Mostra and the caller after it can
 * still read it when the dialog is gone. The summaries window must be loaded beforehand, since the
 * presets select entries in lists already filled.
 */
#include "analyses/frmAnaRiepiloghiSimple.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

#include "startup/Controlli.h"
#include "analyses/frmAnaRiepiloghi.h"
#include "platform/win/Interfaccia.h"
#include "startup/Guida.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"

bool frmAnaRiepiloghiSimple::Confermato = false;

namespace {

struct Tipo {
    const char* didascalia;
    // Looked up as text in cboTipo, so it has to match an entry there exactly; the caption can
    // differ freely.
    const char* voce;  // the entry of the summaries window's cboTipo
};
constexpr Tipo kTipi[] = {{"Gruppi", "Gruppo"},
                          {"Gruppi e sottogruppi", "Sottogruppo"},
                          {"Risorse", "Risorsa"},
                          {"Soggetti", "Soggetto"},
                          {"Destinazioni", "Destinazione"}};

// The position is the index handed to cmdScelta_Click, so a change of order here needs the same
// change in its switch.
const char* const kScelte[] = {
    "Gli ultimi 3 mesi",
    "L'anno in corso mese per mese",
    "L'anno in corso suddiviso in 3 quadrimestri",
    "Gli ultimi 12 mesi",
    "Il confronto tra il mese corrente e quelli dei due anni precedenti",
    "Il confronto tra il trimestre corrente e quelli dei due anni precedenti",
    "Il confronto tra l'anno corrente e i due anni precedenti",
};

}  // namespace

frmAnaRiepiloghiSimple::frmAnaRiepiloghiSimple(frmAnaRiepiloghi& finestra, QWidget* proprietario)
    : QDialog(proprietario), finestra_(finestra) {
    setObjectName(QStringLiteral("frmAnaRiepiloghiSimple"));
    setWindowTitle(QStringLiteral(" Zumbo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // No topic of its own: F1 opens the help contents.
    setProperty("HelpContextID", 0);
    AttivaAiutoF1(this);

    lblDesc = Etichetta(this, "lblDesc",
                        QStringLiteral("ZUMBO - Imposta il riepilogo desiderato tenendo presente che "
                                       "la data di riferimento è quella odierna: ") +
                            ' ' +
                            QLocale().toString(win::Interfaccia::Corrente().Oggi(),
                                               QLocale::ShortFormat));
    lblDesc->setWordWrap(true);
    QFont grassetto = lblDesc->font();
    grassetto.setBold(true);
    lblDesc->setFont(grassetto);
    Label3 = Etichetta(this, "Label3", QStringLiteral("Riepilogo per:"));
    auto* tipi = new QHBoxLayout;
    tipi->addWidget(Label3);
    for (int i = 0; i < 5; ++i) {
        optTipo[i] = Opzione(this, "", QString::fromUtf8(kTipi[i].didascalia));
        optTipo[i]->setObjectName(QStringLiteral("optTipo(%1)").arg(i));
        // The entry travels with the button, so cmdScelta_Click needs no index into kTipi.
        optTipo[i]->setProperty("Tag", QString::fromLatin1(kTipi[i].voce));
        tipi->addWidget(optTipo[i]);
    }
    tipi->addStretch();
    // "Sottogruppo", the same default that the summaries window sets for itself.
    optTipo[1]->setChecked(true);

    auto* scelte = new QVBoxLayout;
    for (int i = 0; i < 7; ++i) {
        cmdScelta[i] = PulsanteEditor(this, "", QString::fromUtf8(kScelte[i]));
        cmdScelta[i]->setObjectName(QStringLiteral("cmdScelta(%1)").arg(i));
        cmdScelta[i]->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 10px;"));
        scelte->addWidget(cmdScelta[i]);
        connect(cmdScelta[i], &QPushButton::clicked, this, [this, i] { cmdScelta_Click(i); });
    }
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Indietro"));
    connect(cmdEsci, &QPushButton::clicked, this, [this] { reject(); });

    auto* l = new QVBoxLayout(this);
    l->addWidget(lblDesc);
    l->addSpacing(6);
    l->addLayout(tipi);
    l->addSpacing(6);
    l->addLayout(scelte);
    l->addSpacing(6);
    l->addLayout(RigaPulsanti({}, {cmdEsci}));
    cmdScelta[0]->setFocus();
}

void frmAnaRiepiloghiSimple::showEvent(QShowEvent* e) {
    Confermato = false;
    QDialog::showEvent(e);
}

void frmAnaRiepiloghiSimple::changeEvent(QEvent* e) {
    // Also lowered when the dialog becomes active again, so the flag can be true only through a
    // choice made after that.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Confermato = false;
    QDialog::changeEvent(e);
}

void frmAnaRiepiloghiSimple::Mostra(frmAnaRiepiloghi& finestra) {
    // When called through Zumbo the summaries window is still hidden, so the dialog is attached to
    // the active window instead.
    QWidget* proprietario = finestra.isVisible() ? &finestra : QApplication::activeWindow();
    QPointer<frmAnaRiepiloghi> f = &finestra;
    {
        frmAnaRiepiloghiSimple scelta(finestra, proprietario);
        scelta.exec();
    }
    if (!Confermato || !f) return;
    // The chooser is gone before the summary is computed.
    QCoreApplication::processEvents();
    // Tested a second time because processEvents may itself have led to the window's destruction.
    if (f) f->Ricalcola();
}

void frmAnaRiepiloghiSimple::cmdScelta_Click(int indice) {
    frmAnaRiepiloghi& f = finestra_;
    if (f.InElaborazione()) return;
    Confermato = true;
    // Filters left from earlier use are put back to their first entry, so a preset does not
    // inherit them.
    for (QComboBox* c : {f.cboRaggruppamento, f.cboGruppo, f.cboRisorsa, f.cboDestinazione,
                         f.cboSoggetto})
        SelezionaPrimo(c);
    for (QRadioButton* o : optTipo)
        if (o->isChecked()) SelezionaTesto(f.cboTipo, o->property("Tag").toString());

    const QDate oggi = win::Interfaccia::Corrente().Oggi();
    const int y = oggi.year(), m = oggi.month();
    // Three periods of one type: the type by its position, then each
    // period's year and entry by its position.
    const auto tre = [&](int tipo, std::array<int, 3> anni, std::array<int, 3> voci) {
        f.opt3Per->setChecked(true);
        // The type comes before the periods: its change signal makes CaricaPeriodi refill cboPer,
        // which would wipe entries chosen earlier. Entries count from 1, as 0 leaves the period
        // out.
        f.cboTipoPer->setCurrentIndex(tipo);
        for (int i = 0; i < 3; ++i) {
            SelezionaAnno(f.cboAnno[i], short(anni[size_t(i)]));
            f.cboPer[i]->setCurrentIndex(voci[size_t(i)]);
        }
    };
    const auto dodici = [&](const QDate& inizio) {
        f.opt12Mes->setChecked(true);
        // The month list counts from 0, unlike the entries of cboPer.
        f.cboDaMese->setCurrentIndex(inizio.month() - 1);
        SelezionaAnno(f.cboDaAnno, short(inizio.year()));
    };
    const QDate mese(y, m, 1);
    switch (indice) {
    case 0: {
        std::array<int, 3> anni{}, voci{};
        for (int i = 0; i < 3; ++i) {
            // Goes from two months back up to the current one. In January 2025 this gives November
            // 2024, December 2024 and January 2025, each with its own year.
            const QDate d = mese.addMonths(i - 2);
            anni[size_t(i)] = d.year();
            voci[size_t(i)] = d.month();
        }
        tre(0, anni, voci);
        break;
    }
    case 1: dodici(QDate(y, 1, 1)); break;
    case 2: tre(3, {y, y, y}, {1, 2, 3}); break;
    // Eleven months back makes the current month the twelfth: in March 2025 the start is April
    // 2024.
    case 3: dodici(mese.addMonths(-11)); break;
    case 4: tre(0, {y - 2, y - 1, y}, {m, m, m}); break;
    case 5: {
        // Whole-number division groups the months by three: May gives (5 - 1) / 3 + 1 = 2,
        // December 11 / 3 + 1 = 4.
        const int trimestre = (m - 1) / 3 + 1;
        tre(2, {y - 2, y - 1, y}, {trimestre, trimestre, trimestre});
        break;
    }
    // Each period takes the first entry of its list, and only the year differs.
    case 6: tre(5, {y - 2, y - 1, y}, {1, 1, 1}); break;
    default: return;
    }
    accept();
}
