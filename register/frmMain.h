#pragma once
// The main window, hub of the program: the home page and the register of the
// shown month in one place, the toolbar and the two panel buttons, the
// navigation of the shown period and account, the status area with its
// progress bar, the balance panel and the column and zoom menus.
//
// Control arrays are named with an underscore and the index: cmdMese_3,
// cmdTB_9, mnuColonna_0.
//
// The register grid is edited in place (frmMainTasti.cpp, frmMainCella.cpp,
// frmMainScelte.cpp, frmMainRiga.cpp): while the register is shown, the key
// preview passes every key to grd_KeyDown and, while a cell is being edited,
// every character to grd_KeyPress; the grid's own events reach the other
// handlers. Whole rows are read and deleted in frmMainSelezione.cpp.
//
// The controls are public for register/ and the tests; the other folders
// use the window through its functions only (the status area's bar, the
// active transaction, the shown period and account, the reloads).

#include <QDate>
#include <QMainWindow>
#include <QMap>
#include <QVariant>
#include <array>
#include <functional>

#include "platform/win/IstanzaUnica.h"

class F1Book;
class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class SSScroll;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;
enum class ModoPrincipale : short;  // startup/DatiArchivio.h
enum TipoLista : short;             // register/frmLST.h

class frmMain : public QMainWindow {
public:
    // The window, loaded (hidden) on first use.
    static frmMain& Istanza();
    static bool Caricata();
    // Destroys the window without its unload steps: the program is ending.
    static void Distruggi();
    // Help topics of the register and of the home page (HelpContextID
    // follows the panel shown).
    static constexpr int ArgomentoRegistro = 109, ArgomentoPaginaIniziale = 110;

    // The register panel.
    QWidget* panMain;
    F1Book* grd;
    QComboBox* cboAnno;
    QPushButton* cmdMese[13];  // 1 to 12 ("Gen" ... "Dic"); element 0 is not used
    QToolButton* cmdPrecMese;
    QToolButton* cmdProssMese;
    QComboBox* cboRisorsa;
    QPushButton* cmdRisorsa;  // the availability command of the Analyses menu
    QToolButton* cmdGridConfig;
    QToolButton* cmdOrdinaColonne;

    // The balance panel under the grid, following AvvisoTotali.
    QWidget* panDisp;
    QPushButton* cmdDisp;  // the day-by-day availability: not reachable yet
    QLabel* lblDtaSaldoIni;
    QLabel* lblSaldoIni;
    QLabel* lblDtaSaldoFin;
    QLabel* lblSaldoFin;
    QLabel* lblDataOggi;
    QLabel* lblSaldo;

    // The home page panel, in the register's place (frmMainHP*.cpp). Its page
    // lies in the scroll area scrStart, in twips: the background, the header
    // lines, the control arrays the page is built of (element 0 is the hidden
    // template; nullptr for an index not loaded), the icons imgHP_0 ...
    // imgHP_7, the alerts' date controls and grid. The side panel holds the
    // tips and three buttons.
    QWidget* panStart;
    SSScroll* scrStart;
    QLabel* imgHPSfondo;
    QLabel* lblHPRiga1;
    QLabel* lblHPRiga2;
    QLabel* lblHPArchivio;
    QLabel* lblHPTesto(short indice) const;
    QLabel* lblHPSezione(short indice) const;
    QLabel* lblHPSezione2(short indice) const;
    QLabel* lblHPSezione3(short indice) const;
    QLabel* lblHPLink(short indice) const;  // its key in the property "Tag"
    QLabel* imgHP[8];
    QWidget* UpDown2;  // the buttons UpDown2_Giu (day before) and UpDown2_Su
    QLabel* panHPData;
    QPushButton* cmdHPData;
    F1Book* grdAvvisi;
    QWidget* panHPLaterale;
    QWidget* picHPSugg;
    QPlainTextEdit* txtHPSugg;
    QToolButton* cmdHPSuggPrec;
    QToolButton* cmdHPSuggSucc;
    QToolButton* cmdHPToMov;
    QToolButton* cmdHPOpzioni;
    QToolButton* cmdHPSitoVobra;
    short LinkEvidenziato = -1;  // the link drawn in the hover colour

    // The toolbar: cmdTB(index) for the indexes of the toolbar table, nullptr
    // for any other; the two panel buttons; the hidden button that parks the
    // focus.
    QToolButton* cmdTB(short indice) const;
    QToolButton* cmdHP;
    QToolButton* cmdMov;
    QPushButton* cmdNull;

    // The status area.
    QWidget* panHelp;
    QLabel* lblHelp;
    QLabel* lblDay;
    QProgressBar* Progress;

    // The stop bubble over the grid (MostraStop) and the timer that hides it.
    QFrame* picStop;
    QLabel* lblStop;
    QTimer* Tempo;
    void Tempo_Timer();
    // The bubble placed over the grid's active cell with testo and shown for
    // about three seconds; hidden, with the timer back to its minute.
    void MostraBollaStop(const QString& testo);
    void NascondiBollaStop();

    // Menus: "&Modifica" with the sort submenu and the column set-up, "&Varie"
    // with the zoom submenu.
    QMenu* mnuModifica;
    QAction* cmdPosNuovoMov;  // "&Posiziona su nuovo movimento", F12
    QMenu* mnuOrdinamentoColonne;
    QAction* mnuConfigColonne;
    QMenu* mnuVarie;
    QMenu* mnuScala;
    QAction* mnuScala75;
    QAction* mnuScala100;
    QAction* mnuScala125;
    QAction* mnuScala150;
    QAction* mnuScalaS;
    QAction* mnuScalaPers;
    // The sort menu's item array: element 0 ("Colonna") always exists; the
    // others are loaded and unloaded by ApplicaConfigGriglia. Each carries
    // its Tag as the dynamic property "Tag".
    QAction* mnuColonna(short indice) const;  // nullptr when not loaded
    QList<short> IndiciMnuColonna() const;    // in index order
    QAction* CaricaMnuColonna(short indice);
    void ScaricaMnuColonna(short indice);

    // State kept for the grid editing and the home page.
    bool bModificaInCorso = false;  // an in-place edit of a grid cell is open
    long IDPulsante = 0;            // the grid's drawn button "Pulsante"
    QDate DataAvvisi;               // the day whose alerts the home page shows

    // Public operations.
    void FiltraLettura();
    // How many times FiltraLettura ran: the archive's opening tells by it
    // whether the month is in the grid.
    int LettureMese() const { return letture_; }
    // The alerts grid: a heading row, an item row.
    void HPSeparatore(short riga, const QString& testo);
    // An alert from row riga on: its text whole, over more rows when it is
    // long; the result is its last row.
    short HPAddNota(short riga, const QDate& data, const QString& testo);
    void Aggiorna();
    void CambiaRisorsa();
    void MeseCorrenteBold();
    // meseCaricato: the grid already holds the shown month as just read (the
    // archive's opening), so the register is shown without reading it again.
    void ModalitaMain(ModoPrincipale modo, bool meseCaricato = false);
    void MostraData(const QDate& data);
    void MostraImpostazioni(short scheda);
    void ProgressShow(bool visibile);
    void ProgressInc();
    // The status area's bar for other windows' long work: the bar in the
    // place of the status texts, or the texts back, with no pass through
    // the event loop (ProgressShow adds one); its range from 0, its value,
    // its text ("%p%" and the like; empty: none).
    void MostraAvanzamento(bool mostra);
    void IntervalloAvanzamento(int massimo);
    int MassimoAvanzamento() const;
    void ValoreAvanzamento(int valore);
    void TestoAvanzamento(const QString& formato);
    // The transaction of the register's active row, 0 on the new-transaction
    // line; a transaction's row of the shown month made active and shown
    // (and selected in row selection), false when the month lacks it.
    qint32 MovimentoAttivo() const;
    bool AttivaMovimento(qint32 movID);
    // The shown account (Mostrato()) chosen in the account box, as code
    // (no change of account follows); false when the box no longer lists
    // it, and its first entry is then chosen.
    bool SelezionaRisorsaCorrente();
    // The home page: the commands that make no sense on it disabled (or
    // enabled again, each only when its command is available); its
    // placers, each returning the top for the next element; the whole
    // rebuild; the highlighted link's normal colour back.
    void HPComandiAbilitati(bool abilita);
    qint32 HPAddTesto(short indice, const QString& testo, qint32 sinistra, qint32 sopra,
                      qint32 larghezza, bool grassetto);
    qint32 HPAddSezione(short indice, const QString& testo, qint32 sinistra, qint32 sopra);
    qint32 HPAddLink(short indice, const QString& testo, qint32 sinistra, qint32 sopra,
                     const QVariant& chiave);
    void HPRefresh();
    void HPRemoveMouseOver();
    void NoFocus();

    // The grid editing: marks the row as the one being edited (the
    // new-transaction line takes its defaults and gets the next line below
    // it), the active column's hint in lblHelp, and a pop-up placed next to
    // the in-grid button.
    void CambiaRiga(short riga);
    void MostraHelp();
    // The status bar's day on the home page: "Dom 30 mar 2025".
    void MostraOggiBarra(const QDate& oggi);
    // The day changed (GiornoCorrente): the alerts, the status bar, the
    // home page and the balance panel go on to the new day.
    void NuovoGiorno(const QDate& prima, const QDate& oggi);
    void CentraFormSuObj(QWidget* frm);

    // Row selection: the selected transaction rows, whole, after the
    // question (none when empty); the deletion of those that are not
    // transfer legs; the new-transaction line made active.
    bool MostraSelezione(const QString& domanda, qint32& riga1, qint32& riga2);
    void CancellaMovSelezionati(const QString& domanda);
    void cmdPosNuovoMov_Click();
    // The clipboard of transactions (register/Appunti.cpp): replaces the
    // buffer T_MovBuffer with the selected ordinary transactions.
    void Mov2Buffer();

    // The grid's events.
    void grd_KeyDown(int& KeyCode, int Shift);
    void grd_KeyPress(int& KeyAscii);
    void grd_StartEdit(QString& EditString, bool& Cancel);
    void grd_EndEdit(QString& EditString, bool& Cancel);
    void grd_CancelEdit();
    void grd_SelChange();
    void grd_DblClick(int nRow, int nCol);
    void grd_ObjClick(const QString& ObjName, long ObjID);
    void grd_MouseUp(int Button, int Shift, long x, long y);
    void grd_GotFocus();
    void grd_lostfocus();

    // The action a toolbar button runs (cmdTB_Click adds the steps around it).
    // A button without an action is disabled; setting one enables it.
    void ImpostaAzioneTB(short indice, std::function<void()> azione);
    bool AzioneTB(short indice) const;
    // The availability command that cmdRisorsa runs; disabled without one.
    void ImpostaAzioneRisorsa(std::function<void()> azione);

    // Event handlers.
    void cboAnno_Click();
    void cboRisorsa_Click();
    void cmdMese_Click(short indice, bool premuto);
    // A month button clicked by the user, the shown month's too (which does
    // not change state): the keyboard goes back to the register.
    void cmdMese_MouseUp();
    void cmdPrecMese_Click();
    void cmdProssMese_Click();
    void cmdDisp_Click();
    void cmdRisorsa_Click();
    void cmdTB_Click(short indice);
    void cmdHP_Click();
    void cmdMov_Click();
    void cmdGridConfig_Click();
    void mnuConfigColonne_Click();
    void cmdOrdinaColonne_Click();
    void mnuColonna_Click(short indice);
    void mnuAnaTotaliMese_Click();
    void mnuScala_Click(int percento);
    void mnuScalaPers_Click();
    // Keys as the window sees them before its controls: the key code and
    // the Shift argument of the grid's events; a key code or character set
    // to 0 goes no further.
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_KeyPress(int& KeyAscii);
    // The home page's.
    void cmdHPToMov_Click();
    void cmdHPOpzioni_Click();
    void cmdHPSitoVobra_Click();
    void cmdHPSuggPrec_Click();
    void cmdHPSuggSucc_Click();
    void lblHPLink_Click(short indice);
    void lblHPLink_MouseMove(short indice);
    void UpDown2_DownClick();
    void UpDown2_UpClick();
    void cmdHPData_Click();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class win::IstanzaUnica<frmMain>;
    frmMain();
    void CreaBarra(QWidget* contenitore);
    void CreaNavigazione(QWidget* contenitore);
    bool EventoDaIgnorare();
    void SpostaMese(short passo, const QString& origine);
    void CreaPannelloSaldi(QWidget* contenitore);
    // The balance panel follows the store's word on the figures
    // (frmMainTotali.cpp).
    void AscoltaTotali();
    void MostraPeriodoTotali();
    void MostraTotali(const QDate& dataSaldo);
    void SvuotaTotali();
    void CreaStato(QWidget* contenitore);
    void CreaMenu();
    void CreaStop();
    void CreaPaginaAvvio(QWidget* contenitore);
    void CreaTestataHP(QWidget* pagina, QObject* filtro);
    void CreaModelliHP(QWidget* pagina, QObject* filtro);
    void CreaImmaginiHP(QWidget* pagina);
    void CreaAvvisiHP(QWidget* pagina);
    QVBoxLayout* CreaLateraleHP(QHBoxLayout* riga);
    void CreaSuggerimentiHP(QVBoxLayout* lato);
    void HPCaricaAvvisi();
    void Form_Load();
    void Form_Activate();
    bool Form_Unload();  // false: the window stays open
    void CollegaGriglia();
    // F2 in the active cell: the action of its column.
    void TastoF2();
    void CancellaCella(int riga, int colonna);
    void ApriGiroconto(qint32 giroconto);
    void Calendario(int riga, int colonna);
    void Calcolatrice(int riga, int colonna);
    qint32 Scegli(TipoLista tipo, qint32 id);
    void ModalitaPredefinita(int riga, qint32 risorsaID);

    bool bIgnoraEvento = false;
    int letture_ = 0;
    // The character that opened the pick list, its first type-ahead
    // character; 0 after every pick.
    int TastoRicerca = 0;
    // Refuse the next in-cell edit start.
    bool bAnnullaInizioModifica = false;
    bool bRotellaAgganciata = false;
    QButtonGroup* gruppoMesi_ = nullptr;
    QMap<short, QToolButton*> cmdTB_;
    QMap<short, std::function<void()>> azioniTB_;
    std::function<void()> azioneRisorsa_;
    QMap<short, QAction*> mnuColonna_;
    // The home page's control arrays, by kind (frmMainHP.cpp).
    QMap<short, QLabel*> hpElementi_[5];
    void ScartaElementiHP(const std::array<short, 5>& usati);
};
