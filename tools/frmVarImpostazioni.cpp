/*
 * Shows the settings on three tabs and saves them when the dialog closes, whichever way it is
 * closed. The constructor builds the pages and fills the lists, then Form_Load puts the values in
 * force over that design state, so it has to run before the dialog is closed or the design state
 * would be saved. On closing, done calls Form_Unload, which writes the archive rows in one
 * transaction. Only after the commit do the shared structures behind DatiArchivio() and
 * ImpostazioniHP(), and the ini entry, take the new values. The two editors opened from the first
 * tab run as dialogs of their own, apart from that save.
 */
#include "tools/frmVarImpostazioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "archives/ConfManArc.h"
#include "archives/frmManArcCfg.h"
#include "masterdata/frmTabValutaSelPrincipale.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Numeri.h"
#include "startup/CaricaMesi.h"
#include "startup/Controlli.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/Guida.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modIni.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmVarImpostazioni>;

// Last entry of the decimals list, which runs from 0 to 8. Because it starts at 0 without gaps,
// the index of an entry is also its number of decimals, and both Form_Load and Form_Unload count
// on that.
constexpr int kMaxDecimali = 8;

// A box's value as the archive keeps it: 1 ticked, 0 not.
double Valore(const QCheckBox* c) { return c->isChecked() ? 1 : 0; }

}  // namespace

frmVarImpostazioni& frmVarImpostazioni::Istanza(QWidget* proprietario) {
    return Unica::Istanza(proprietario);
}
bool frmVarImpostazioni::Caricata() { return Unica::Caricata(); }
void frmVarImpostazioni::Scarica() { Unica::Scarica(win::Eliminazione::Differita); }

frmVarImpostazioni::frmVarImpostazioni(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVarImpostazioni"));
    setWindowTitle(QStringLiteral("Impostazioni"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("HelpContextID", 208);
    AttivaAiutoF1(this);

    tab = new QTabWidget(this);
    tab->setObjectName(QStringLiteral("tab"));

    // The pages create the controls that the lists and connections further down use, so they have
    // to be built first.
    PaginaGenerale();
    PaginaAvvio();
    PaginaVarie();

    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("?"), QStringLiteral("Guida in linea"));
    cmdEsci = PulsantePredefinito(this, "cmdEsci", QStringLiteral("Esci"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tab);
    layout->addLayout(RigaPulsanti({cmdAiuto}, {cmdEsci}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The design state; Form_Load puts the values in force over it.
    for (int i = 0; i <= kMaxDecimali; ++i) cboDecimals->addItem(QString::number(i));
    CaricaAnni(cboAnno);
    CaricaMesi(cboMese);

    // Connected only after the lists are filled: the first item added to an empty list becomes the
    // current one, and that change would already call cboDecimals_Click.
    connect(cboDecimals, &QComboBox::currentIndexChanged, this, [this] { cboDecimals_Click(); });
    // One of the two buttons is enough. They share a group box and exclude each other, so choosing
    // either one toggles optMeseCorrente.
    connect(optMeseCorrente, &QRadioButton::toggled, this, [this] { optMese_Click(); });
    connect(cmdValutaPrincipale, &QPushButton::clicked, this,
            [this] { cmdValutaPrincipale_Click(); });
    connect(cmdImpostazioniArchivi, &QPushButton::clicked, this,
            [this] { cmdImpostazioniArchivi_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    // accept ends in done, and that is where the settings are saved; the button needs no save of
    // its own.
    connect(cmdEsci, &QPushButton::clicked, this, [this] { accept(); });
}

// "Generale": the decimals, the settings of the views, the two editors.
void frmVarImpostazioni::PaginaGenerale() {
    auto* generale = new QWidget(tab);
    cboDecimals = Elenco(generale, "cboDecimals", false);
    lblEsempio = new QLabel(generale);
    lblEsempio->setObjectName(QStringLiteral("lblEsempio"));
    // Room for the longest example, the one with eight decimals. The dialog follows the size of
    // its layout, so without this minimum its width could change with the chosen count. A higher
    // kMaxDecimali needs a longer sample here.
    lblEsempio->setMinimumWidth(lblEsempio->fontMetrics().horizontalAdvance(
                                    QStringLiteral("Es.: 1.560,32000000")) + 8);
    chkSaldo = Casella(generale, "chkSaldo", QStringLiteral("Salda subito nuovi movimenti"));
    chkSfondoGraficiBianco = Casella(generale, "chkSfondoGraficiBianco",
                                     QStringLiteral("Mostra grafici con sfondo bianco"));
    chkSfondoExcelDefault = Casella(generale, "chkSfondoExcelDefault",
                                    QStringLiteral("Non esportare su Excel colore di sfondo "));
    chkWinRepos =
        Casella(generale, "chkWinRepos",
                QStringLiteral("Riposiziona finestre dimensionabili come da ultimo utilizzo"));
    cmdValutaPrincipale = PulsanteEditor(generale, "cmdValutaPrincipale",
                                         QStringLiteral("Imposta valuta principale ..."));
    cmdImpostazioniArchivi = PulsanteEditor(generale, "cmdImpostazioniArchivi",
                                            QStringLiteral("Configura gestione archivi ..."));
    auto* decimali = new QHBoxLayout;
    decimali->addWidget(new QLabel(QStringLiteral("Cifre decimali su importi"), generale));
    decimali->addWidget(cboDecimals);
    decimali->addWidget(lblEsempio);
    decimali->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdValutaPrincipale);
    pulsanti->addWidget(cmdImpostazioniArchivi);
    pulsanti->addStretch();
    auto* l = new QVBoxLayout(generale);
    l->addLayout(decimali);
    for (QWidget* w : {chkSaldo, chkSfondoGraficiBianco, chkSfondoExcelDefault, chkWinRepos})
        l->addWidget(w);
    l->addStretch();
    l->addLayout(pulsanti);
    tab->addTab(generale, QStringLiteral("Generale"));
}

// "Pagina d'avvio": what the archive opens on, the welcome lines, the sections.
void frmVarImpostazioni::PaginaAvvio() {
    auto* avvio = new QWidget(tab);
    auto* apertura = new QGroupBox(
        QStringLiteral("All'apertura dell'archivio, visualizzare subito:"), avvio);
    // The two options exclude each other within this box, so Form_Unload looks at optStartHP alone
    // and takes unchecked to mean optStartMov.
    optStartHP = Opzione(apertura, "optStartHP", QStringLiteral("pagina d'avvio"));
    optStartMov = Opzione(apertura, "optStartMov", QStringLiteral("gestione movimenti"));
    auto* benvenuto = new QGroupBox(QStringLiteral("Messaggio di benvenuto"), avvio);
    txtRiga1 = new QLineEdit(benvenuto);
    txtRiga1->setObjectName(QStringLiteral("txtRiga1"));
    txtRiga1->setMaxLength(50);
    txtRiga2 = new QLineEdit(benvenuto);
    txtRiga2->setObjectName(QStringLiteral("txtRiga2"));
    txtRiga2->setMaxLength(100);
    auto* sezioni = new QGroupBox(QStringLiteral("Sezioni da mostrare nella pagina d'avvio"), avvio);
    chkHPSecPerIniziare = Casella(sezioni, "chkHPSecPerIniziare", QStringLiteral("Per iniziare..."));
    chkHPSecAvvisiGiorno =
        Casella(sezioni, "chkHPSecAvvisiGiorno", QStringLiteral("Avvisi del giorno"));
    txtHPSecAvvisiGiornoNr = new CasellaMascherata(sezioni);
    txtHPSecAvvisiGiornoNr->setObjectName(QStringLiteral("txtHPSecAvvisiGiornoNr"));
    // With two characters the largest count is 99. A minus sign uses up one of them, so -5 can be
    // typed but -15 cannot; Form_Unload drops the sign.
    txtHPSecAvvisiGiornoNr->setMaxLength(2);
    txtHPSecAvvisiGiornoNr->FiltroTasti = FiltroInteri;
    txtHPSecAvvisiGiornoNr->setAlignment(Qt::AlignRight);
    txtHPSecAvvisiGiornoNr->setFixedWidth(
        txtHPSecAvvisiGiornoNr->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    chkHPSecSituazione = Casella(sezioni, "chkHPSecSituazione", QStringLiteral("Situazione"));
    auto* a = new QHBoxLayout(apertura);
    a->addWidget(optStartHP);
    a->addWidget(optStartMov);
    a->addStretch();
    auto* b = new QGridLayout(benvenuto);
    b->addWidget(new QLabel(QStringLiteral("Riga 1"), benvenuto), 0, 0);
    b->addWidget(txtRiga1, 0, 1);
    b->addWidget(new QLabel(QStringLiteral("Riga 2"), benvenuto), 1, 0);
    b->addWidget(txtRiga2, 1, 1);
    auto* giorni = new QHBoxLayout;
    giorni->addSpacing(20);
    giorni->addWidget(
        new QLabel(QStringLiteral("mostra movimenti non saldati negli ultimi "), sezioni));
    giorni->addWidget(txtHPSecAvvisiGiornoNr);
    giorni->addWidget(new QLabel(QStringLiteral("giorni"), sezioni));
    giorni->addStretch();
    auto* s = new QVBoxLayout(sezioni);
    s->addWidget(chkHPSecPerIniziare);
    s->addWidget(chkHPSecAvvisiGiorno);
    s->addLayout(giorni);
    s->addWidget(chkHPSecSituazione);
    auto* l = new QVBoxLayout(avvio);
    l->addWidget(apertura);
    l->addWidget(benvenuto);
    l->addWidget(sezioni);
    l->addStretch();
    tab->addTab(avvio, QStringLiteral("Pagina d'avvio"));
}

// "Varie": the backup on leaving and the month the archive opens on.
void frmVarImpostazioni::PaginaVarie() {
    auto* varie = new QWidget(tab);
    auto* archivio = new QGroupBox(QStringLiteral(" Archivio "), varie);
    archivio->setObjectName(QStringLiteral("frmArchivio"));
    chkCopie = Casella(archivio, "chkCopie", QStringLiteral("Copia di sicurezza automatica all'uscita"));
    optMeseCorrente = Opzione(
        archivio, "optMeseCorrente",
        QStringLiteral("All'apertura mostrare il mese corrente (impostato sull'orologio del computer)"));
    optMeseFisso = Opzione(archivio, "optMeseFisso", QStringLiteral("All'apertura mostrare il mese:"));
    // The list is used by position, January at index 0: Form_Load subtracts 1 from the month
    // number and Form_Unload adds it back.
    cboMese = Elenco(archivio, "cboMese", false);
    cboAnno = Elenco(archivio, "cboAnno", false);
    auto* fisso = new QHBoxLayout;
    fisso->addWidget(optMeseFisso);
    fisso->addWidget(cboMese);
    fisso->addWidget(cboAnno);
    fisso->addStretch();
    auto* a = new QVBoxLayout(archivio);
    a->addWidget(chkCopie);
    a->addSpacing(8);
    a->addWidget(optMeseCorrente);
    a->addLayout(fisso);
    auto* l = new QVBoxLayout(varie);
    l->addWidget(archivio);
    l->addStretch();
    tab->addTab(varie, QStringLiteral("Varie"));
}

// --- Opening --------------------------------------------------------------------

void frmVarImpostazioni::Form_Load() {
    // Both references are const: opening the dialog only reads the shared values, and they change
    // in Form_Unload after a successful commit.
    const TDatiArchivio& d = DatiArchivio();
    const TImpostazioniHP& hp = ImpostazioniHP();

    // The month shown at opening; the lists start on today's month.
    const QDate oggi = win::Interfaccia::Corrente().Oggi();
    SelezionaAnno(cboAnno, short(oggi.year()));
    cboMese->setCurrentIndex(oggi.month() - 1);
    double meseApertura = 0;
    // A failed read counts as 0, the value that stands for opening on the current month. Any other
    // number is the serial of a date in the fixed month.
    if (!ConfReadNum(QStringLiteral("MESEAPERTURA"), meseApertura)) meseApertura = 0;
    if (meseApertura != 0) {
        // Only month and year are taken from the date, as Form_Unload saves the first day of the
        // month. May 2024 is stored as 1 May 2024 and comes back as year 2024 and index 4.
        const QDate mese = jet::DataDaSeriale(meseApertura).date();
        SelezionaAnno(cboAnno, short(mese.year()));
        cboMese->setCurrentIndex(mese.month() - 1);
        optMeseFisso->setChecked(true);
    } else {
        optMeseCorrente->setChecked(true);
    }
    // Called directly because the signal may not come. In a new window optMeseCorrente starts
    // unchecked, so checking optMeseFisso does not toggle it; this call sets the state of the two
    // lists in both cases.
    optMese_Click();

    chkWinRepos->setChecked(d.bWinRepos);
    // A hand-edited count outside the list shows as its nearest bound.
    cboDecimals->setCurrentIndex(qBound(0, int(d.NumDecimali), kMaxDecimali));
    // Needed for an archive with 0 decimals: the list already stands on index 0 after filling, so
    // setting it again sends no signal and the example would stay blank.
    cboDecimals_Click();
    chkSaldo->setChecked(d.AutoSaldo);
    double copie = 0;
    // The backup choice is read from the archive row, not from DatiArchivio(); a failed read shows
    // the box unticked.
    if (!ConfReadNum(QStringLiteral("COPIAAUTOMATICA"), copie)) copie = 0;
    chkCopie->setChecked(copie != 0);
    chkSfondoGraficiBianco->setChecked(d.SFONDOGRAFICIBIANCO);
    chkSfondoExcelDefault->setChecked(d.SfondoExcelDefault);

    txtRiga1->setText(hp.HPRiga1);
    txtRiga2->setText(hp.HPRiga2);
    chkHPSecPerIniziare->setChecked(hp.HPSecPerIniziare);
    chkHPSecAvvisiGiorno->setChecked(hp.HPSecAvvisiGiorno);
    chkHPSecSituazione->setChecked(hp.HPSecSituazione);
    txtHPSecAvvisiGiornoNr->setText(QString::number(hp.HPSecAvvisiGiornoNr));

    (d.StartHP ? optStartHP : optStartMov)->setChecked(true);
}

void frmVarImpostazioni::cboDecimals_Click() {
    // The index is -1 when the list has no current entry, and no format can be made from that.
    // Otherwise it is the number of decimals itself: index 2 shows the sample amount as 1560.32
    // with two decimals.
    const int n = cboDecimals->currentIndex();
    if (n < 0) return;
    lblEsempio->setText(QStringLiteral("Es.: ") +
                        grid::FormattaNumeroCella(1560.32, FormatoNumeriDecimali(n)));
}

void frmVarImpostazioni::optMese_Click() {
    // Read from the button whose signal calls this handler, so its state is already the new one.
    // The lists keep their selection while disabled and show it again when the fixed month is
    // chosen back.
    const bool fisso = !optMeseCorrente->isChecked();
    cboMese->setEnabled(fisso);
    cboAnno->setEnabled(fisso);
}

void frmVarImpostazioni::cmdValutaPrincipale_Click() {
    // The error is reported here because Qt does not support exceptions that leave a slot and pass
    // through its event delivery.
    try {
        frmTabValutaSelPrincipale::Istanza(this).exec();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmVarImpostazioni!cmdValutaPrincipale_Click"));
    }
}

void frmVarImpostazioni::cmdImpostazioniArchivi_Click() {
    // File and section are set before the editor opens, because the ini calls work on the section
    // chosen last: IniScrivi takes only a key and a value. Form_Unload therefore selects its own
    // section before it writes.
    IniFile(PercorsoCompleto(QStringLiteral("zoq.ini")));
    IniSezione(QStringLiteral("ManArc"));
    frmManArcCfg::Istanza(this).exec();
    frmManArcCfg::Scarica();
}

// --- Closing ----------------------------------------------------------------------

void frmVarImpostazioni::done(int risultato) {
    // Esci, Esc and the close button all arrive here, since accept and reject both call done, so
    // there is no way to leave that discards the changes. The result code makes no difference to
    // the save. If the save fails the error is reported and the dialog still closes.
    Form_Unload();
    QDialog::done(risultato);
}

// Works in three stages: it reads the controls into local values, writes them to the archive, then
// copies them to memory and to the ini file. A failure in the second stage returns before the
// third, which keeps memory in step with what the archive still holds.
void frmVarImpostazioni::Form_Unload() {
    // 0 means the current month; otherwise the first day of the chosen month is saved, so index 4
    // with 2024 gives 1 May 2024. A month left in the disabled lists is ignored.
    const double meseApertura =
        optMeseCorrente->isChecked()
            ? 0
            : jet::SerialeDaData(QDate(cboAnno->currentText().toInt(), cboMese->currentIndex() + 1, 1));
    const int decimali = cboDecimals->currentIndex();
    // The trimmed text goes both to the archive and to memory, so a line of blanks becomes an
    // empty one in both.
    const QString riga1 = txtRiga1->text().trimmed();
    const QString riga2 = txtRiga2->text().trimmed();
    // Not a number ("-" alone) counts as 0, a negative one as its size.
    double giorni = 0;
    if (!win::TestoNumerico(txtHPSecAvvisiGiornoNr->text(), &giorni)) giorni = 0;
    giorni = std::fabs(giorni);

    TDatiArchivio& d = DatiArchivio();
    try {
        // Opened before the first row and committed after the last, so an error halfway does not
        // leave some settings new and others old.
        jet::Transazione t(*d.DbArchivio);
        // Each row takes a number and a text. The numeric settings leave the text at its empty
        // default, and the two welcome lines pass 0 as their number.
        const auto scrivi = [&](const char* chiave, double numero, const QString& testo = {}) {
            ScriviConfManArc(d.rsCFG, QString::fromLatin1(chiave), testo, numero);
        };
        scrivi("MESEAPERTURA", meseApertura);
        scrivi("DECIMALS", decimali);
        scrivi("AUTOSALDO", Valore(chkSaldo));
        scrivi("COPIAAUTOMATICA", Valore(chkCopie));
        scrivi("SFONDOGRAFICIBIANCO", Valore(chkSfondoGraficiBianco));
        scrivi("SfondoExcelDefault", Valore(chkSfondoExcelDefault));
        scrivi("HPRiga1", 0, riga1);
        scrivi("HPRiga2", 0, riga2);
        scrivi("HPSecPerIniziare", Valore(chkHPSecPerIniziare));
        scrivi("HPSecAvvisiGiorno", Valore(chkHPSecAvvisiGiorno));
        scrivi("HPSecSituazione", Valore(chkHPSecSituazione));
        scrivi("HPSecAvvisiGiornoNr", giorni);
        // Yes is stored as -1 here, whereas the tick boxes store 1 through Valore. Code that reads
        // these rows should compare with 0, because a test for 1 would miss this one.
        scrivi("StartHP", optStartHP->isChecked() ? -1 : 0);
        t.Commit();
    } catch (...) {
        // Nothing of it was stored: the values in force stay as they are.
        GestioneErrore(QStringLiteral("frmVarImpostazioni!Form_Unload"));
        return;
    }

    // The count and the format built from it change together; updating only one would leave
    // amounts formatted with a different number of decimals from the one in force.
    d.NumDecimali = decimali;
    d.FormatoNumeri = FormatoNumeriDecimali(decimali);
    d.AutoSaldo = chkSaldo->isChecked();
    d.SFONDOGRAFICIBIANCO = chkSfondoGraficiBianco->isChecked();
    d.SfondoExcelDefault = chkSfondoExcelDefault->isChecked();
    d.StartHP = optStartHP->isChecked();
    TImpostazioniHP& hp = ImpostazioniHP();
    hp.HPRiga1 = riga1;
    hp.HPRiga2 = riga2;
    hp.HPSecPerIniziare = chkHPSecPerIniziare->isChecked();
    hp.HPSecAvvisiGiorno = chkHPSecAvvisiGiorno->isChecked();
    hp.HPSecSituazione = chkHPSecSituazione->isChecked();
    // The cast to short loses no range, since two characters cannot hold more than 99.
    hp.HPSecAvvisiGiornoNr = short(giorni);

    // This setting lives in the ini file, outside the transaction, so a rollback could not undo
    // it. It is written last, once the archive rows are committed.
    IniSezione(QStringLiteral("Application"));
    IniScrivi(QStringLiteral("WinRepos"), chkWinRepos->isChecked() ? QStringLiteral("1")
                                                                     : QStringLiteral("0"));
    d.bWinRepos = chkWinRepos->isChecked();
}
