/*
 * Edits the investments stored in T_INVESTIMENTI and works out their yield. The base class
 * EditorTabella runs the editor, and the overrides here show, clear, check and store the fields
 * particular to an investment. Showing a row fills the boxes and ends in Ricalcola, which reads
 * those boxes back and passes them to CalcolaRendimento for the two result panels. The list
 * importi_ ties each amount box to its table field, so loading, clearing, checking and storing the
 * amounts all walk the same six entries; CreaCampi must have filled it before any of them runs.
 */
#include "contacts/frmStrCalcoloRendimenti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "contacts/PannelloRisultato.h"
#include "contacts/Rendimenti.h"
#include "contacts/frmStrCalcoloREN.h"
#include "masterdata/CasellaNote.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/win/CasellaMascherata.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "startup/ControllaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Importi.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/frmCalc.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmStrCalcoloRendimenti>;

QLabel* etichetta(const QString& testo) { return new QLabel(testo); }

// Sets what the six amount boxes have in common. The number format is left out because it belongs
// to the open archive; Form_Load applies it at each preparation.
CasellaMascherata* casellaImporto(const char* nome) {
    auto* c = new CasellaMascherata;
    c->setObjectName(QString::fromLatin1(nome));
    c->FiltroTasti = FiltroNumeri;
    c->setAlignment(Qt::AlignRight);
    c->setFixedWidth(130);
    return c;
}

// A row of the panel with a box and its button: the controls follow the
// edit mode, the row itself is no control of the panel.
QWidget* riga(const char* nome, std::initializer_list<QWidget*> controlli) {
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("panModifiche") + QString::fromLatin1(nome));
    w->setProperty("Tag", QStringLiteral("NODISABLE"));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controlli) l->addWidget(c);
    l->addStretch();
    return w;
}

// Expects a value already on a percent scale: 15 stands for fifteen per cent, and nothing here
// multiplies by 100.
QString percentuale(double valore) {
    return grid::FormattaNumeroCella(valore, QStringLiteral("#,##0.00")) + QLatin1Char('%');
}

// Capitals and flows are amounts, read as every amount box reads them: a
// value shown from the archive as it stands, a typed one by ImportoDigitato.
std::optional<double> numero(const CasellaMascherata* c) {
    double v = 0;
    // An empty result, unlike a 0, lets the callers decide: Ricalcola passes a missing capital on
    // as missing but counts a missing cost or income as 0.
    if (!ImportoDigitato(c, &v)) return std::nullopt;
    return v;
}

// An empty box and a text that is no date both come back empty, so a caller that must tell them
// apart has to look at the text, as ControllaDati does.
std::optional<QDate> dataCasella(const CasellaData* c) {
    const QVariant d = c->Data();
    if (d.isNull()) return std::nullopt;
    return d.toDate();
}

}  // namespace

frmStrCalcoloRendimenti& frmStrCalcoloRendimenti::Istanza() { return Unica::Istanza(); }

bool frmStrCalcoloRendimenti::Caricata() { return Unica::Caricata(); }

// The main window becomes the parent only if it is already loaded; otherwise this window has no
// parent.
frmStrCalcoloRendimenti::frmStrCalcoloRendimenti()
    : EditorTabella({QStringLiteral("frmStrCalcoloRendimenti"),
                     QStringLiteral("Calcolo rendimenti su investimenti finanziari"), 1203,
                     QStringLiteral("T_INVESTIMENTI"), &TDatiArchivio::rsInvestimenti, 30,
                     QStringLiteral("Nome investimento"),
                     QStringLiteral("Dare un nome all'investimento!")},
                    frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    CreaCampi();
    CreaRisultati();
}

// Creates all the boxes first, then adds them to the panel; the order of the AggiungiCampo calls
// is the order of the rows, from the notes down to the end date.
void frmStrCalcoloRendimenti::CreaCampi() {
    txtNote = NuovaCasellaNote(cmdConferma);
    txtNote->setMinimumSize(280, 70);
    txtNote->setMaximumHeight(90);
    cboValuta = new QComboBox;
    cboValuta->setObjectName(QStringLiteral("cboValuta"));
    cboValuta->setMinimumWidth(160);
    txtCapitaleIni = casellaImporto("txtCapitaleIni");
    txtCapitaleFin = casellaImporto("txtCapitaleFin");
    txtRendite = casellaImporto("txtRendite");
    txtTasse = casellaImporto("txtTasse");
    txtBolli = casellaImporto("txtBolli");
    txtSpese = casellaImporto("txtSpese");
    // Filled only now because it copies the pointers of the six boxes. The strings are the table's
    // field names, used as they stand by MostraCampi and ScriviCampi, so renaming one here breaks
    // both. The order also decides which wrong amount ControllaDati reports first.
    importi_ = {{{"CapitaleIni", txtCapitaleIni},
                 {"CapitaleFin", txtCapitaleFin},
                 {"Rendite", txtRendite},
                 {"Tasse", txtTasse},
                 {"Bolli", txtBolli},
                 {"Spese", txtSpese}}};
    // Enter in a date box is the window's, as in every field but the notes:
    // Conferma stays the default button.
    txtDtaIni = new CasellaData;
    txtDtaIni->setObjectName(QStringLiteral("txtDtaIni"));
    txtDtaFin = new CasellaData;
    txtDtaFin->setObjectName(QStringLiteral("txtDtaFin"));
    for (CasellaData* c : {txtDtaIni, txtDtaFin}) {
        c->RiscriviData = true;
        c->setFixedWidth(130);
    }
    // Created ahead of its row so that its object name can be replaced; the start date's button is
    // made in place and keeps the name it was given.
    QPushButton* calendarioFine = PulsanteCalendario(txtDtaFin);
    calendarioFine->setObjectName(QStringLiteral("SSCommand2"));

    AggiungiCampo(etichetta(QStringLiteral("Note")), txtNote);
    AggiungiCampo(etichetta(QStringLiteral("Valuta")), cboValuta);
    // Adds one amount row: label, box and calculator button. riga_ only completes the object name
    // of the row, for example "panModificheCapitaleIni".
    const auto importo = [this](const char* riga_, const QString& testo, CasellaMascherata* c,
                                const char* pulsante) {
        AggiungiCampo(etichetta(testo),
                      riga(riga_, {c, PulsanteCalcolatrice(c, pulsante)}));
    };
    importo("CapitaleIni", QStringLiteral("Capitale iniziale"), txtCapitaleIni, "cmdSaldoIni");
    importo("CapitaleFin", QStringLiteral("Capitale finale"), txtCapitaleFin, "SSCommand1");
    importo("Rendite", QStringLiteral("+ Rendite"), txtRendite, "SSCommand5");
    importo("Tasse", QStringLiteral("- Tasse"), txtTasse, "SSCommand3");
    importo("Bolli", QStringLiteral("- Bolli"), txtBolli, "SSCommand4");
    importo("Spese", QStringLiteral("- Spese varie"), txtSpese, "SSCommand6");
    AggiungiCampo(etichetta(QStringLiteral("Data inizio")),
                  riga("DtaIni", {txtDtaIni, PulsanteCalendario(txtDtaIni)}));
    AggiungiCampo(etichetta(QStringLiteral("Data fine")),
                  riga("DtaFin", {txtDtaFin, calendarioFine}));
}

// The results under the panel, with the calculator of the compound return.
void frmStrCalcoloRendimenti::CreaRisultati() {
    auto* piede = new QWidget;
    piede->setObjectName(QStringLiteral("panRisultati"));
    piede->setProperty("Tag", QStringLiteral("NODISABLE"));
    panUtile = PannelloRisultato("panUtile", piede);
    // Room for two lines of text, since Ricalcola puts the profit on the first and the percentage
    // with the days on the second.
    panUtile->setMinimumHeight(panUtile->fontMetrics().lineSpacing() * 2 + 8);
    panTasso = PannelloRisultato("panTasso", piede);
    panTasso->setMinimumHeight(panTasso->fontMetrics().lineSpacing() + 8);
    cmdCalcoloREN = PulsanteEditor(piede, "cmdCalcoloREN", QStringLiteral("Calcolo &REN ..."),
                                   QStringLiteral("Calcolo rendimento effettivo netto"));
    auto* lblUtile = new QLabel(QStringLiteral("Utile netto"), piede);
    auto* lblTasso = new QLabel(QStringLiteral("Tasso annuale di rendimento immediato"), piede);
    for (QLabel* l : {lblUtile, lblTasso}) l->setProperty("Tag", QStringLiteral("NODISABLE"));
    auto* g = new QGridLayout(piede);
    g->setContentsMargins(9, 0, 9, 0);
    g->addWidget(lblUtile, 0, 0);
    g->addWidget(panUtile, 0, 1);
    g->addWidget(lblTasso, 1, 0);
    g->addWidget(panTasso, 1, 1);
    g->addWidget(cmdCalcoloREN, 2, 1, Qt::AlignRight);
    g->setColumnStretch(1, 1);
    ImpostaPiede(piede);
    connect(cmdCalcoloREN, &QPushButton::clicked, this, [this] { cmdCalcoloREN_Click(); });
}

// Opening.
void frmStrCalcoloRendimenti::Carica(qint32 ID) {
    // Returns before Prepara, so ID is ignored while the window is visible and whatever is being
    // edited there is not reloaded.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    Prepara(ID);
    show();
    raise();
    activateWindow();
}

// Form_Load comes before the base preparation so that the currency list and the amount format are
// in place when a row is shown. If it fails, the error is reported and the base preparation still
// goes on.
void frmStrCalcoloRendimenti::Prepara(qint32 ID) {
    try {
        Form_Load();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!Form_Load"));
    }
    EditorTabella::Prepara(ID);
}

// The currencies and the amount format of the archive now open.
void frmStrCalcoloRendimenti::Form_Load() {
    CaricaCTR(QStringLiteral("T_VALUTE"), cboValuta, QString(), QString());
    for (const Importo& i : importi_) i.casella->ImpostaFormato(DatiArchivio().FormatoNumeri);
}

// Showing a row: Null amounts read as 0, Null dates as empty boxes.
void frmStrCalcoloRendimenti::MostraCampi(jet::Recordset& rs) {
    EditorTabella::MostraCampi(rs);
    for (const Importo& i : importi_)
        i.casella->ImpostaValore(
            NzNum(rs.Fields(QString::fromLatin1(i.campo)).Value()).toDouble());
    // Clearing on Null matters because the boxes are reused from row to row: without it a row with
    // no date would keep the date of the one shown before.
    const auto mostraData = [&rs](const char* campo, CasellaData* c) {
        const QVariant v = rs.Fields(QString::fromLatin1(campo)).Value();
        if (v.isNull())
            c->clear();
        else
            c->ImpostaData(v.toDate());
    };
    mostraData("DataIni", txtDtaIni);
    mostraData("DataFin", txtDtaFin);
    SelezionaID(cboValuta, NzNum(rs.Fields(QStringLiteral("ValutaID")).Value()).toInt());
    txtNote->setPlainText(NzStr(rs.Fields(QStringLiteral("Note")).Value()));
    // Must stay last: the calculation reads the boxes, not the recordset, so all of them have to
    // hold the new row first.
    Ricalcola();
}

// The amounts are emptied and not set to 0, which lets ControllaDati notice an initial capital
// that was never typed. The currency starts on the archive's main one.
void frmStrCalcoloRendimenti::CancellaCampi() {
    EditorTabella::CancellaCampi();
    for (const Importo& i : importi_) i.casella->clear();
    txtDtaIni->clear();
    txtDtaFin->clear();
    txtNote->clear();
    SelezionaID(cboValuta, DatiArchivio().IDValutaPrincipale);
    panUtile->clear();
    panTasso->clear();
}

// Both panels are blanked first, so when CalcolaRendimento gives no result they stay empty and no
// figure of an earlier row remains.
void frmStrCalcoloRendimenti::Ricalcola() {
    panUtile->clear();
    panTasso->clear();
    const auto valore = [](const CasellaMascherata* c) { return numero(c).value_or(0); };
    const auto r = CalcolaRendimento({numero(txtCapitaleIni), numero(txtCapitaleFin),
                                      valore(txtRendite), valore(txtTasse), valore(txtBolli),
                                      valore(txtSpese), dataCasella(txtDtaIni), dataCasella(txtDtaFin)});
    if (!r) return;
    const qint32 valuta = LeggiID(cboValuta);
    const QString simbolo =
        valuta == 0 ? QString()
                    : NzStr(LeggiCampoID(DatiArchivio().rsValute, valuta, QStringLiteral("Valuta")));
    // With a profit of 150, a percentage of 15 and 365 days, the first line is the currency symbol
    // and 150, the second the percentage followed by " in 365 gg.". The days are left out when the
    // result has none.
    QString utile = simbolo + QLatin1Char(' ') + FormattaNumero(r->utile) + QLatin1Char('\n') +
                    percentuale(r->percentuale);
    if (r->giorni)
        utile += QStringLiteral(" in ") + QString::number(*r->giorni) + QStringLiteral(" gg.");
    // Tested apart from the profit, which can be known without a yearly rate; panTasso then stays
    // empty.
    if (r->tasso) panTasso->setText(percentuale(*r->tasso));
    panUtile->setText(utile);
}

// The checks before storing: an initial capital, every amount typed one
// the archive can keep (a box left empty is 0, the final capital then the
// initial one) and dates that are dates.
bool frmStrCalcoloRendimenti::ControllaDati() {
    // The checks stop at the first one refused, beginning with those of the base class.
    if (!EditorTabella::ControllaDati()) return false;
    // Looks at the text and not at the number, so a typed 0 gets past this check while an empty
    // box does not.
    if (txtCapitaleIni->text().trimmed().isEmpty()) {
        return RifiutaValore(
            QStringLiteral("E' necessario specificare un capitale di investimento iniziale!"),
            txtCapitaleIni);
    }
    for (const Importo& i : importi_)
        if (!i.casella->text().trimmed().isEmpty() && !numero(i.casella))
            return RifiutaValore(QStringLiteral("Importo non valido!"), i.casella);
    for (CasellaData* d : {txtDtaIni, txtDtaFin})
        if (!d->text().trimmed().isEmpty() && d->Data().isNull())
            return RifiutaValore(QStringLiteral("Data non valida!"), d);
    // A period, as the analyses take one: no end before its start.
    const auto inizio = dataCasella(txtDtaIni), fine = dataCasella(txtDtaFin);
    // Compares only when both dates are present. A period that starts and ends on the same day is
    // accepted.
    if (inizio && fine && *fine < *inizio) return RifiutaValore(TestoPeriodoInvertito, txtDtaIni);
    // Reading the initial capital through * relies on the checks above: its box is not empty and
    // its text has been read as a number. Placed after the last check, it fills in the final
    // capital only when nothing was refused.
    if (txtCapitaleFin->text().trimmed().isEmpty())
        txtCapitaleFin->ImpostaValore(*numero(txtCapitaleIni));
    return true;
}

// Amounts as typed (never rounded: none has more decimals than the archive
// keeps); no currency and no date are Null.
void frmStrCalcoloRendimenti::ScriviCampi(jet::Recordset& rs) {
    EditorTabella::ScriviCampi(rs);
    const qint32 valuta = LeggiID(cboValuta);
    // The combo box gives 0 when no currency is chosen; the field stores Null, which MostraCampi
    // turns back into 0.
    rs.Fields(QStringLiteral("ValutaID")) = valuta == 0 ? QVariant() : QVariant(valuta);
    for (const Importo& i : importi_)
        rs.Fields(QString::fromLatin1(i.campo)) = numero(i.casella).value_or(0);
    rs.Fields(QStringLiteral("DataIni")) = txtDtaIni->Data();
    rs.Fields(QStringLiteral("DataFin")) = txtDtaFin->Data();
    rs.Fields(QStringLiteral("Note")) = txtNote->toPlainText().trimmed();
}

QString frmStrCalcoloRendimenti::TestoDuplicato() const {
    return QStringLiteral("'Nome investimento' già presente in un'altra voce!");
}

// The calculator lives on the stack and exec returns when it is closed, so nothing of it outlasts
// this call and nothing comes back into the investment's boxes.
void frmStrCalcoloRendimenti::cmdCalcoloREN_Click() {
    try {
        frmStrCalcoloREN ren(this);
        ren.exec();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdCalcoloREN_Click"));
    }
}
