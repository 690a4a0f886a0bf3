/*
 * Shows a running balance for each day of the register's month, for one account or for all.
 * Form_Load fills the account list, selects the register's account and calls Ricalcola; a later
 * change of the list calls it again. Ricalcola sums the month's settled movements by day, then
 * starts from the balance of the day before the month and adds one day at a time.
 */
#include "analyses/frmAnaDispGiornaliera.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "platform/grid/F1Book.h"
#include "register/LettoriSaldi.h"
#include "register/MovimentoSaldato.h"
#include "register/StatoRegistro.h"
#include "startup/Controlli.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Liste.h"
#include "startup/SupportoEditor.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {
using Unica = win::IstanzaUnica<frmAnaDispGiornaliera>;
}

// IstanzaCaricata also runs the load on first use, so the caller gets a window already computed.
frmAnaDispGiornaliera& frmAnaDispGiornaliera::Istanza() { return Unica::IstanzaCaricata(); }

bool frmAnaDispGiornaliera::Caricata() { return Unica::Caricata(); }

frmAnaDispGiornaliera::frmAnaDispGiornaliera()
    : FinestraAnalisi({.nome = QStringLiteral("frmAnaDispGiornaliera"),
                       .titolo = QStringLiteral("Disponibilità giornaliere"),
                       .argomentoGuida = 54,
                       .tipoStampa = QStringLiteral("DispGio"),
                       .sfondoBianco = true,
                       .nomePannelloGriglia = QStringLiteral("panGrd"),
                       .dimensioneFissa = true},
                      nullptr) {
    cboRisorsa = Elenco(this, "cboRisorsa", false);
    QLabel* lbl = Etichetta(this, "lblRisorsa", QStringLiteral("R&isorsa"));
    lbl->setBuddy(cboRisorsa);
    auto* riga = new QHBoxLayout;
    riga->addWidget(lbl);
    riga->addWidget(cboRisorsa, 1);
    corpo->insertLayout(0, riga);
    grd->MostraIntestazioniRighe(false);
    setTabOrder(cboRisorsa, grd);
    setTabOrder(grd, cmdStampa);
    setTabOrder(cmdStampa, cmdToExcel);
    setTabOrder(cmdToExcel, cmdAiuto);
    setTabOrder(cmdAiuto, cmdEsci);
    connect(cboRisorsa, &QComboBox::currentIndexChanged, this, [this] {
        // Changes made while bCambioLista is set do not rebuild the table; Form_Load calls
        // Ricalcola itself once the selection is made.
        if (!bCambioLista) Ricalcola();
    });
    FissaDimensioni(380, 560);
}

void frmAnaDispGiornaliera::Form_Load() {
    CaricaCTR(QStringLiteral("T_RISORSE"), cboRisorsa, QStringLiteral("<< Tutte >>"),
              QStringLiteral("InUso=-1"));
    // An account not in use is not in the list: nothing selected, all accounts.
    SelezionaID(cboRisorsa, Mostrato().Risorsa());
    Ricalcola();
    cboRisorsa->setFocus();
}

void frmAnaDispGiornaliera::Ricalcola() {
    using namespace colori_analisi;
    Clessidra clessidra;
    QCoreApplication::processEvents();
    SenzaRidisegno ridisegno(grd);
    grd->ColoreCarattere(Nero);
    grd->PrimaRigaVisibile(1);
    grd->PrimaColonnaVisibile(1);

    const short giorni = UltimoGiornoMese(Mostrato().Mese(), Mostrato().Anno());
    const QDate d1(Mostrato().Anno(), Mostrato().Mese(), 1);
    // 0 stands for all accounts, and below it decides the filter, the conversion and the opening
    // balance.
    const qint32 risorsa = LeggiID(cboRisorsa);
    grd->UltimaColonna(2);
    grd->TitoloColonna(1, QStringLiteral("Data"));
    grd->TitoloColonna(2, QStringLiteral("Disponibilitá (") + DescValutaRisorsa(risorsa) +
                              QLatin1Char(')'));

    // Each day's settled movements.
    std::array<double, 32> giorno{};
    QString sql = QStringLiteral("SELECT dtA, Ent, Usc, cambio FROM Q_Mov WHERE ") +
                  SqlMovimentoSaldato() + QStringLiteral(" AND dtA >= ? AND dtA < ?");
    // The end is the first day of the next month, excluded, so movements on the last day count
    // whatever their time: for April, from 1 April up to but not including 1 May. The values
    // follow the order of the question marks, so the account must come last.
    QVariantList valori{d1, d1.addMonths(1)};
    if (risorsa != 0) {
        sql += QStringLiteral(" AND RisorsaID=?");
        valori << risorsa;
    }
    jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    for (; !rs->Eof(); rs->MoveNext()) {
        const int g = rs->Fields(0).Value().toDateTime().date().day();
        // One account stays in its own currency, so its factor is 1; for all accounts each amount
        // is converted. An income of 10 with a cambio of 2 counts 10 in the first case and 20 in
        // the second.
        const double k = risorsa != 0 ? 1.0 : NzNum(rs->Fields(3).Value()).toDouble();
        giorno[g] += (NzNum(rs->Fields(1).Value()).toDouble() -
                      NzNum(rs->Fields(2).Value()).toDouble()) * k;
    }
    rs->Close();

    // The opening balance must cover the same account choice as the movements. With 1000 on the
    // eve, +200 on day 1 and -50 on day 3, the rows read 1200, 1200, 1150: a day without movements
    // repeats the one before.
    double saldo = SaldiRead(d1.addDays(-1), risorsa);
    grd->UltimaRiga(giorni);
    for (int g = 1; g <= giorni; ++g) {
        saldo += giorno[g];
        const QDate d(Mostrato().Anno(), Mostrato().Mese(), g);
        ScriviCella(grd,
                    QLatin1Char(' ') + NomeGiorno(d).left(3) + QLatin1Char(' ') +
                        d.toString(QStringLiteral("dd/MM/yyyy")),
                    g, 1, 2, {});
        ScriviCella(grd, saldo, g, 2, 4, {.rossoSeNegativo = true});
    }
    grd->AdattaColonne(1, 1, giorni, 2, false);
    RiempiLarghezza(2, 255, true);
    grd->RigaAttiva(1);
    grd->ColonnaAttiva(1);
    grd->SelezionaArea(1, 1, 1, 1);
}
