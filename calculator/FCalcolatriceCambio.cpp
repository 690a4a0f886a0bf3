/*
 * Builds the options dialog and edits the main window's settings in place through
 * principale->Impostazioni(). The constructor lays out and wires the controls, FormShow fills them
 * from the settings, and done copies back the values that were not stored while the user worked.
 * The rate table has two layers: Imposta_dbsgCambi rebuilds the Dati arrays from the list of
 * conversions, and Mostra_Dati_Cambi copies them into the cells below the heading row.
 * Imposta_Lingua has to fill the heading texts before the table is built, or the headings stay
 * blank.
 */
#include "calculator/FCalcolatriceCambio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "calculator/A_DBStringGrid.h"
#include "calculator/A_EditCurr.h"
#include "calculator/Disposizione.h"
#include "calculator/FCalcolatrice.h"
#include "calculator/HighlightLabel.h"
#include "calculator/Servizi.h"

namespace {
constexpr int LARGHEZZA = 516, ALTEZZA = 288;
// Offset between table rows and the list of conversions: table row 3 is conversion 2, and row 0
// holds the headings.
constexpr int RIGHE_FISSE = 1;
const char* const INDIRIZZO_PRODUTTORE = "https://www.vobra.example/";
}  // namespace

TfrmCalcolatriceCambio::TfrmCalcolatriceCambio(TfrmCalcolatrice* finestra)
    : TDialogo_Calcolatrice(finestra, "frmCalcolatriceCambio") {
    setFixedSize(Px(this, LARGHEZZA), Px(this, ALTEZZA));

    // Makes a label with a name and a position but no text; Imposta_Lingua supplies the words and
    // then fits the size to them.
    auto etichetta = [this](const char* nome, int x, int y) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nome));
        l->move(Px(this, x), Px(this, y));
        return l;
    };
    lblIva = etichetta("lblIva", 9, 12);
    editIVA = new TA_EditCurr(this);
    editIVA->setObjectName(QStringLiteral("editIVA"));
    Metti(editIVA, 63, 8, 32, 21);
    // Judges each new text of the VAT field. Negative amounts are refused, and a lone minus sign
    // has its own test, so it is refused whatever the conversion returns for it. The converted
    // value is handed back even when the text is refused.
    editIVA->OnChangeFiltroUtente = [](const QString& nuovo, const QString&, bool& accettabile,
                                       Currency& valore) {
        const Risultato<Currency> r = Converti_Valuta(2, nuovo);
        accettabile = r.codice >= -1 && r.valore >= 0 && nuovo.trimmed() != QLatin1String("-");
        valore = r.valore;
    };
    lblPercIVA = etichetta("lblPercIVA", 99, 12);
    lblPercIVA->setText(QStringLiteral("%"));

    lblCifreDec = etichetta("lblCifreDec", 9, 37);
    cboCifreDec = new QComboBox(this);
    cboCifreDec->setObjectName(QStringLiteral("cboCifreDec"));
    // Each entry's index equals the number it shows, so FormShow and done use the index itself as
    // the count of decimals. A new entry must keep that match.
    cboCifreDec->addItems({"0", "1", "2", "3", "4"});
    Metti(cboCifreDec, 63, 33, 45, 21);

    lblColorazioni = etichetta("lblColorazioni", 9, 62);
    cboColorazioni = new QComboBox(this);
    cboColorazioni->setObjectName(QStringLiteral("cboColorazioni"));
    cboColorazioni->setMaxVisibleItems(25);
    Metti(cboColorazioni, 63, 58, 145, 21);
    // Stores the scheme's name and not its position, because a custom scheme placed at the front
    // of Colorazioni shifts every index by one. The range test also drops the -1 a combo box
    // reports when nothing is selected.
    connect(cboColorazioni, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < principale->Colorazioni.size())
            principale->Impostazioni().Tipo_colorazione = principale->Colorazioni[i].Nome;
    });

    chkConfermaESC = new QCheckBox(this);
    chkConfermaESC->setObjectName(QStringLiteral("chkConfermaESC"));
    chkConfermaESC->setLayoutDirection(Qt::RightToLeft);  // the text on the left
    // The x of 0 is provisional: Imposta_Lingua moves the box to the right edge once the width of
    // its text is known, and keeps this y.
    chkConfermaESC->move(0, Px(this, 12));

    cboLingue = new QComboBox(this);
    cboLingue->setObjectName(QStringLiteral("cboLingue"));
    Metti(cboLingue, LARGHEZZA - 18 - 130, 33, 130, 21);
    lblLingua = etichetta("lblLingua", LARGHEZZA - 18 - 130 - 55, 37);
    connect(cboLingue, &QComboBox::currentIndexChanged, this, [this] { cboLingueChange(); });

    chkConversione = new QCheckBox(this);
    chkConversione->setObjectName(QStringLiteral("chkConversione"));
    chkConversione->move(Px(this, 63), Px(this, 97));
    // The repaint is needed because OnDrawCell picks black or grey text from the table's enabled
    // state.
    connect(chkConversione, &QCheckBox::toggled, this, [this](bool on) {
        dbsgCambi->setEnabled(on);
        dbsgCambi->viewport()->update();
    });

    lblCambi = etichetta("lblCambi", 8, 120);
    dbsgCambi = new TA_DBStringGrid(this);
    dbsgCambi->setObjectName(QStringLiteral("dbsgCambi"));
    Metti(dbsgCambi, 63, 117, 443, 99);
    dbsgCambi->setColumnCount(4);
    // The widths add up to 419 of the table's 443 units; column 3 is the one named as
    // Colonna_espansa below.
    const int colonne[] = {56, 59, 62, 242};
    for (int c = 0; c < 4; ++c) dbsgCambi->setColumnWidth(c, Px(this, colonne[c]));
    // Lets the rows be as low as 16 units, whatever minimum height the style would otherwise set.
    dbsgCambi->verticalHeader()->setMinimumSectionSize(1);
    dbsgCambi->verticalHeader()->setDefaultSectionSize(Px(this, 16));
    dbsgCambi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbsgCambi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    dbsgCambi->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the keyboard starts an edit through Qt's triggers; mouse clicks reach the editor
    // through dbsgCambiClick.
    dbsgCambi->setEditTriggers(QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    dbsgCambi->setTabKeyNavigation(false);  // Tab leaves the table, unless a cell is edited
    dbsgCambi->Imposta_Righe_Fisse(RIGHE_FISSE);
    dbsgCambi->Colonna_espansa = 3;
    dbsgCambi->Imposta_Bordo_Destro_on(true);
    // Column 0 holds the tick, which is drawn and not typed, so it gets no editor.
    dbsgCambi->OnEditor_on = [](TA_DBStringGrid* g, bool& puo) {
        puo = g->currentColumn() >= 1 && g->currentColumn() <= 3;
    };
    // The rate cell shows a whole sentence, but its editor starts with the rate alone: for "1 A =
    // 2 B" the user edits just the 2. For the other columns the text is left as it came.
    dbsgCambi->OnGetEditText = [this](int colonna, int riga, QString& testo) {
        const QList<TConversione>& lista = principale->Impostazioni().Conversioni;
        const int i = riga - RIGHE_FISSE;
        if (colonna == 3 && i >= 0 && i < lista.size())
            testo = Testo_Moltiplicatore(lista[i].Moltiplicatore);
    };
    dbsgCambi->OnSetEditText = [this](int colonna, int riga, const QString& testo) {
        dbsgCambiSetEditText(colonna, riga, testo);
    };
    dbsgCambi->OnDrawCell = [this](QPainter* p, int c, int r, const QRect& rect, int stato) {
        // Dropping the selection and focus bits makes the current cell look like its neighbours;
        // the tick alone marks the chosen conversion.
        stato &= ~(Stato_Cella::Selezionata | Stato_Cella::Fuoco);
        const QColor testo = dbsgCambi->isEnabled() ? QColor(Qt::black) : QColor(Qt::gray);
        // The order of the tests matters: the heading of column 0 must be caught first, or it
        // would be drawn as a tick box. The tick is worked out at each painting by comparing the
        // row with Numero_conversione and is not stored in any cell.
        if (c == 0 && r < RIGHE_FISSE)
            dbsgCambi->Disegna_Cella(p, c, r, rect, stato, Cella_Centro, 0, testo, QColor(), -1);
        else if (c == 0)
            dbsgCambi->Disegna_Check(p, rect, stato,
                                     r - RIGHE_FISSE == principale->Impostazioni().Numero_conversione,
                                     Cella_Centro, 0, QColor(), true);
        else
            dbsgCambi->Disegna_Cella(p, c, r, rect, stato, Cella_Sinistra, 5, testo, QColor(), -1);
    };
    connect(dbsgCambi, &QTableWidget::cellClicked, this, &TfrmCalcolatriceCambio::dbsgCambiClick);
    connect(dbsgCambi, &QTableWidget::cellDoubleClicked, this,
            &TfrmCalcolatriceCambio::dbsgCambiClick);

    lblInfo = etichetta("lblInfo", 218, 220);
    lblInfo->setWordWrap(true);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Metti(lblInfo, 218, 220, 287, 30);

    auto* Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Metti(Bevel1, 8, 251, LARGHEZZA - 16, 2);
    lblVersione = etichetta("lblVersione", 9, 263);
    TVersione versione;
    Versione_File(versione);
    lblVersione->setText(QStringLiteral("Vers. %1.%2").arg(versione.major).arg(versione.minor));
    lblVersione->adjustSize();

    hglVobra = Nuovo_Collegamento(this, "hglVobra", Carattere_Pixel(this, 12, true),
                                  QColor(0, 0, 128), Qt::AlignCenter);
    hglVobra->setText(QStringLiteral("Vobra"));
    Metti(hglVobra, 200, 261, 116, 16);
    connect(hglVobra, &THighlightLabel::Clic, this,
            [] { Apri_Browser(QLatin1String(INDIRIZZO_PRODUTTORE)); });

    btnChiudi = Pulsante("btnChiudi");
    Metti(btnChiudi, LARGHEZZA - 8 - 75, 258, 75, 25);
    // Closing a QDialog leads to reject() and from there to done(), which saves; this button
    // therefore keeps the changes.
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

// The table is a child widget, destroyed by the QWidget base after this class's own members. An
// edit ending that late could call dbsgCambiSetEditText, which rebuilds the table from heading
// strings already gone.
TfrmCalcolatriceCambio::~TfrmCalcolatriceCambio() {
    // An open cell edit ends while the dialog's texts still live.
    dbsgCambi->Chiudi_Editor();
}

// While a cell is being edited the space must stay a typed character, so it goes on to the base
// class, as does a space with a modifier.
bool TfrmCalcolatriceCambio::Tasto(QKeyEvent* e) {
    // The space on a tick cell chooses that conversion, as a click does.
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier &&
        QApplication::focusWidget() == dbsgCambi && dbsgCambi->currentColumn() == 0 &&
        !dbsgCambi->Editor_Aperto()) {
        dbsgCambiClick(dbsgCambi->currentRow(), 0);
        return true;
    }
    return TDialogo_Calcolatrice::Tasto(e);
}

void TfrmCalcolatriceCambio::FormShow() {
    const TConfigurazione& config = principale->Config;
    TImpostazioni& imp = principale->Impostazioni();
    // While this is set, dbsgCambiClick ignores clicks, so filling the controls cannot change the
    // chosen conversion. It must be cleared again at the end, or the table would stay deaf to the
    // mouse.
    caricamento = true;
    for (QWidget* w : {static_cast<QWidget*>(lblColorazioni), static_cast<QWidget*>(cboColorazioni)})
        w->setVisible(config.MODIFICA_COLORI_ON);
    if (config.MODIFICA_COLORI_ON) Carica_Combo_Colorazioni();
    for (QWidget* w : {static_cast<QWidget*>(lblLingua), static_cast<QWidget*>(cboLingue)})
        w->setVisible(config.CAMBIO_LINGUA_ON);
    if (config.CAMBIO_LINGUA_ON) Carica_Combo_Lingue();

    chkConversione->setChecked(imp.Conversione_si_no == 1);
    chkConfermaESC->setChecked(imp.Chiedi_conferma_esc == 1);
    // Set here as well as in the toggled handler, since setChecked emits nothing when the box
    // already has that state: an unticked box that stays unticked would leave the table enabled.
    dbsgCambi->setEnabled(imp.Conversione_si_no == 1);
    // The rows must exist before the next line can make the first conversion's row current.
    Imposta_dbsgCambi();
    dbsgCambi->setCurrentCell(RIGHE_FISSE, 0);
    dbsgCambi->Chiudi_Editor();

    editIVA->Importo = imp.Percentuale_IVA;
    editIVA->Mostra_Importo();
    // Cifre_decimali has to be 0 to 4 to match an entry; for a larger number Qt selects none.
    cboCifreDec->setCurrentIndex(imp.Cifre_decimali);
    editIVA->setFocus();
    caricamento = false;
}

// Every way of ending the dialog through here saves: the result code is passed on but does not
// decide whether the settings are written.
void TfrmCalcolatriceCambio::done(int risultato) {
    // Moving the focus ends an open edit in the table.
    dbsgCambi->Chiudi_Editor();
    editIVA->setFocus();
    TImpostazioni& imp = principale->Impostazioni();
    imp.Percentuale_IVA = editIVA->Importo;
    imp.Cifre_decimali = cboCifreDec->currentIndex();
    imp.Conversione_si_no = chkConversione->isChecked() ? 1 : 0;
    imp.Chiedi_conferma_esc = chkConfermaESC->isChecked() ? 1 : 0;
    // Comes last because it hides the dialog and reports that it has finished; whoever waits for
    // that finds the settings already written.
    QDialog::done(risultato);
}

// Rebuilds the whole table from the settings, which makes it the one call needed after a change of
// pair, rate, choice or language. The list must not be empty; the assertion checks this in debug
// builds only.
void TfrmCalcolatriceCambio::Imposta_dbsgCambi() {
    const QList<TConversione>& lista = principale->Impostazioni().Conversioni;
    Q_ASSERT_X(!lista.isEmpty(), "TfrmCalcolatriceCambio.Imposta_dbsgCambi",
               "-1 = Errore: lista dei cambi vuota");
    const int n = int(lista.size());
    // Dati must have its 4 columns of n entries before the loop below indexes them. With 5
    // conversions the table itself gets 6 rows, one being the headings.
    dbsgCambi->Dimensiona_Dati(4, n);
    dbsgCambi->qt_righe_Nette = n;
    dbsgCambi->Pulisci_Celle();
    dbsgCambi->setRowCount(n + RIGHE_FISSE);
    for (int c = 0; c < 4; ++c) dbsgCambi->Imposta_Cella(c, 0, intestazioni[c]);
    for (int i = 0; i < n; ++i) {
        const TConversione& k = lista[i];
        dbsgCambi->Dati[0][i].clear();
        dbsgCambi->Dati[1][i] = k.Valuta_Primaria;
        dbsgCambi->Dati[2][i] = k.Valuta_Secondaria;
        // With currencies A and B and a rate of 2 the cell reads "1 A = 2 B", so this text depends
        // on all three fields of the conversion.
        dbsgCambi->Dati[3][i] = "1 " + k.Valuta_Primaria + " = " +
                                Testo_Moltiplicatore(k.Moltiplicatore) + ' ' + k.Valuta_Secondaria;
    }
    Mostra_Dati_Cambi();
}

void TfrmCalcolatriceCambio::Mostra_Dati_Cambi() {
    // Keeps the table from announcing these cell writes as if they were changes by the user; the
    // repaint is then asked for explicitly.
    const QSignalBlocker blocco(dbsgCambi);
    for (int c = 0; c < dbsgCambi->Dati.size(); ++c)
        for (int i = 0; i < dbsgCambi->Dati[c].size(); ++i)
            dbsgCambi->Imposta_Cella(c, i + RIGHE_FISSE, dbsgCambi->Dati[c][i]);
    dbsgCambi->viewport()->update();
}

// Takes row then column, the order of Qt's cell signals, whereas dbsgCambiSetEditText takes column
// then row. Clicks on the headings are ignored.
void TfrmCalcolatriceCambio::dbsgCambiClick(int riga, int colonna) {
    if (caricamento || riga < RIGHE_FISSE) return;
    if (colonna >= 1 && colonna <= 3) {
        // Apri_Editor is given no cell, and OnEditor_on reads the current column, so the clicked
        // cell must become current first.
        dbsgCambi->setCurrentCell(riga, colonna);
        dbsgCambi->Apri_Editor();
    } else if (colonna == 0) {
        principale->Impostazioni().Numero_conversione = riga - RIGHE_FISSE;
        Imposta_dbsgCambi();
    }
}

void TfrmCalcolatriceCambio::dbsgCambiSetEditText(int colonna, int riga, const QString& testo) {
    QList<TConversione>& lista = principale->Impostazioni().Conversioni;
    const int i = riga - RIGHE_FISSE;
    if (i < 0 || i >= lista.size()) return;
    if (colonna == 1) {
        lista[i].Valuta_Primaria = testo;
    } else if (colonna == 2) {
        lista[i].Valuta_Secondaria = testo;
    } else if (colonna == 3) {
        QString numero = testo.trimmed();
        // Comma and point both become the decimal separator: where that is a comma, "1.5" is read
        // as 1,5. A grouped number such as "1.234,5" ends up with two separators, fails to parse
        // and leaves the old rate.
        numero.replace(',', Separatore_Decimale()).replace('.', Separatore_Decimale());
        bool ok = false;
        const double m = QLocale().toDouble(numero, &ok);
        // A rate that is no finite number keeps the old one.
        if (ok && std::isfinite(m)) lista[i].Moltiplicatore = m;
    }
    // Needed for every column: a new currency name also changes the sentence in column 3, and a
    // refused rate must be replaced by the old one on screen.
    Imposta_dbsgCambi();
}

void TfrmCalcolatriceCambio::Carica_Combo_Colorazioni() {
    // Adding the first item to an empty combo box selects it. Unblocked, that signal would
    // overwrite the user's scheme with the first in the list before the right one is selected.
    const QSignalBlocker blocco(cboColorazioni);
    cboColorazioni->clear();
    for (const TColorazione& c : principale->Colorazioni) cboColorazioni->addItem(c.Descrizione);
    // Items stand in the order of Colorazioni, so the index serves both; -1, for a name not in the
    // list, leaves the box without a selection.
    cboColorazioni->setCurrentIndex(principale->Colorazione_Attuale());
}

void TfrmCalcolatriceCambio::Carica_Combo_Lingue() {
    // Without this, filling the box would run cboLingueChange and store Italian, the first item,
    // as the language.
    const QSignalBlocker blocco(cboLingue);
    cboLingue->clear();
    // The order must match Indice_Lingua, whose 0 means Italian in Imposta_Lingua.
    cboLingue->addItems({LINGUA_ITALIANO, LINGUA_INGLESE});
    cboLingue->setCurrentIndex(Indice_Lingua(principale->Impostazioni().Lingua_attuale));
}

void TfrmCalcolatriceCambio::cboLingueChange() {
    if (cboLingue->currentIndex() < 0) return;
    // Stored before the call below, because Imposta_Lingua takes no argument and reads the
    // language from the settings.
    principale->Impostazioni().Lingua_attuale = cboLingue->currentText();
    if (!Imposta_Lingua()) {
        Termina_Per_Lingua(principale->Impostazioni().Lingua_attuale);
        return;
    }
    // Imposta_Lingua changes only the stored headings; this puts them into the cells.
    Imposta_dbsgCambi();
}

// Gives every text in the current language and then refits the controls to it. An unknown language
// returns false before anything is touched; any known one other than index 0 gets English.
bool TfrmCalcolatriceCambio::Imposta_Lingua() {
    const int lingua = Indice_Lingua(principale->Impostazioni().Lingua_attuale);
    if (lingua < 0) return false;
    const bool it = lingua == 0;
    auto t = [it](const char* italiano, const char* inglese) {
        return QString::fromUtf8(it ? italiano : inglese);
    };
    setWindowTitle(t("Opzioni", "Options"));
    btnChiudi->setText(t("Chiudi", "Close"));
    lblIva->setText(t("Iva", "TAX"));
    lblCifreDec->setText(t("Decimali", "Decimals"));
    // isVisibleTo asks whether the label would show once the dialog does, so it also works while
    // the dialog is still hidden, when isVisible would be false.
    if (lblColorazioni->isVisibleTo(this)) lblColorazioni->setText(t("Colori", "Color set"));
    if (lblLingua->isVisibleTo(this)) lblLingua->setText(t("Lingua", "Language"));
    lblCambi->setText(t("Cambi", "Exchanges"));
    chkConversione->setText(t("Abilita gestione cambi", "Enable exchanges"));
    chkConfermaESC->setText(
        t("Chiedi conferma per uscire con il tasto ESC", "Confirm your exit after pressing ESC key"));
    const char* const italiane[] = {"Selez", "Valuta 1", "Valuta 2", "Tasso di cambio"};
    const char* const inglesi[] = {"Select", "Curr. 1", "Curr. 2", "Exchange rate"};
    for (int c = 0; c < 4; ++c) intestazioni[c] = t(italiane[c], inglesi[c]);
    lblInfo->setText(
        it ? QStringLiteral("* Per aggiornare i tassi di cambio, fare click nelle celle della "
                            "colonna \"Tasso di cambio\" e digitare i nuovi valori")
           : QStringLiteral("* To update exchange rates, please click inside the cells in the "
                            "\"Exchange rate\" column and insert new values"));
    for (QLabel* l : {lblIva, lblCifreDec, lblColorazioni, lblLingua, lblCambi}) l->adjustSize();
    chkConversione->adjustSize();
    // Text width plus 20 units for the box itself. At a scale of 1, a text 230 wide gives 250, and
    // the left edge falls at 516 - 18 - 250 = 248, so the right edge stays 18 from the border in
    // either language.
    const int larghezza = chkConfermaESC->fontMetrics().horizontalAdvance(chkConfermaESC->text()) +
                          Px(this, 20);
    chkConfermaESC->resize(larghezza, chkConfermaESC->sizeHint().height());
    chkConfermaESC->move(width() - Px(this, 18) - larghezza, chkConfermaESC->y());
    return true;
}
