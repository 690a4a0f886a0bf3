/*
 * Collects the choices for a transaction export and runs it from a single window that is reused.
 * Each showing loads the defaults and then the stored choices; starting validates them, stores
 * them and calls EsportaMovimenti from within the click handler. While that call runs, the button
 * and close handlers merely raise flags: one is passed to the export as its stop request, the
 * other is read afterwards to decide whether the window closes. The position of a kind in the
 * table ties together the combo box, the stored settings and the number given to the export.
 */
#include "exchange/frmEsportazioni.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

#include "exchange/EsportaMovimenti.h"
#include "exchange/ScrittoreEsportazione.h"
#include "platform/win/Interfaccia.h"
#include "register/StatoRegistro.h"
#include "startup/CasellaData.h"
#include "startup/FileCartelle.h"
#include "startup/Guida.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmEsportazioni>;

// The export kinds in list order: name, extension, file filter, hint.
struct Tipo {
    const char* nome;
    // With its dot and in capitals, because cmdAvvia_Click compares it with the uppercased
    // extension of the chosen file.
    const char* estensione;
    const char* filtro;
    const char* suggerimento;
};
// The row position is stored in "exp_tipo", forms the suffix of "exp_filetipo" and is passed to
// EsportaMovimenti. Reordering the rows would make stored choices point to another kind.
constexpr Tipo kTipi[] = {
    // The program writes the workbook itself: Excel need not be installed.
    {"Microsoft Excel", ".XLSX", "File di Excel",
     "* Il file è scritto nel formato di Excel: non serve averlo installato"},
    {"Database SQLite", ".SQLITE", "File SQLite", ""},
    {"Testo delimitato", ".TXT", "File di testo",
     "* I campi di testo sono separati da caratteri di tabulazione (TAB)"},
    {"HTML", ".HTM", "File HTML", ""},
};
constexpr int kNrTipi = int(sizeof(kTipi) / sizeof(kTipi[0]));

// An index outside the table, such as the -1 of a combo box with no selection, falls back to the
// first row.
const Tipo& TipoDi(int indice) { return kTipi[indice >= 0 && indice < kNrTipi ? indice : 0]; }

// Chiave("exp_filetipo", 2) gives "exp_filetipo2"; a negative number leaves the bare name.
QString Chiave(const char* nome, int tipo = -1) {
    return QString::fromLatin1(nome) + (tipo >= 0 ? QString::number(tipo) : QString());
}

// A date box of the period: "dd-mm-yyyy", checked on leaving, with its
// calendar button.
CasellaData* CasellaPeriodo(QWidget* genitore, const char* nome, QPushButton* conferma,
                            QPushButton** calendario, const char* nomeCalendario) {
    auto* c = new CasellaData(conferma, genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->RiscriviData = true;
    c->setMaxLength(10);
    // Measured on eleven characters, one more than the box accepts, plus 12 pixels for the frame.
    c->setFixedWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    *calendario = PulsanteCalendario(c, genitore);
    (*calendario)->setObjectName(QString::fromLatin1(nomeCalendario));
    return c;
}

}  // namespace

frmEsportazioni& frmEsportazioni::Istanza() { return Unica::Istanza(); }

bool frmEsportazioni::Caricata() { return Unica::Caricata(); }

frmEsportazioni::frmEsportazioni() {
    setObjectName(QStringLiteral("frmEsportazioni"));
    setWindowTitle(QStringLiteral("Esportazioni"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 60);

    auto* lblTipo = new QLabel(QStringLiteral("Tipo esportazione"), this);
    cboTipo = new QComboBox(this);
    cboTipo->setObjectName(QStringLiteral("cboTipo"));
    // Filled before the signal is connected below: the first item added changes the current index,
    // and cboTipo_Click would then write to txtFile, which does not exist yet.
    for (const Tipo& t : kTipi) cboTipo->addItem(QString::fromUtf8(t.nome));
    lblTipo->setBuddy(cboTipo);
    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    // The window keeps its size for kinds without a hint.
    lblDesc->setMinimumHeight(lblDesc->fontMetrics().height());

    auto* lblFile = new QLabel(QStringLiteral("Nome file"), this);
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    lblFile->setBuddy(txtFile);
    cmdSfoglia = PulsanteEditor(this, "cmdSfoglia", QStringLiteral("Sfoglia..."));

    optTutti = new QRadioButton(QStringLiteral("Tutti i movimenti"), this);
    optTutti->setObjectName(QStringLiteral("optTutti"));
    optIntervallo = new QRadioButton(QStringLiteral("Movimenti compresi tra le date"), this);
    optIntervallo->setObjectName(QStringLiteral("optIntervallo"));

    chkAvvia = new QCheckBox(
        QStringLiteral("Al termine dell'esportazione, visualizzare subito il file creato"), this);
    chkAvvia->setObjectName(QStringLiteral("chkAvvia"));

    // Created before the date boxes because CasellaPeriodo hands this pointer on to them.
    cmdAvvia = PulsantePredefinito(this, "cmdAvvia", QStringLiteral("Avvia esportazione"));
    txt_Da = CasellaPeriodo(this, "txt_Da", cmdAvvia, &cmd_Da, "cmd_Da");
    txt_A = CasellaPeriodo(this, "txt_A", cmdAvvia, &cmd_A, "cmd_A");
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci"));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("?"), QStringLiteral("Guida in linea"));
    cmdAiuto->setFixedWidth(cmdAiuto->sizeHint().height() + 6);

    auto* scelte = new QGridLayout;
    scelte->addWidget(lblTipo, 0, 0);
    scelte->addWidget(cboTipo, 0, 1);
    scelte->addWidget(lblDesc, 1, 1, 1, 2);
    scelte->addWidget(lblFile, 2, 0);
    scelte->addWidget(txtFile, 2, 1);
    scelte->addWidget(cmdSfoglia, 2, 2);
    scelte->setColumnStretch(1, 1);

    auto* date = new QHBoxLayout;
    date->addWidget(optIntervallo);
    date->addSpacing(8);
    date->addWidget(txt_Da);
    date->addWidget(cmd_Da);
    date->addSpacing(12);
    date->addWidget(txt_A);
    date->addWidget(cmd_A);
    date->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(scelte);
    layout->addSpacing(6);
    layout->addWidget(optTutti);
    layout->addLayout(date);
    layout->addSpacing(6);
    layout->addWidget(chkAvvia);
    layout->addSpacing(6);
    layout->addLayout(RigaPulsanti({cmdAiuto}, {cmdAvvia, cmdEsci}));
    // The layout holds the window at its size hint, so the minimum width set on the file box also
    // widens the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtFile->setMinimumWidth(360);

    // Spelled out because the widgets are not created in the order they are read: cmdAvvia, for
    // one, comes before the date boxes.
    setTabOrder(cboTipo, txtFile);
    setTabOrder(txtFile, cmdSfoglia);
    setTabOrder(cmdSfoglia, optTutti);
    setTabOrder(optTutti, optIntervallo);
    setTabOrder(optIntervallo, txt_Da);
    setTabOrder(txt_Da, cmd_Da);
    setTabOrder(cmd_Da, txt_A);
    setTabOrder(txt_A, cmd_A);
    setTabOrder(cmd_A, chkAvvia);
    setTabOrder(chkAvvia, cmdAvvia);
    setTabOrder(cmdAvvia, cmdEsci);
    setTabOrder(cmdEsci, cmdAiuto);

    connect(cboTipo, &QComboBox::currentIndexChanged, this, [this] { cboTipo_Click(); });
    // clicked answers the user but not setChecked, which is why Form_Load calls AbilitaDate
    // itself.
    connect(optTutti, &QRadioButton::clicked, this, [this] { AbilitaDate(false); });
    connect(optIntervallo, &QRadioButton::clicked, this, [this] { AbilitaDate(true); });
    connect(cmdSfoglia, &QPushButton::clicked, this, &frmEsportazioni::cmdSfoglia_Click);
    connect(cmdAvvia, &QPushButton::clicked, this, &frmEsportazioni::cmdAvvia_Click);
    // While an export runs the button reads "Annulla" and stops it.
    connect(cmdEsci, &QPushButton::clicked, this, [this] {
        // Only the stop flag is raised here; chiudiDopo_ stays false, and that keeps the window
        // open after the export stops.
        if (esportazioneInCorso_)
            arrestoRichiesto_ = true;
        else
            reject();
    });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    AttivaAiutoF1(this);
}

void frmEsportazioni::showEvent(QShowEvent* e) {
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Loading then would overwrite choices the user has not yet stored.
    if (!e->spontaneous()) {
        try {
            Form_Load();
        } catch (...) {
            GestioneErrore(QStringLiteral("frmEsportazioni!Form_Load"));
        }
    }
    QDialog::showEvent(e);
}

void frmEsportazioni::closeEvent(QCloseEvent* e) {
    if (esportazioneInCorso_) {
        // The export stops first; the window closes once it has.
        e->ignore();
        arrestoRichiesto_ = true;
        chiudiDopo_ = true;
        return;
    }
    QDialog::closeEvent(e);
}

void frmEsportazioni::reject() {
    // Esc reaches reject() without a close event, so the check made in closeEvent is needed here
    // too.
    if (esportazioneInCorso_) {
        arrestoRichiesto_ = true;
        chiudiDopo_ = true;
        return;
    }
    QDialog::reject();
}

void frmEsportazioni::Form_Load() {
    // The window's design, then the stored choices over it.
    const QSignalBlocker blocco(cboTipo);
    // With signals blocked, cboTipo_Click is called by hand. Relying on the signal would fail when
    // the index is already 0, since an unchanged index emits nothing and the file name of the
    // previous showing would remain.
    cboTipo->setCurrentIndex(0);
    cboTipo_Click();
    const QString anno = QString::number(Mostrato().Anno());
    // The period defaults to the whole year shown in the register: 2024 gives 01-01-2024 to
    // 31-12-2024.
    txt_Da->setText(QStringLiteral("01-01-") + anno);
    txt_A->setText(QStringLiteral("31-12-") + anno);
    optTutti->setChecked(true);
    AbilitaDate(false);
    chkAvvia->setChecked(true);

    int tipo = 0;
    // Only 0 to 3 are accepted; with any other stored number the first kind, set above, stays
    // selected.
    if (ConfReadNum(QStringLiteral("exp_tipo"), tipo) && tipo >= 0 && tipo < kNrTipi) {
        cboTipo->setCurrentIndex(tipo);
        cboTipo_Click();
    }
    int tutti = 1;
    if (ConfReadNum(QStringLiteral("exp_tutti"), tutti)) {
        // Any stored value other than 1 means a period. The two radio buttons share a parent, so
        // checking one unchecks the other.
        if (tutti == 1)
            optTutti->setChecked(true);
        else
            optIntervallo->setChecked(true);
        AbilitaDate(tutti != 1);
    }
    QString testo;
    // Stored dates go in as text; cmdAvvia_Click checks them before they are used.
    if (ConfReadStr(QStringLiteral("exp_da"), testo)) txt_Da->setText(testo);
    if (ConfReadStr(QStringLiteral("exp_a"), testo)) txt_A->setText(testo);
    int avvia = 1;
    if (ConfReadNum(QStringLiteral("exp_avvia"), avvia)) chkAvvia->setChecked(avvia != 0);
}

void frmEsportazioni::AbilitaDate(bool abilita) {
    // The casts give the braced list one element type; boxes and buttons would otherwise not
    // deduce to a common one.
    for (QWidget* w : {static_cast<QWidget*>(txt_Da), static_cast<QWidget*>(txt_A),
                       static_cast<QWidget*>(cmd_Da), static_cast<QWidget*>(cmd_A)})
        w->setEnabled(abilita);
}

void frmEsportazioni::cboTipo_Click() {
    try {
        const int k = cboTipo->currentIndex();
        const Tipo& t = TipoDi(k);
        QString file;
        // Each kind remembers its own path. Switching kind replaces the text in the box, so a path
        // typed but not yet used for an export is lost. The default is joined without adding a
        // separator between folder and name.
        if (!ConfReadStr(Chiave("exp_filetipo", k), file))
            file = CartellaSpeciale(5) + QStringLiteral("esportazione") +
                   QString::fromLatin1(t.estensione);
        txtFile->setText(file);
        lblDesc->setText(QString::fromUtf8(t.suggerimento));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmEsportazioni!cboTipo_Click"));
    }
}

void frmEsportazioni::cmdSfoglia_Click() {
    const Tipo& t = TipoDi(cboTipo->currentIndex());
    win::DialogoFile d;
    // Name and pattern alternate: for the first kind the second pair is "File di Excel|*.XLSX",
    // and index 2 preselects it.
    d.Filtri = QStringLiteral("Tutti i file (*.*)|*.*|") + QString::fromUtf8(t.filtro) +
               QStringLiteral("|*") + QString::fromLatin1(t.estensione);
    d.IndiceFiltro = 2;
    d.Cartella = DividiPercorso(txtFile->text(), 2);
    const QString scelto = win::Interfaccia::Corrente().SalvaFile(d);
    // An empty or blank answer leaves the current path alone.
    if (!scelto.trimmed().isEmpty()) txtFile->setText(scelto);
}

void frmEsportazioni::cmdAvvia_Click() {
    try {
        // Both stay invalid variants when all movements are exported; only the period option fills
        // them.
        QVariant dal, al;
        if (optIntervallo->isChecked()) {
            // The first invalid box ends the attempt before anything is stored.
            for (CasellaData* c : {txt_Da, txt_A}) {
                if (!c->Data().isValid()) {
                    RifiutaValore(QStringLiteral("Data non valida!"), c);
                    return;
                }
            }
            dal = txt_Da->Data();
            al = txt_A->Data();
        }
        txtFile->setText(txtFile->text().trimmed());
        QString file = txtFile->text();
        const int tipo = cboTipo->currentIndex();
        // A workbook without a name can only be shown: unless it is opened
        // afterwards there would be nothing to show for the export.
        if (file.isEmpty() && (tipo != esportazione::Excel || !chkAvvia->isChecked())) {
            RifiutaValore(QStringLiteral("Specificare il nome del file!"), txtFile);
            return;
        }
        // The extension matters here only if the file is to be opened afterwards. With Excel
        // chosen, "dati.xlsx" passes because case is ignored, while "dati.csv" asks: yes turns it
        // into "dati.XLSX", no keeps the name and goes on, cancel returns with nothing stored.
        if (!file.isEmpty() && chkAvvia->isChecked()) {
            const QString attesa = QString::fromLatin1(TipoDi(tipo).estensione);
            const QString attuale = DividiPercorso(file, 3).toUpper();
            if (attuale != attesa) {
                const win::Pulsante r = MostraMessaggio(
                    QStringLiteral("ATTENZIONE: l'estensione ") + attuale +
                        QStringLiteral(" non è corretta per il tipo") +
                        QStringLiteral(" di file che si vuole creare: vuoi correggerla "
                                       "automaticamente?"),
                    {.icona = win::Icona::Domanda, .pulsanti = win::Pulsanti::SiNoAnnulla});
                if (r == win::Pulsante::Annulla) {
                    txtFile->setFocus();
                    return;
                }
                if (r == win::Pulsante::Si) {
                    file = DividiPercorso(file, 4) + attesa;
                    txtFile->setText(file);
                }
            }
        }

        // Written before the export starts, so the choices are kept even if it fails or is
        // stopped. Numbers go in the last argument, texts in the second.
        ConfWrite(QStringLiteral("exp_tipo"), QString(), tipo);
        ConfWrite(QStringLiteral("exp_tutti"), QString(), optTutti->isChecked() ? 1 : 0);
        ConfWrite(QStringLiteral("exp_da"), txt_Da->text(), 0);
        ConfWrite(QStringLiteral("exp_a"), txt_A->text(), 0);
        ConfWrite(Chiave("exp_filetipo", tipo), file, 0);
        ConfWrite(QStringLiteral("exp_avvia"), QString(), chkAvvia->isChecked() ? 1 : 0);

        // No second export can start from here while this one yields: only
        // "Annulla" (the Esci button), Esc and the close box act, and stop
        // it; the window stays until it ends.
        QList<QWidget*> spenti;
        // Only widgets that are enabled now are recorded, so date boxes already disabled by "Tutti
        // i movimenti" stay disabled when the list is restored. Direct children suffice, as
        // disabling a widget disables those inside it.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != cmdEsci && w->isEnabled()) {
                w->setEnabled(false);
                spenti << w;
            }
        cmdEsci->setText(QStringLiteral("Annulla"));
        esportazioneInCorso_ = true;
        // Both flags may still be set from an earlier stopped export and would end this one or
        // close the window.
        arrestoRichiesto_ = false;
        chiudiDopo_ = false;
        bool fatto = false;
        {
            // Runs at the end of the block, also when the export throws, so the window is usable
            // again before it closes or an error is reported.
            const auto fine = qScopeGuard([this, &spenti] {
                esportazioneInCorso_ = false;
                cmdEsci->setText(QStringLiteral("Esci"));
                for (QWidget* w : spenti) w->setEnabled(true);
            });
            // The export gets the address of the member that the Annulla, Esc and close handlers
            // set, so a request raised during the call is visible to it.
            fatto = EsportaMovimenti(short(tipo), dal, al, file, chkAvvia->isChecked(),
                                     ArrestoEsportazione{this, &arrestoRichiesto_});
        }
        // Completion comes first: if the export still finishes after a stop request, the window
        // closes as accepted. Otherwise it closes only when chiudiDopo_ asks for it.
        if (fatto)
            accept();
        else if (chiudiDopo_)
            QDialog::reject();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmEsportazioni!cmdAvvia_Click"));
    }
}
