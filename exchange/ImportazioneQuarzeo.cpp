/*
 * Runs a five-step import dialog that copies movements from a foreign Quarzeo archive into the
 * program's own one. The constructor builds the panels from the variant's texts, and the first
 * show fills them with defaults and then with the settings saved last time. Step 0 opens dbOrigine
 * and reads its identity into DbGuidOrigine; step 1 turns that identity into IDImportazione and
 * has the candidates listed. The order must hold, because Chiave joins IDImportazione to a row's
 * id and so makes the key that marks a movement as imported. The last button collects the rows,
 * checks them and registers them together through one ScritturaMovimenti.
 */
#include "exchange/ImportazioneQuarzeo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "exchange/RigheEstere.h"
#include "platform/FileRegolare.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Numeri.h"
#include "register/MovimentoSaldato.h"
#include "register/ScritturaMovimenti.h"
#include "startup/CasellaData.h"
#include "startup/Controlli.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/Guida.h"
#include "startup/Liste.h"
#include "startup/PosizioneForm.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/basRegistry.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

// Gives object names in the form of an array element: "frmPan" and 3 become "frmPan(3)".
QString Indice(const char* nome, int i) {
    return QString::fromLatin1(nome) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

QLabel* Intestazione(QWidget* pannello, const QString& testo) {
    QLabel* l = Etichetta(pannello, "lblTitolo", testo);
    // The font is copied, made bold and set back; changing the copy alone would not alter the
    // label.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel* Testo(QWidget* pannello, const char* nome, const QString& testo) {
    QLabel* l = Etichetta(pannello, nome, testo);
    l->setWordWrap(true);
    return l;
}

// A number of TConfig: Null, or a text that is no number, is none.
bool Numero(const QVariant& v, double& n) {
    if (!v.isValid() || v.isNull()) return false;
    bool ok = false;
    n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok;
}

// Both loops of cmdRegistra_Click use this same test, so the rows skipped while checking are the
// ones skipped while writing.
bool DataValida(const QVariant& d) {
    return d.isValid() && !d.isNull() && DataNegliAnni(d.toDate());
}

}  // namespace

ImportazioneQuarzeo::ImportazioneQuarzeo(const VarianteQuarzeo& variante, QWidget* genitore)
    : QDialog(genitore), v_(variante) {
    setObjectName(v_.Nome);
    setWindowTitle(v_.Titolo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", v_.Aiuto);
    // The panels must exist before the Pannello functions run, since each of those hangs its
    // widgets on its own entry of frmPan.
    for (int i = 0; i < 5; ++i) {
        frmPan[i] = new QWidget(this);
        frmPan[i]->setObjectName(Indice("frmPan", i));
    }

    PannelloArchivio();
    PannelloPeriodo();
    PannelloCandidati();
    PannelloParametri();
    PannelloAvvio();
    Disponi();
    // Comes after the panels and after Disponi, because the tab chain names widgets created by all
    // of them.
    OrdineTab();

    connect(cmdSucc, &QPushButton::clicked, this, [this] { cmdSucc_Click(); });
    connect(cmdPrec, &QPushButton::clicked, this, [this] { cmdPrec_Click(); });
    connect(cmdRegistra, &QPushButton::clicked, this, [this] { cmdRegistra_Click(); });
    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { cmdSfoglia_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    for (int i = 0; i < 2; ++i) {
        // The two buttons share one handler: index 0 selects everything, index 1 passes false and
        // clears the selection.
        connect(cmdSeleziona[i], &QPushButton::clicked, this, [this, i] { Seleziona(i == 0); });
        // This signal is also raised when code changes the index, not just the user. Form_Load
        // relies on it when it restores a saved group.
        connect(cboGrp[i], &QComboBox::currentIndexChanged, this, [this, i] { cboGrp_Click(i); });
    }
    AttivaAiutoF1(this);
}

// 0: the archive.
void ImportazioneQuarzeo::PannelloArchivio() {
    QWidget* p = frmPan[0];
    txtFileName = new QLineEdit(p);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setMinimumWidth(420);
    cmdSfoglia = PulsanteEditor(p, "cmdSfoglia", QStringLiteral("Sfoglia..."));
    txtPwd = new QLineEdit(p);
    txtPwd->setObjectName(QStringLiteral("txtPwd"));
    txtPwd->setEchoMode(QLineEdit::Password);
    txtPwd->setMaxLength(80);
    txtPwd->setFixedWidth(200);
    lblInfo = Testo(p, "lblInfo", v_.Informazioni);
    auto* g0 = new QGridLayout(p);
    g0->addWidget(Intestazione(p, QStringLiteral("Selezione archivio Quarzeo")), 0, 0, 1, 3);
    g0->addWidget(Etichetta(p, "lblFile", v_.EtichettaFile), 1, 0, 1, 3);
    g0->addWidget(txtFileName, 2, 0, 1, 2);
    g0->addWidget(cmdSfoglia, 2, 2);
    g0->addWidget(Etichetta(p, "lblPwd", QStringLiteral("Password di accesso:")), 3, 0);
    g0->addWidget(txtPwd, 3, 1, Qt::AlignLeft);
    g0->addWidget(Etichetta(p, "lblPwdNota", QStringLiteral("* Indicare solo se necessario")), 4,
                  1);
    g0->addWidget(lblInfo, 5, 0, 1, 3);
    // Row 6 holds nothing and takes the spare height, which keeps the fields together at the top.
    // The other grids use an empty last row in the same way.
    g0->setRowStretch(6, 1);
    g0->setColumnStretch(1, 1);
}

// 1: the period.
void ImportazioneQuarzeo::PannelloPeriodo() {
    QWidget* p = frmPan[1];
    txtDtaDa = new CasellaData(nullptr, p);
    txtDtaDa->setObjectName(QStringLiteral("txtDtaDa"));
    txtDtaA = new CasellaData(nullptr, p);
    txtDtaA->setObjectName(QStringLiteral("txtDtaA"));
    cmdDtaDa = PulsanteCalendario(txtDtaDa, p);
    cmdDtaDa->setObjectName(QStringLiteral("cmdDtaDa"));
    cmdDtaA = PulsanteCalendario(txtDtaA, p);
    cmdDtaA->setObjectName(QStringLiteral("cmdDtaA"));
    for (CasellaData* c : {txtDtaDa, txtDtaA}) DimensionaData(c);
    chkOnlyNotImported = Casella(p, "chkOnlyNotImported", v_.TestoSoloNuovi);
    auto* g1 = new QGridLayout(p);
    g1->addWidget(Intestazione(p, QStringLiteral("Filtro di importazione")), 0, 0, 1, 7);
    g1->addWidget(Testo(p, "lblPeriodo", v_.TestoPeriodo), 1, 0, 1, 7);
    g1->addWidget(Etichetta(p, "lblDa", QStringLiteral("Da data")), 2, 0);
    g1->addWidget(txtDtaDa, 2, 1);
    g1->addWidget(cmdDtaDa, 2, 2);
    g1->addWidget(Etichetta(p, "lblA", QStringLiteral("a data")), 2, 3);
    g1->addWidget(txtDtaA, 2, 4);
    g1->addWidget(cmdDtaA, 2, 5);
    g1->addWidget(chkOnlyNotImported, 3, 0, 1, 7);
    g1->setColumnStretch(6, 1);
    g1->setRowStretch(4, 1);
}

// 2: the candidates, in the variant's area.
void ImportazioneQuarzeo::PannelloCandidati() {
    QWidget* p = frmPan[2];
    auto* g2 = new QVBoxLayout(p);
    // The layout stays empty here and only marks the place for the candidates. Its stretch of 1
    // gives it the panel's free height, with the selection buttons below.
    AreaCandidati = new QVBoxLayout;
    AreaCandidati->setContentsMargins(0, 0, 0, 0);
    g2->addLayout(AreaCandidati, 1);
    cmdSeleziona[0] = PulsanteEditor(p, "cmdSeleziona(0)", QStringLiteral("Seleziona tutti"));
    cmdSeleziona[1] = PulsanteEditor(p, "cmdSeleziona(1)", QStringLiteral("Rimuovi selezioni"));
    g2->addLayout(RigaPulsanti({cmdSeleziona[0], cmdSeleziona[1]}, {}));
}

// 3: the parameters, income in column 0 and expense in column 1.
void ImportazioneQuarzeo::PannelloParametri() {
    QWidget* p = frmPan[3];
    auto* g3 = new QGridLayout(p);
    g3->addWidget(Intestazione(p, QStringLiteral("Impostazione parametri")), 0, 0, 1, 2);
    // Index 0 is income and index 1 is expense in cboGrp, cboSubGrp and cboRis alike.
    // ControllaColonne and cmdRegistra_Click index the boxes by the same rule, so the columns
    // cannot be swapped here alone.
    for (int i = 0; i < 2; ++i) {
        auto* colonna = new QGroupBox(i == 0 ? QStringLiteral("Entrate") : QStringLiteral("Uscite"), p);
        colonna->setObjectName(Indice("fraColonna", i));
        // The name pointer comes from a temporary that dies at the end of the statement, so it is
        // good only during the call to Elenco.
        cboGrp[i] = Elenco(colonna, Indice("cboGrp", i).toLatin1().constData(), false);
        cboSubGrp[i] = Elenco(colonna, Indice("cboSubGrp", i).toLatin1().constData(), false);
        cboRis[i] = Elenco(colonna, Indice("cboRis", i).toLatin1().constData(), false);
        auto* g = new QGridLayout(colonna);
        g->addWidget(Etichetta(colonna, "lblGrp", QStringLiteral("Gruppo")), 0, 0);
        g->addWidget(cboGrp[i], 0, 1);
        g->addWidget(Etichetta(colonna, "lblSubGrp", QStringLiteral("Sottogr.")), 1, 0);
        g->addWidget(cboSubGrp[i], 1, 1);
        g->addWidget(Etichetta(colonna, "lblRis", QStringLiteral("Risorsa")), 2, 0);
        g->addWidget(cboRis[i], 2, 1);
        g->setColumnStretch(1, 1);
        g3->addWidget(colonna, 1, i);
    }
    g3->addWidget(Testo(p, "lblParametri", v_.TestoParametri), 2, 0, 1, 2);
    g3->setRowStretch(3, 1);
}

// 4: the check character and the result.
void ImportazioneQuarzeo::PannelloAvvio() {
    QWidget* p = frmPan[4];
    txtCheck = new QLineEdit(p);
    txtCheck->setObjectName(QStringLiteral("txtCheck"));
    txtCheck->setMaxLength(1);
    txtCheck->setFixedWidth(txtCheck->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
    // "=" is refused, typed or pasted.
    txtCheck->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^=]?")), txtCheck));
    lblRisultati = Testo(p, "lblRisultati", QStringLiteral("Risultati..."));
    // Stays hidden until cmdRegistra_Click has a result to show.
    lblRisultati->setVisible(false);
    auto* g4 = new QGridLayout(p);
    g4->addWidget(Intestazione(p, QStringLiteral("Avvio dell'importazione")), 0, 0, 1, 3);
    g4->addWidget(Testo(p, "lblCheckInfo",
                        QStringLiteral("Per consentire una rapida identificazione dei movimenti "
                                       "che verranno creati con l'importazione è possibile "
                                       "attribuirgli un carattere al campo di \"controllo\" (C).")),
                  1, 0, 1, 3);
    g4->addWidget(Etichetta(p, "lblCheck", QStringLiteral("Controllo (C):")), 2, 0);
    g4->addWidget(txtCheck, 2, 1);
    g4->addWidget(lblRisultati, 3, 0, 1, 3);
    g4->setColumnStretch(2, 1);
    g4->setRowStretch(4, 1);
}

// The buttons under the panels, and the window's layout.
void ImportazioneQuarzeo::Disponi() {
    cmdPrec = PulsanteEditor(this, "cmdPrec", QStringLiteral("&Precedente"));
    cmdSucc = PulsantePredefinito(this, "cmdSucc", QStringLiteral("&Successivo"));
    cmdRegistra = PulsanteEditor(this, "cmdRegistra", QStringLiteral("Avvia importazione"));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci"));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("?"), QStringLiteral("Guida in linea"));

    // Both buttons get the wider of the two size hints, so the shared cell keeps its width when
    // one replaces the other at the last step.
    const int larghezza = qMax(cmdSucc->sizeHint().width(), cmdRegistra->sizeHint().width());
    cmdSucc->setMinimumWidth(larghezza);
    cmdRegistra->setMinimumWidth(larghezza);

    pannelli_ = new QStackedLayout;
    // Panels are added in array order, so the index in pannelli_ equals the step number that
    // MostraPasso passes to it.
    for (QWidget* w : frmPan) pannelli_->addWidget(w);
    // cmdRegistra stands where cmdSucc stands: only one of them is seen.
    auto* piede = new QGridLayout;
    piede->addWidget(cmdAiuto, 0, 0);
    piede->setColumnStretch(1, 1);
    piede->addWidget(cmdPrec, 0, 2);
    piede->addWidget(cmdSucc, 0, 3);
    piede->addWidget(cmdRegistra, 0, 3);
    piede->addWidget(cmdEsci, 0, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pannelli_, 1);
    layout->addLayout(piede);
    setMinimumSize(600, 340);
}

// Tab goes through the panels in order, then the buttons.
void ImportazioneQuarzeo::OrdineTab() {
    QWidget* ordine[] = {txtFileName, cmdSfoglia, txtPwd,    txtDtaDa,    cmdDtaDa,
                         txtDtaA,     cmdDtaA,    chkOnlyNotImported, cmdSeleziona[0],
                         cmdSeleziona[1], cboGrp[0], cboSubGrp[0], cboRis[0], cboGrp[1],
                         cboSubGrp[1], cboRis[1], txtCheck, cmdPrec, cmdSucc, cmdRegistra,
                         cmdEsci, cmdAiuto};
    // Each call puts one widget right after its predecessor, so the chain has to be built from the
    // front. A new control must be entered in the array at its place, or it falls outside this
    // order.
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
}

ImportazioneQuarzeo::~ImportazioneQuarzeo() = default;

void ImportazioneQuarzeo::showEvent(QShowEvent* e) {
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored, and must not reload the form. The flag is set before loading, so even a failed
    // load is not tried again on a later show.
    if (!e->spontaneous() && !caricata_) {
        caricata_ = true;
        try {
            Form_Load();
        } catch (...) {
            // The exception is stopped here because Qt does not support exceptions passing through
            // its event handling. The dialog still opens, with whatever was loaded up to that
            // point.
            GestioneErrore(v_.Nome + QStringLiteral("!Form_Load"));
        }
    }
    QDialog::showEvent(e);
}

// Defaults go in first and saved settings afterwards, so a setting that cannot be read leaves its
// default standing.
void ImportazioneQuarzeo::Form_Load() {
    Passo = 0;
    CentraForm(this);
    // A delta of 0 moves nowhere, but it brings the panels and buttons into the state of step 0.
    MostraPasso(0);

    const QDate oggi = win::Interfaccia::Corrente().Oggi();
    // The default period is the whole current month: on 10 April 2024 it runs from 1 April to 30
    // April.
    txtDtaDa->ImpostaData(QDate(oggi.year(), oggi.month(), 1));
    txtDtaA->ImpostaData(
        QDate(oggi.year(), oggi.month(), UltimoGiornoMese(short(oggi.month()), short(oggi.year()))));

    // Income-only categories are not offered for expense rows, nor the reverse.
    for (int i = 0; i < 2; ++i) {
        // Column 0 leaves out tpo 1 and column 1 leaves out tpo 0, so a category with some other
        // number in tpo is offered in both columns.
        CaricaCTR(QStringLiteral("T_GRUPPI"), cboGrp[i], QString(),
                  QStringLiteral("InUso=-1 and tpo<>") + QString::number(i == 0 ? 1 : 0));
        // A filled box has its first entry already: the selection raises no
        // click, so the sub-categories are loaded here.
        SelezionaPrimo(cboGrp[i]);
        cboGrp_Click(i);
        CaricaCTR(QStringLiteral("T_RISORSE"), cboRis[i], QString(), QStringLiteral("InUso=-1"));
        SelezionaPrimo(cboRis[i]);
    }

    // What was chosen last time, where it can still be applied (a settings
    // row that cannot be read is told by its reader, and left out).
    if (v_.ChiaveNome.isEmpty()) {
        // An empty ChiaveNome means the file name is kept among the program's settings. Otherwise
        // it is read from the registry, and ScriviCFG does not write it.
        QString nome;
        if (ConfReadStr(CFG("NomeFile"), nome)) txtFileName->setText(nome);
    } else {
        txtFileName->setText(
            NzStr(RegLeggiValore(HKEY_CURRENT_USER, v_.ChiaveNome, v_.ValoreNome)));
    }
    QString testo;
    // The saved text is put in as it stands; PeriodoEArchivio checks that it is a date when the
    // user leaves step 1.
    if (ConfReadStr(CFG("DTADA"), testo)) txtDtaDa->setText(testo);
    if (ConfReadStr(CFG("DTAA"), testo)) txtDtaA->setText(testo);
    double n = 0;
    if (ConfReadNum(CFG("OnlyNotImportend"), n)) chkOnlyNotImported->setChecked(n != 0);
    for (int i = 0; i < 2; ++i) {
        const QString c = QString::number(i);
        qint32 id = 0;
        // The group must be restored before the sub-category: a change of group runs cboGrp_Click,
        // which refills cboSubGrp and clears its selection. In the reverse order the restored
        // sub-category would be lost. If the saved group is already the selected one no signal
        // comes, but its list was loaded above.
        if (ConfReadNum(CFG("GRP") + c, id)) SelezionaID(cboGrp[i], id);
        if (ConfReadNum(CFG("SUBGRP") + c, id)) SelezionaID(cboSubGrp[i], id);
        if (ConfReadNum(CFG("RIS") + c, id)) SelezionaID(cboRis[i], id);
    }
}

// Takes -1, 0 or 1 and ignores a move beyond either end. It checks no input: that is done by
// cmdSucc_Click before it calls Avanza. From step 3, a delta of 1 gives step 4, where cmdSucc
// disappears and cmdRegistra takes its place.
void ImportazioneQuarzeo::MostraPasso(short delta) {
    if ((delta == -1 && Passo == 0) || (delta == 1 && Passo == 4)) return;
    Passo = short(Passo + delta);
    pannelli_->setCurrentIndex(Passo);
    for (int i = 0; i < 5; ++i) frmPan[i]->setVisible(i == Passo);
    cmdPrec->setEnabled(Passo != 0);
    cmdSucc->setVisible(Passo != 4);
    cmdRegistra->setVisible(Passo == 4);
}

void ImportazioneQuarzeo::Avanza() {
    MostraPasso(1);
    // At step 4 cmdSucc has just been hidden and cannot take the focus, so cmdRegistra gets it.
    if (cmdSucc->isVisible())
        cmdSucc->setFocus();
    else if (Passo == 4)
        cmdRegistra->setFocus();
}

void ImportazioneQuarzeo::cmdPrec_Click() {
    // Undoes the change of default button made on leaving step 3; without it, Enter would still
    // belong to the hidden cmdRegistra after a step back.
    cmdRegistra->setDefault(false);
    cmdSucc->setDefault(true);
    MostraPasso(-1);
}

// Each case checks the step being left. A return keeps the user on the same panel, while a break
// leads to Avanza.
void ImportazioneQuarzeo::cmdSucc_Click() {
    switch (Passo) {
        case 0:
            // The order counts: ControllaConfigurazione dereferences dbOrigine, which is set only
            // when ApriOrigine has succeeded.
            if (!ApriOrigine() || !ControllaConfigurazione()) return;
            break;
        case 1: {
            QDate dal, al;
            // Must come before the listing, since it fills dal and al and sets the IDImportazione
            // that Chiave needs.
            if (!PeriodoEArchivio(dal, al)) return;
            try {
                if (!ElencaCandidati(dal, al)) return;
            } catch (...) {
                // An error while listing is reported and the user stays at step 1, from where the
                // listing can be tried again.
                GestioneErrore(v_.Nome + QStringLiteral("!cmdSucc_Click"));
                return;
            }
            break;
        }
        case 2:
            // Nothing is checked here; the chosen rows are gathered only when cmdRegistra_Click
            // asks for them.
            break;
        case 3:
            if (!ControllaPasso3()) return;
            // Enter now starts the import, because cmdSucc is hidden on the next panel.
            cmdSucc->setDefault(false);
            cmdRegistra->setDefault(true);
            break;
        default:
            return;
    }
    Avanza();
}

// Step 0: the foreign archive, read-only; its password as the product keeps
// it, in upper case.
bool ImportazioneQuarzeo::ApriOrigine() {
    const QString nome = txtFileName->text();
    if (nome.trimmed().isEmpty()) {
        return RifiutaValore(QStringLiteral("Specificare il nome di un archivio!"), txtFileName);
    }
    // The earlier archive and its identity are dropped before each attempt. A user who went back
    // and chose another file could otherwise go on with the first one's DbGuidOrigine.
    dbOrigine.reset();
    DbGuidOrigine.clear();
    // The password "abc" becomes ";pwd=ABC"; an empty box gives an empty connect string.
    const QString connect =
        txtPwd->text().isEmpty() ? QString() : QStringLiteral(";pwd=") + txtPwd->text().toUpper();
    // A FIFO or a device is refused before it is opened.
    QString motivo = MotivoNonRegolare(nome);
    try {
        // A reason found beforehand skips the opening and goes straight to the common message at
        // the end.
        if (motivo.isEmpty()) {
            dbOrigine = mdb::OpenDatabase(nome, connect);
            return true;
        }
    } catch (const Errore& e) {
        switch (e.Number) {
            case jet::err::CodiceErrato:
                // Only this error points to the password box; the other failures end in the
                // message below, which points to the file name.
                return RifiutaValore(QStringLiteral("Password di accesso non valida!"), txtPwd);
            case jet::err::FileNonTrovato:
            case jet::err::CartellaNonTrovata:
                motivo = QStringLiteral("File non trovato!");
                break;
            case jet::err::NonUnDatabase:
                motivo = v_.Motivo3343;
                break;
            case jet::err::SupportoSolaLettura:
                motivo = QStringLiteral("Il file è su un CD-Rom, su un dischetto, oppure su una "
                                        "unità di memorizzazione protetta da scrittura.");
                break;
            case jet::err::FileBloccato:
            case jet::err::AccessoNegato:
            case jet::err::BloccatoDaAltri:
                motivo = QStringLiteral("Il file è già usato in modo esclusivo da un'altra "
                                        "applicazione, un altro utente oppure non si dispone dei "
                                        "diritti di accesso!");
                break;
            default:
                // Errors without a text of their own are shown with their number and description,
                // so the user can still report them.
                motivo = QStringLiteral("Errore nr. ") + QString::number(e.Number) +
                         QStringLiteral(" - ") + e.Description;
        }
    } catch (const std::exception& e) {
        // An exception that is not an Errore has no number of its own and is shown as number 0.
        motivo = QStringLiteral("Errore nr. 0 - ") + QString::fromUtf8(e.what());
    }
    dbOrigine.reset();
    return RifiutaValore(QStringLiteral("Impossibile aprire l'archivio ") + nome +
                             QStringLiteral("\r\n\r\n") + motivo,
                         txtFileName);
}

// The archive must be of the variant's generation and carry an identity:
// without one, unrelated archives would share their import keys.
bool ImportazioneQuarzeo::ControllaConfigurazione() {
    QVector<RigaEstera> righe;
    try {
        // The fields are used by position below, r[0] to r[3], so this list and the tests must be
        // changed together.
        righe = LeggiRigheEstere(*dbOrigine,
                                 QStringLiteral("TConfig"),
                                 {QStringLiteral("ManArc_ApplName"), QStringLiteral("ManArc_ApplVersion"),
                                  QStringLiteral("ManArc_ApplRevision"), QStringLiteral("ManArc_DbGuid")});
    } catch (...) {
        GestioneErrore(v_.Nome + QStringLiteral("!cmdSucc_Click"));
        return false;
    }
    bool buona = !righe.isEmpty();
    // The emptiness test guards first(), which must not be called on an empty vector. Only the
    // first row of TConfig counts.
    if (buona) {
        const RigaEstera& r = righe.first();
        double versione = 0, revisione = 0;
        const QString guid = NzStr(r[3]);
        // The tests run from left to right, so versione and revisione are filled by Numero before
        // they are compared. With a Generazione of 4, version 5 passes only if GenerazioneMinima
        // is set; the revision is a lower limit in both cases. An identity longer than 50
        // characters is refused, not cut, as two cut ones could become equal.
        buona = NzStr(r[0]).toUpper() == QLatin1String("VOBRA QUARZEO") &&
                Numero(r[1], versione) && Numero(r[2], revisione) &&
                (v_.GenerazioneMinima ? versione >= v_.Generazione : versione == v_.Generazione) &&
                revisione >= v_.RevisioneMinima && !guid.isEmpty() && guid.size() <= 50;
        // The identity is stored only after the whole test has passed; a refused archive leaves it
        // empty, as ApriOrigine had set it.
        if (buona) DbGuidOrigine = guid;
    }
    if (!buona) {
        Avviso(QStringLiteral("L'archivio non può essere importato\r\n") + v_.TestoGenerazione);
        return false;
    }
    return true;
}

// Step 1, common part: the period and the archive's row of T_ImportQZ.
bool ImportazioneQuarzeo::PeriodoEArchivio(QDate& dal, QDate& al) {
    // dal may already be filled when the second date is refused, so the caller must use the two
    // dates only after a true result.
    for (CasellaData* c : {txtDtaDa, txtDtaA}) {
        const QVariant d = DataDaTesto(c->text());
        if (!d.isValid()) {
            return RifiutaValore(QStringLiteral("Data non valida"), c);
        }
        (c == txtDtaDa ? dal : al) = d.toDate();
    }
    try {
        jet::Database& db = *DatiArchivio().DbArchivio;
        const QString cerca = QStringLiteral("SELECT ID FROM T_ImportQZ WHERE DbGuid=? ORDER BY ID LIMIT 1");
        // Should several rows carry the same identity, the lowest ID is taken each time, so the
        // archive's keys do not vary between runs.
        jet::RecordsetPtr rs = db.OpenRecordset(cerca, jet::dbOpenSnapshot, {DbGuidOrigine});
        if (rs->Eof()) {
            // On an archive's first import its row is created, then read again to learn the ID.
            // Later imports find that row and get the same number, which is what lets GiaImportata
            // recognize earlier movements.
            db.Execute(QStringLiteral("INSERT INTO T_ImportQZ (DbGuid) VALUES (?)"), {DbGuidOrigine});
            rs = db.OpenRecordset(cerca, jet::dbOpenSnapshot, {DbGuidOrigine});
        }
        IDImportazione = rs->Fields(0).Value().toInt();
    } catch (...) {
        GestioneErrore(v_.Nome + QStringLiteral("!cmdSucc_Click"));
        return false;
    }
    return true;
}

QString ImportazioneQuarzeo::Chiave(const QVariant& id) const {
    // With IDImportazione 3, a separator "-" and id 17 the key is "3-17". The leading number keeps
    // equal ids from two archives apart. Changing this format would stop movements already
    // registered from being recognized.
    return QString::number(IDImportazione) + v_.SeparatoreChiave + NzStr(id);
}

bool ImportazioneQuarzeo::GiaImportata(const QString& chiave) const {
    // Compares with the ImportQZ field that cmdRegistra_Click fills; it runs one query per call
    // and stops at the first match.
    return !DatiArchivio()
                .DbArchivio
                ->OpenRecordset(QStringLiteral("SELECT 1 FROM T_Mov WHERE ImportQZ=? LIMIT 1"),
                                jet::dbOpenSnapshot, {chiave})
                ->Eof();
}

void ImportazioneQuarzeo::cboGrp_Click(int i) {
    const qint32 gruppo = LeggiID(cboGrp[i]);
    // An ID of 0 stands for no group, and then the sub-category list is left as it is.
    if (gruppo == 0) return;
    CaricaCTR(QStringLiteral("T_SOTTOGRUPPI"), cboSubGrp[i], QStringLiteral(" "),
              QStringLiteral("InUso=-1 and GruppoID = ") + QString::number(gruppo));
    // No sub-category is preselected, because it is optional: ControllaColonne does not ask for
    // one.
    cboSubGrp[i]->setCurrentIndex(-1);
}

// Only the columns that have rows to receive are checked. An import made up of expenses alone goes
// ahead with nothing chosen under income.
bool ImportazioneQuarzeo::ControllaColonne(bool entrate, bool uscite) {
    const bool servono[2] = {entrate, uscite};
    for (int i = 0; i < 2; ++i) {
        if (!servono[i]) continue;
        if (cboRis[i]->currentIndex() < 0) {
            MessaggioSemplice(QStringLiteral("Specificare le risorse predefinite!"));
            return false;
        }
        if (cboGrp[i]->currentIndex() < 0) {
            MessaggioSemplice(QStringLiteral("Specificare i gruppi predefiniti!"));
            return false;
        }
    }
    return true;
}

void ImportazioneQuarzeo::cmdSfoglia_Click() {
    QString cartella = NzStr(RegLeggiValore(v_.RadiceCartella, v_.ChiaveCartella, v_.ValoreCartella));
    // Where the variant says so, the archives lie in a subfolder: D:\Dati becomes D:\Dati\Archivi.
    // An empty folder stays empty, as adding to it would give a path with no root.
    if (v_.CartellaArchivi && !cartella.isEmpty())
        cartella = PercorsoConBarra(cartella) + QStringLiteral("Archivi");
    win::DialogoFile d;
    d.Filtri = QStringLiteral("Tutti i file (*.*)|*.*|File di Quarzeo|*.qzt");
    d.IndiceFiltro = 2;
    d.Cartella = cartella;
    const QString scelto = win::Interfaccia::Corrente().ApriFile(d);
    // A blank result leaves the name already in the box untouched.
    if (!scelto.trimmed().isEmpty()) txtFileName->setText(scelto);
}

void ImportazioneQuarzeo::ScriviCFG() {
    if (v_.ChiaveNome.isEmpty()) {
        const QString nome = txtFileName->text();
        // A name over 50 characters is saved as empty and not cut, since a shortened path would
        // name a different file. The next Form_Load then has no usable name to offer.
        ConfWrite(CFG("NomeFile"), nome.size() > 50 ? QString() : nome, 0);
    }
    ConfWrite(CFG("DTADA"), txtDtaDa->text(), 0);
    ConfWrite(CFG("DTAA"), txtDtaA->text(), 0);
    // Numbers go in the third argument with an empty text, texts in the second with 0. The keys
    // must match those read in Form_Load letter by letter, this spelling included.
    ConfWrite(CFG("OnlyNotImportend"), QString(), chkOnlyNotImported->isChecked() ? 1 : 0);
    for (int i = 0; i < 2; ++i) {
        const QString c = QString::number(i);
        ConfWrite(CFG("GRP") + c, QString(), LeggiID(cboGrp[i]));
        ConfWrite(CFG("SUBGRP") + c, QString(), LeggiID(cboSubGrp[i]));
        ConfWrite(CFG("RIS") + c, QString(), LeggiID(cboRis[i]));
    }
}

// The registration is one write: after an error nothing of it stays.
void ImportazioneQuarzeo::cmdRegistra_Click() {
    const QString procedura = v_.Nome + QStringLiteral("!cmdRegistra_Click");
    QVector<RigaQuarzeo> righe;
    // Notes are gathered afresh on each press, so those of a refused attempt do not turn up in a
    // later result.
    NoteRisultato.clear();
    try {
        // The choices are saved before the rows are checked, so they are remembered even if the
        // import is then refused.
        ScriviCFG();
        righe = RigheDaRegistrare();
    } catch (...) {
        GestioneErrore(procedura);
        return;
    }
    bool servono[2] = {false, false};
    for (const RigaQuarzeo& r : righe) {
        // A row without a valid date will not be written, so its amount cannot block the others
        // and its column need not be filled in.
        if (!DataValida(r.Data)) continue;
        // Nothing is written while a row's amount is no amount.
        if (!win::ImportoNeiLimiti(r.Importo)) {
            MessaggioSemplice(QStringLiteral("Importo non valido in «") + r.Desc.left(80) +
                              QStringLiteral("»: togliere la spunta alla voce per importare le "
                                             "altre."));
            return;
        }
        // An amount of 0 counts as expense. The writing loop must choose the column by the same
        // test, or a row could go to a column that was never checked.
        servono[r.Importo > 0 ? 0 : 1] = true;
    }
    if (!ControllaColonne(servono[0], servono[1])) return;

    qint32 gruppo[2], sottogruppo[2], risorsa[2];
    for (int i = 0; i < 2; ++i) {
        gruppo[i] = LeggiID(cboGrp[i]);
        sottogruppo[i] = LeggiID(cboSubGrp[i]);
        risorsa[i] = LeggiID(cboRis[i]);
    }
    const QString controllo = txtCheck->text();
    int aggiunti = 0, senzaData = 0;
    try {
        // The imports check no balance limits.
        ScritturaMovimenti scrittura({.limiti = false});
        // The index is needed as well as the row, because CompletaRiga receives it. It counts
        // skipped rows too, so it is a position in righe and not the number of movements added.
        for (int n = 0; n < righe.size(); ++n) {
            const RigaQuarzeo& r = righe[n];
            if (!DataValida(r.Data)) {
                ++senzaData;
                continue;
            }
            const int c = r.Importo > 0 ? 0 : 1;
            scrittura.Aggiungi([&](jet::Recordset& mov) {
                mov["dtA"] = r.Data.toDate();
                mov["Desc"] = r.Desc.left(80);
                // The sign picks the field and both fields hold amounts without a minus: -35.20
                // gives Ent 0 and Usc 35.20. Zero is handled apart because negating it would give
                // a negative zero.
                mov["Ent"] = c == 0 ? r.Importo : 0.0;
                mov["Usc"] = c == 0 || r.Importo == 0 ? 0.0 : -r.Importo;
                mov["sal"] = MarcaSaldato(r.Saldato);
                mov["GruppoID"] = gruppo[c];
                // No sub-category is stored as Null and not as 0, which would look like the ID of
                // a row.
                mov["SottogruppoID"] = sottogruppo[c] != 0 ? QVariant(sottogruppo[c]) : QVariant();
                mov["RisorsaID"] = risorsa[c];
                mov["ImportQZ"] = r.Chiave;
                mov["check"] = controllo;
                mov["Giroconto"] = 0;
                // Called last, so the variant can add fields or replace the common values set
                // above.
                CompletaRiga(n, mov);
            });
            ++aggiunti;
        }
        scrittura.Commit();
    } catch (...) {
        // The return leaves the buttons enabled, so the user can change something and start again.
        SegnalaErroreMovimenti(procedura);
        return;
    }

    // Set only after the commit, so a failed import does not mark the movements as changed.
    DatiArchivio().bMovModificati = true;
    // The same rows cannot be registered a second time from this window: cmdSucc is hidden at this
    // step, and only Esci and the help button stay usable.
    cmdPrec->setEnabled(false);
    cmdRegistra->setEnabled(false);
    QStringList testo{QStringLiteral("Importazione terminata:"),
                      QString::number(aggiunti) + QStringLiteral(" movimenti aggiunti.")};
    if (senzaData > 0)
        testo << QStringLiteral("Movimenti non importati perché privi di una data valida: ") +
                     QString::number(senzaData);
    // The notes gathered during this run come last, one per line, after the counts.
    testo << NoteRisultato;
    lblRisultati->setText(testo.join(QStringLiteral("\r\n")));
    lblRisultati->setVisible(true);
}
