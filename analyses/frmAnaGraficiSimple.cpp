/*
 * Modal chooser that turns one click into a complete set of settings for the chart window. Mostra
 * builds the dialog over that window, runs it and unloads it. The constructor ties each of the
 * five choice buttons to cmdScelta_Click with its index, and that method writes straight into the
 * chart window's own controls before it accepts. The outcome is kept in the static Confermato, so
 * it outlives the dialog.
 */
#include "analyses/frmAnaGraficiSimple.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analyses/frmAnaGrafici.h"
#include "platform/win/Interfaccia.h"
#include "register/MovimentoSaldato.h"
#include "startup/AnniRegistro.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Guida.h"
#include "startup/Pulsanti.h"
#include "startup/modUtil.h"

namespace {
using Unica = win::IstanzaUnica<frmAnaGraficiSimple>;
}

bool frmAnaGraficiSimple::Confermato = false;

frmAnaGraficiSimple* frmAnaGraficiSimple::Corrente() {
    // The null parent is passed only when an instance is already loaded, so this call is a lookup
    // and is not meant to create a dialog.
    return Unica::Caricata() ? &Unica::Istanza(nullptr) : nullptr;
}

void frmAnaGraficiSimple::Mostra(frmAnaGrafici* grafici) {
    // Drops an instance that may still be loaded, so that the next line builds one on the parent
    // given now.
    Unica::Scarica(win::Eliminazione::Subito);
    frmAnaGraficiSimple& f = Unica::Istanza(grafici);
    // Reset before exec, so leaving by "Indietro" or by the title bar leaves it false.
    Confermato = false;  // Form_Activate
    f.exec();
    Unica::Scarica(win::Eliminazione::Differita);
}

frmAnaGraficiSimple::frmAnaGraficiSimple(frmAnaGrafici* grafici)
    : QDialog(grafici), grafici_(grafici) {
    setObjectName(QStringLiteral("frmAnaGraficiSimple"));
    setWindowTitle(QStringLiteral(" Zumbo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 0);
    AttivaAiutoF1(this);

    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setWordWrap(true);
    lblDesc->setText(
        QStringLiteral("ZUMBO - Imposta il grafico desiderato tenendo presente che la data di "
                       "riferimento è quella odierna: ") +
        QLatin1Char(' ') +
        win::Interfaccia::Corrente().Oggi().toString(QStringLiteral("dd/MM/yyyy")));
    cboMesi = new QComboBox(this);
    cboMesi->setObjectName(QStringLiteral("cboMesi"));
    cboMesi->addItems({"1", "2", "3", "4", "6", "12", "24", "36"});
    // Index 5 is the sixth entry, "12": the period starts as one year.
    cboMesi->setCurrentIndex(5);
    auto* prima = new QLabel(QStringLiteral("Analisi degli ultimi"), this);
    prima->setBuddy(cboMesi);
    auto* mesi = new QHBoxLayout;
    mesi->addWidget(prima);
    mesi->addWidget(cboMesi);
    mesi->addWidget(new QLabel(QStringLiteral("mesi"), this));
    mesi->addStretch();

    const char* const scelte[] = {"Uscite, per gruppo", "Entrate, per gruppo", "Tutti i movimenti",
                                  "Uscite, per soggetto", "Uscite, per destinazione"};
    auto* g = new QGridLayout;
    // The index captured here also selects the row of the table in cmdScelta_Click, so the
    // captions and that table must keep the same order.
    for (int i = 0; i < 5; ++i) {
        cmdScelta[i] = PulsanteEditor(this, "cmdScelta", QString::fromUtf8(scelte[i]));
        cmdScelta[i]->setObjectName(QStringLiteral("cmdScelta(%1)").arg(i));
        cmdScelta[i]->setMinimumSize(220, 44);
        g->addWidget(cmdScelta[i], i, 0);
        connect(cmdScelta[i], &QPushButton::clicked, this, [this, i] { cmdScelta_Click(i); });
    }
    // Row 2 puts this note beside "Tutti i movimenti".
    g->addWidget(new QLabel(QStringLiteral("Andamento del saldo globale"), this), 2, 1);
    g->setColumnStretch(1, 1);

    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Indietro"));
    connect(cmdEsci, &QPushButton::clicked, this, [this] { reject(); });
    // A button without an action, kept out of sight.
    cmdNull = PulsanteEditor(this, "cmdNull", QStringLiteral("Command1"));
    cmdNull->setVisible(false);

    auto* l = new QVBoxLayout(this);
    l->addWidget(lblDesc);
    l->addLayout(mesi);
    l->addLayout(g);
    l->addLayout(RigaPulsanti({}, {cmdEsci}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    lblDesc->setFixedWidth(460);
    cmdScelta[0]->setFocus();
}

void frmAnaGraficiSimple::cmdScelta_Click(int indice) {
    Confermato = true;
    frmAnaGrafici& f = *grafici_;
    f.cboRisorsa->setCurrentIndex(0);
    f.cboGruppo->setCurrentIndex(0);
    const QDate oggi = win::Interfaccia::Corrente().Oggi();
    auto* da = static_cast<CasellaData*>(f.txt_Da);
    auto* a = static_cast<CasellaData*>(f.txt_A);
    // The month passed can be zero or negative, which relies on DateSerial carrying it into
    // earlier years: in March 2024 with 12 months chosen it is 3 - 12 = -9, that is March 2023.
    da->ImpostaData(DateSerial(oggi.year(), oggi.month() - cboMesi->currentText().toInt(), oggi.day()));
    a->ImpostaData(oggi);
    struct Preimpostato {
        int tipo;
        QRadioButton* opzione;
    };
    // One row per button: the position to select in cboTipo and the option to tick. Button 2 has a
    // null option, so none is ticked for it.
    const Preimpostato p[] = {{1, f.optUsc}, {1, f.optEnt}, {0, nullptr}, {3, f.optUsc}, {4, f.optUsc}};
    f.cboTipo->setCurrentIndex(p[indice].tipo);
    // Runs after the type is set and before the option is ticked, so the tick is applied to the
    // state this call leaves.
    f.AbilitaOpzioni();
    if (p[indice].opzione) p[indice].opzione->setChecked(true);
    // The global balance ignores the months chosen: the dates written above are replaced by those
    // of the first and last settled transactions.
    if (indice == 2) {
        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT min(dtA) AS primo, max(dtA) AS ultimo FROM T_Mov WHERE ") +
                SqlMovimentoSaldato(),
            jet::dbOpenSnapshot);
        const QVariant primo = jet::ComeData(rs->Fields(0).Value()),
                       ultimo = jet::ComeData(rs->Fields(1).Value());
        rs->Close();
        // With no matching rows min and max still return one row, holding Nulls. The period then
        // covers the whole register; DopoAnniRegistro is the first day past it, hence the day
        // taken off.
        if (jet::IsNull(primo) || jet::IsNull(ultimo)) {
            da->ImpostaData(PrimoGiornoRegistro());
            a->ImpostaData(DopoAnniRegistro().addDays(-1));
        } else {
            da->ImpostaData(primo.toDateTime().date());
            a->ImpostaData(ultimo.toDateTime().date());
        }
    }
    // exec returns to Mostra only after this handler ends; processEvents handles pending events,
    // such as repaints, before that.
    accept();
    QCoreApplication::processEvents();
}
