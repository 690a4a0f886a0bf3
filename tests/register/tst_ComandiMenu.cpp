// The main window's menu bar and its commands: the menu tree, the commands
// that wait for their windows, commit-first and the reload rules with
// scripted windows, the agenda's day, deleting every transaction, the access
// code, reopening after another archive or a backup, the desktop calculator.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>

#include "archives/ManArcConfig.h"
#include "archives/RiorganizzazioneArchivio.h"
#include "archives/frmFileStat.h"
#include "archives/frmManarc.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "register/Aperture.h"
#include "register/Comandi.h"
#include "register/StatoRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/AppuntiMovimenti.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/SupportoEditor.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"
#include "tests/support/ambiente.h"
#include "tests/support/aperture.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/gestione.h"
#include "tests/support/mese.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The processes that run the program file.
QList<qint64> Copie(const QString& programma) {
    QList<qint64> pid;
    // Symbolic links are resolved on both sides, so the comparison is between real paths. The
    // program file must exist, because canonicalFilePath() gives an empty string for a missing
    // file and also for an exe link that cannot be read.
    const QString file = QFileInfo(programma).canonicalFilePath();
    for (const QString& voce : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const qint64 p = voce.toLongLong(&numero);
        // Besides one folder per process, /proc has entries such as "self" and "sys"; those whose
        // name is not a number are skipped.
        if (numero && QFileInfo("/proc/" + voce + "/exe").canonicalFilePath() == file) pid << p;
    }
    return pid;
}

// Looks the item up by object name at any depth below the main window. The result is null when no
// item has that name, and alberoDelMenu relies on this.
QAction* Voce(const QString& nome) { return frmMain::Istanza().findChild<QAction*>(nome); }

// The menu bar depth first: "name|caption|shortcut|topic", "-" for a
// separator; the sort items built at run time left out.
void Percorri(const QList<QAction*>& azioni, QStringList& righe) {
    // A submenu's own line comes first and its items follow at once, so the flat list keeps the
    // order seen on screen. For example, F3 in the Edit menu gives "mnuInvSaldo|&Inverti saldo
    // righe selezionate|F3|46", and an item with neither shortcut nor topic ends in "||".
    for (QAction* a : azioni) {
        if (a->objectName().startsWith("mnuColonna_")) continue;
        if (a->isSeparator()) {
            righe << "-";
            continue;
        }
        righe << QString("%1|%2|%3|%4")
                     .arg(a->objectName(), a->text(), a->shortcut().toString(),
                          a->property("HelpContextID").isValid()
                              ? a->property("HelpContextID").toString()
                              : QString());
        if (a->menu()) Percorri(a->menu()->actions(), righe);
    }
}

// Every command that waits for a window of a later subsystem.
const QStringList kInAttesa = {"mnuSimple",
                               "mnuFileStampaMeseCorrente",
                               "mnuFileStampaGrigliaVuota",
                               "mnuFileEsporta",
                               "mnuImportaQZ09",
                               "mnuImportaQZ06",
                               "mnuImportQZ02",
                               "mnuImportaKTV4",
                               "mnuImportExcel",
                               "mnuSpostaMov",
                               "mnuTrova",
                               "mnuOperazioniGestGiroc",
                               "mnuOperazioniInsGiroc",
                               "mnuOperazioniCartaCr",
                               "mnuTabelleGruppi",
                               "mnuTabelleRisorse",
                               "mnuTabelleDestinazioni",
                               "mnuTabelleDescrizioni",
                               "mnuTabelleSoggetti",
                               "mnuTabelleValute",
                               "mnuTabelleRaggruppamenti",
                               "mnuAnaDisp",
                               "mnuAnaAndamentoDisp",
                               "mnuAnaProiDisp",
                               "mnuAnaElencoMovFiltrati",
                               "mnuAnaRiepiloghi",
                               "mnuAnaGrafici",
                               "mnuAnaMonitorStat",
                               "mnuAnaImpostaBudget",
                               "mnuAnaProspettoBudget",
                               "mnuAnaScostamentiBudget",
                               "mnuScadenzario",
                               "mnuCalc",
                               "mnuStrConnessioneTel",
                               "mnuRubrica",
                               "mnuAgenda",
                               "mnuSchLib",
                               "mnuStrConversioneValute",
                               "mnuStrCalcoliFinanziari",
                               "mnuNote",
                               "mnuScadMese",
                               "mnuVariazioni",
                               "mnuElencoGruppi",
                               "mnuConfigurazione",
                               "mnuVarieAutoUpdate"};

// The archive-manager settings of a test start, listing the folder.
void ManArcDi(const QString& cartella) {
    // The configuration is one shared object. It is first put back to its defaults, so that a
    // value left by another test, such as db_Exclusive set to false, does not carry over.
    TManArcConfig& cfg = ManArcConfig();
    cfg = TManArcConfig();
    cfg.FileImpostazioni = win::CartellaProgramma() + "/zoq.ini";
    cfg.Sezione = "ManArc";
    cfg.db_Ext = ".zoq";
    cfg.db_BackupExt = ".zoz";
    cfg.DirCorrente = cartella;
    cfg.db_DirArcDefault = cartella;
}

// A scripted dialog for the slots that hand one over: closes as it opens.
QDialog* Finestra(int& aperture) {
    // The zero timer runs once the caller has started the dialog's event loop, so the dialog opens
    // and closes without a user. Having the dialog as the timer's context drops the call if the
    // dialog is deleted first. Inside this function the counter's name hides the aperture
    // namespace.
    ++aperture;
    auto* d = new QDialog;
    QTimer::singleShot(0, d, &QDialog::reject);
    return d;
}

// Fills every slot of the menu commands with a scripted window that counts
// its openings; empties them again at the end.
struct TutteLeAperture {
    // One counter serves nearly all the slots: the test asks whether some window opened, not which
    // one. The calculator's slot is the exception, as it just returns a path and counts nothing.
    int n = 0;
    TutteLeAperture() {
        using namespace aperture;
        // The functions put in the slots keep the address of this object, so it must not be copied
        // or moved while they are in place.
        const auto conta = [this] { ++n; };
        StampaMeseCorrente.Imposta(conta);
        StampaGrigliaVuota.Imposta(conta);
        // The slots are grouped by signature. Those in this loop hand a dialog to the command,
        // which shows it; the ones further down open their window themselves and at most return a
        // result.
        for (auto* a :
             {&frmEsportazioni, &frmImportQZ09, &frmImportQZ06, &frmImportQZ02, &frmSpostaMov,
              &frmAnaDisp, &frmAnaSaldi, &frmAnaProiezione, &frmAnaElencoMov, &frmAnaRiepiloghi,
              &frmAnaMonitorStat, &frmAnaBudgetProspetto, &frmStrConversioneValute,
              &frmStrScadenzeMese, &frmVarVariazioni, &frmVarElencoGruppi, &frmVarImpostazioni})
            a->Imposta([this] { return Finestra(n); });
        frmImportaKTV.Imposta([this] {
            ++n;
            return QString();
        });
        frmZumboAutoUpdate.Imposta([this] {
            ++n;
            return QString();
        });
        Calcolatrice.Imposta([] { return QString("/nessuno/zoqcalc"); });
        for (auto* a : {&frmImportExcel, &frmOperAddebitoCartaCr, &frmAnaGrafici, &frmZumboMain})
            a->Imposta(conta);
        frmModTrova.Imposta([this]() -> QWidget* {
            ++n;
            return nullptr;
        });
        frmGiroconti.Imposta([this](const QDate&, qint32) { ++n; });
        NuovoGiroconto.Imposta([this] {
            ++n;
            return 0;
        });
        for (auto* a : {&frmTabValute, &frmTabRaggruppamenti, &frmTabRisorse, &frmTabSoggetti,
                        &frmTabDescrizioni, &frmTabDestinazioni})
            a->Imposta([this](qint32) {
                ++n;
                return 0;
            });
        frmTabGruppi.Imposta([this](qint32) {
            ++n;
            return SceltaGruppo();
        });
        for (auto* a : {&frmTabGruppiBudget, &frmStrScad, &frmStrRubrica, &frmStrSchedeLibere,
                        &frmStrCalcoloRendimenti})
            a->Imposta([this](qint32) { ++n; });
        frmAnaBudgetScostamento.Imposta([this](short, short, short) { ++n; });
        frmStrDial.Imposta([this](const QString&) { ++n; });
        frmStrAgenda.Imposta([this](const QDate&) { ++n; });
        frmStrNote.Imposta([this](const QDate&) { ++n; });
        frmGuidaVideo.Imposta([this](short) { ++n; });
    }
    // Emptying the slots here keeps them from calling into a destroyed object, also when a failed
    // check leaves the test early.
    ~TutteLeAperture() { SvuotaAperture(); }
};

}  // namespace

// Runs the menu commands by name through comandi::Esegui(), without clicking the menus. Mese
// supplies an archive and the month on screen, Copione answers the message boxes, and Comparse and
// GestioneArchivi act inside windows that would otherwise wait for a user. Answers and window
// actions must be queued before the command starts, because it returns only when its windows are
// closed. There is no cleanup step in this class, so a test that fills a slot, sets the access
// code or leaves a row being edited has to undo it itself.
class tst_ComandiMenu : public QObject {
    Q_OBJECT
private slots:
    void alberoDelMenu() {
        Mese m;
        QStringList righe;
        Percorri(frmMain::Istanza().menuBar()->actions(), righe);
        // The whole tree in order: a new, moved or renamed item, or a changed shortcut or help
        // topic, must be entered here too. Separators count as lines.
        const QStringList attese = {"mnuFile|&File||",
                                    "mnuSimple|Scheda di uso facilitato||77",
                                    "-",
                                    "mnuFileApri|&Apertura / gestione archivi||34",
                                    "mnuFileCopieSicurezza|C&opie di sicurezza arc. corrente||41",
                                    "mnuFileCodiceAccesso|Codice d'accesso||42",
                                    "mnuFileStat|Statistiche archivio||",
                                    "-",
                                    "mnuFileStampaMeseCorrente|&Stampa mese corrente||35",
                                    "mnuFileStampaGrigliaVuota|Stampa &griglia vuota||36",
                                    "-",
                                    "mnuFileEsporta|Esporta ...||",
                                    "mnuImporta|Importa||",
                                    "mnuImportaQZ09|Movimenti Vobra Quarzeo||",
                                    "mnuImportaQZ06|Documenti e registrazioni Vobra Quarzeo 2006||",
                                    "mnuImportQZ02|Documenti e registrazioni Vobra Quarzeo 2002||",
                                    "mnuImportaKTV4|Archivio Vobra Domanzo 4.0||",
                                    "mnuImportExcel|Movimenti da foglio Microsoft Excel||",
                                    "-",
                                    "mnuEsci|&Esci||43",
                                    "mnuModifica|&Modifica||",
                                    "mnuModificaTaglia|Taglia|Ctrl+X|",
                                    "mnuModificaCopia|Copia|Ctrl+C|",
                                    "mnuModificaIncolla|Incolla e accoda|Ctrl+V|",
                                    "mnuElimina|&Elimina|Shift+Del|44",
                                    "-",
                                    "mnuRiordina|Aggio&rna|Ctrl+R|45",
                                    "mnuInvSaldo|&Inverti saldo righe selezionate|F3|46",
                                    "cmdPosNuovoMov|&Posiziona su nuovo movimento|F12|47",
                                    "mnuDupMov|&Duplica ultimo movimento|F9|79",
                                    "mnuSpostaMov|&Sposta movimento in altro mese||80",
                                    "-",
                                    "mnuTrova|&Trova|Ctrl+T|48",
                                    "-",
                                    "mnuOrdinamentoColonne|Ordinamento colonne||",
                                    "mnuConfigColonne|Configurazione colonne||",
                                    "mnuOperazioni|&Operazioni||",
                                    "mnuOperazioniGestGiroc|Gestione giroconti||81",
                                    "mnuOperazioniInsGiroc|Inserimento nuovo giroconto||",
                                    "mnuOperazioniCartaCr|Addebito saldo carta di credito||",
                                    "mnuTabelle|&Tabelle||",
                                    "mnuTabelleGruppi|&Gruppi e sottogruppi|Ctrl+G|50",
                                    "mnuTabelleRisorse|&Risorse|Ctrl+E|52",
                                    "mnuTabelleDestinazioni|&Destinazioni||",
                                    "mnuTabelleDescrizioni|&Descrizioni|Ctrl+D|53",
                                    "mnuTabelleSoggetti|&Soggetti|Ctrl+N|51",
                                    "-",
                                    "mnuTabelleValute|&Valute||",
                                    "-",
                                    "mnuTabelleRaggruppamenti|Raggruppamenti||",
                                    "mnuAnalisi|Ana&lisi||",
                                    "mnuAnaTotaliMese|&Visualizzazione totali del mese||56",
                                    "-",
                                    "mnuAnaDisp|Disponibilità correnti||82",
                                    "mnuAnaAndamentoDisp|&Andamento e proiezione disponibilità||58",
                                    "mnuAnaProiDisp|Proiezione &disponibilità mese corrente||59",
                                    "-",
                                    "mnuAnaElencoMovFiltrati|Elenco di movimenti filtrati||83",
                                    "mnuAnaRiepiloghi|&Riepiloghi||55",
                                    "mnuAnaGrafici|&Grafici||54",
                                    "mnuAnaMonitorStat|Monitor statistiche||84",
                                    "-",
                                    "mnuAnaImpostaBudget|Impostazione budget||",
                                    "mnuAnaProspettoBudget|Prospetto budget annuale||",
                                    "mnuAnaScostamentiBudget|Analisi scostamenti budget||",
                                    "mnuApplicazioni|&Strumenti||",
                                    "mnuScadenzario|&Scadenzario|Ctrl+S|60",
                                    "mnuCalc|&Calcolatrice||61",
                                    "mnuStrConnessioneTel|Connessione telefonica||",
                                    "mnuRubrica|&Rubrica|Ctrl+B|62",
                                    "mnuAgenda|&Agenda|Ctrl+A|63",
                                    "mnuSchLib|Sc&hede libere|Ctrl+L|64",
                                    "mnuStrConversioneValute|Conversione &Valute||",
                                    "mnuStrCalcoliFinanziari|Calcoli rendimenti finanziari||",
                                    "-",
                                    "mnuNote|Annotazioni del mese||65",
                                    "mnuScadMese|Scadenze del mese||66",
                                    "mnuVarie|&Varie||",
                                    "mnuScala|&Scala di visualizzazione||68",
                                    "mnuScala75|75%|F5|68",
                                    "mnuScala100|100%|F6|68",
                                    "mnuScala125|125%|F7|68",
                                    "mnuScala150|150%|F8|68",
                                    "-",
                                    "mnuScalaPers|Personalizza...||",
                                    "mnuRicTotali|&Riorganizzazione archivio||69",
                                    "mnuVariazioni|&Variazioni automatiche||70",
                                    "mnuElencoGruppi|&Elenco gruppi / sottogruppi||85",
                                    "mnuCancelMov|Cancellazione movimenti||86",
                                    "-",
                                    "mnuConfigurazione|&Impostazioni del programma||71",
                                    "mnuVarieAutoUpdate|Aggiornamento via internet||",
                                    "mnuHelp|&?||",
                                    "mnuGuidaMultimediale|Guida Multimediale||",
                                    "mnuSommario|&Sommario||",
                                    "mnuHelpVobraWeb|Vobra sul Web||",
                                    "-",
                                    "mnuAbout|&Informazioni su...||2"};
        QCOMPARE(righe, attese);
        // 15 separators of the tree and the zoom submenu's own.
        QCOMPARE(righe.count("-"), 16);
        // Every item with a command runs it through the table.
        for (const QString& r : righe)
            if (r != "-" && Voce(r.section('|', 0, 0)) && !Voce(r.section('|', 0, 0))->menu())
                QVERIFY2(comandi::Esiste(r.section('|', 0, 0)), qPrintable(r));
    }

    void comandiInAttesa() {
        Mese m;
        frmMain& f = frmMain::Istanza();
        // The walk goes over the command table, so a new command is covered without a change here,
        // but it needs a menu item of the same name. If it waits for a window it must also be
        // added to kInAttesa.
        for (const QString& n : comandi::Nomi()) {
            const bool attesa = kInAttesa.contains(n);
            QVERIFY2(Voce(n), qPrintable(n));
            QCOMPARE(comandi::Disponibile(n), !attesa);
            // The paste item is the one exception: its command is available, yet the item starts
            // disabled.
            QVERIFY2(Voce(n)->isEnabled() == (!attesa && n != "mnuModificaIncolla"), qPrintable(n));
        }
        // A toolbar button follows the state of the command it stands for, which ComandoTB() gives
        // from the button's index.
        for (short i : {0, 10, 15, 19, 3, 7, 2, 9, 13, 18, 14, 1, 17, 8, 6}) {
            const QString c = comandi::ComandoTB(i);
            QCOMPARE(f.cmdTB(i)->isEnabled(), !kInAttesa.contains(c));
        }
        QVERIFY(!f.cmdRisorsa->isEnabled());

        // The grid editing enables the Edit menu, never a waiting command.
        AbilitaMenuModifica(&f, true);
        // Enabling the Edit menu as a whole must not override the rule on waiting commands:
        // mnuSpostaMov belongs to that menu but its slot is still empty.
        QVERIFY(!Voce("mnuSpostaMov")->isEnabled());
        QVERIFY(Voce("mnuDupMov")->isEnabled());

        // Filling a slot enables every item that runs it; emptying it, off.
        aperture::frmStrRubrica.Imposta([](qint32) {});
        // Filling the slot is enough: no refresh is asked for, and both the menu item and the
        // toolbar button of the command change at once.
        QVERIFY(Voce("mnuRubrica")->isEnabled());
        QVERIFY(f.cmdTB(8)->isEnabled());
        // The null result does not matter, since the command is never run here; the slot merely
        // has to be filled.
        aperture::frmAnaDisp.Imposta([] { return nullptr; });
        QVERIFY(f.cmdRisorsa->isEnabled() && Voce("mnuAnaDisp")->isEnabled());
        aperture::frmStrRubrica.Svuota();
        aperture::frmAnaDisp.Svuota();
        QVERIFY(!Voce("mnuRubrica")->isEnabled() && !f.cmdTB(8)->isEnabled());
        QVERIFY(!f.cmdRisorsa->isEnabled());
    }

    void primaIlSalvataggio() {
        Mese m;
        Copione c;
        TutteLeAperture a;
        const int banca = m.Risorsa("Banca");
        m.Vedi(3, 2005, banca);
        // A new row without its day cannot be stored.
        QVariantMap celle = m.Movimento(1, banca, 10, 0, true);
        celle.remove("GIORNO");
        // The row goes just below the last one of the month, where a new movement is typed.
        m.Scrivi(NrRigheMese + 1, celle);
        RigaInModifica = short(NrRigheMese + 1);
        // Rows copied before, for the paste to reach its save.
        QGuiApplication::clipboard()->setMimeData(DatiMovimentiCopiati(QString()));
        // The commands that must store the row being edited before they do anything else. If the
        // row is refused they have to stop there, with no window opened.
        const QStringList commit = {"mnuSimple",
                                    "mnuImportaQZ09",
                                    "mnuImportaQZ06",
                                    "mnuImportQZ02",
                                    "mnuImportaKTV4",
                                    "mnuImportExcel",
                                    "mnuSpostaMov",
                                    "mnuTrova",
                                    "mnuOperazioniGestGiroc",
                                    "mnuOperazioniInsGiroc",
                                    "mnuOperazioniCartaCr",
                                    "mnuTabelleRisorse",
                                    "mnuTabelleValute",
                                    "mnuAnaDisp",
                                    "mnuAnaAndamentoDisp",
                                    "mnuAnaProiDisp",
                                    "mnuAnaElencoMovFiltrati",
                                    "mnuAnaRiepiloghi",
                                    "mnuAnaGrafici",
                                    "mnuAnaMonitorStat",
                                    "mnuAnaImpostaBudget",
                                    "mnuAnaProspettoBudget",
                                    "mnuAnaScostamentiBudget",
                                    "mnuScadenzario",
                                    "mnuScadMese",
                                    "mnuVariazioni",
                                    "mnuElencoGruppi",
                                    "mnuConfigurazione",
                                    "mnuVarieAutoUpdate",
                                    "mnuCancelMov",
                                    "mnuFileApri",
                                    "mnuFileCopieSicurezza",
                                    "mnuModificaCopia",
                                    "mnuModificaIncolla",
                                    "mnuDupMov"};
        // The same refused row stays in place for the whole loop, so every command meets the same
        // obstacle. Two things are checked after each one: the window counter is still 0, and the
        // row is still being edited, so the user's input is not lost.
        for (const QString& n : commit) {
            comandi::Esegui(n);
            QVERIFY2(a.n == 0, qPrintable(n));
            QVERIFY2(RigaInModifica != 0, qPrintable(n));
        }
        // The refusal itself shows no message box. The lines below check that opening another
        // archive did not close this one and that no half-filled movement was stored.
        QCOMPARE(c.Conta("MsgBox"), 0);
        QVERIFY(DatiArchivio().DbArchivio->IsOpen());
        QCOMPARE(m.NumeroMovimenti(), 0);
        // The row can never be stored, so it is given up here; otherwise whatever runs next would
        // find it still being edited.
        RigaInModifica = 0;
    }

    void regoleDopoLaFinestra() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca");
        bool scrive = true;
        // Plays a window that may or may not change data. When it does, it adds a movement and
        // sets bMovModificati, the flag by which a window reports changes to the command that
        // opened it.
        const auto finestra = [&] {
            if (!scrive) return;
            m.Mov(banca, QDate(2005, 3, 9), 5, 0);
            DatiArchivio().bMovModificati = true;
        };
        // The command passes the first day of the month on screen, whatever day is current, and 0
        // as the number.
        aperture::frmGiroconti.Imposta([&](const QDate& d, qint32 n) {
            QCOMPARE(d, QDate(2005, 3, 1));
            QCOMPARE(n, 0);
            finestra();
        });
        aperture::frmOperAddebitoCartaCr.Imposta(finestra);

        // A: all accounts recompute only the totals; one account reloads.
        m.Vedi(3, 2005, 0);
        // The impossible value 999 is a marker: if it is gone afterwards, the totals were computed
        // again.
        TotaliCorrenti().EntrateMese = 999;
        comandi::Esegui("mnuOperazioniGestGiroc");
        // The window has just added a movement to this month, but with all the accounts shown no
        // rows are loaded, so the count stays at 0.
        QCOMPARE(NrRigheMese, short(0));
        QVERIFY(TotaliCorrenti().EntrateMese != 999);
        m.Vedi(3, 2005, banca);
        comandi::Esegui("mnuOperazioniGestGiroc");
        // The first run left one movement and this run adds a second. Both are on screen, so the
        // rows were read again.
        QCOMPARE(NrRigheMese, short(2));

        // M: a reload only when the window reports changes.
        scrive = false;
        // This movement is written directly into the archive, without setting the flag, so the
        // view does not know of it.
        m.Mov(banca, QDate(2005, 3, 10), 5, 0);
        TotaliCorrenti().EntrateMese = 999;
        comandi::Esegui("mnuOperazioniCartaCr");
        // The archive holds three movements by now, but the window reported no change: the view
        // keeps its 2 rows while the totals are still computed again.
        QCOMPARE(NrRigheMese, short(2));
        QVERIFY(TotaliCorrenti().EntrateMese != 999);
        scrive = true;
        comandi::Esegui("mnuOperazioniCartaCr");
        // The window adds a fourth movement and reports it, so the reload also brings in the one
        // written behind the view's back: 2 + 1 + 1 = 4.
        QCOMPARE(NrRigheMese, short(4));
        // The functions in these slots refer to local variables and must not outlive them.
        aperture::frmGiroconti.Svuota();
        aperture::frmOperAddebitoCartaCr.Svuota();
    }

    void inversioneDelSaldato() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca", 1, 100);
        // The category is needed because a command that changes a row stores it again, and the
        // store refuses a movement without one.
        const int g = m.archivio.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
        // The selection mixes three cases: a settled income of 10, an open expense of 20, and a
        // movement of 5 with a 3 in the argument after the settled flag, which the command has to
        // leave alone.
        const int saldato = m.Mov(banca, QDate(2005, 3, 1), 10, 0, true, 0, "a", g);
        const int aperto = m.Mov(banca, QDate(2005, 3, 2), 0, 20, false, 0, "b", g);
        const int gamba = m.Mov(banca, QDate(2005, 3, 3), 5, 0, true, 3);
        // Movements added through Mov() are followed by a full rebuild, so the totals start out
        // right and later differences come from the command.
        RiorganizzaArchivio(false);
        m.Vedi(3, 2005, banca);
        m.grd->SelezionaArea(1, 1, 3, 1);
        comandi::Esegui("mnuInvSaldo");
        // A settled movement has "*" in the column and an open one may have Null, which the query
        // turns into an empty string so that the two can be compared simply.
        const auto sal = [&](int id) {
            return m.archivio.Valore("SELECT ifnull(sal,'') FROM T_Mov WHERE MovID=?", {id})
                .toString();
        };
        QCOMPARE(sal(saldato), QString());
        QCOMPARE(sal(aperto), QString("*"));
        // This movement was settled before and still is, although it was part of the selection.
        QCOMPARE(sal(gamba), QString("*"));
        const QStringList totali = m.Totali(true);
        const double saldo = m.Campo("Saldo", banca);
        // The opening 100, less the expense of 20 that is now settled, plus the untouched 5, makes
        // 85. The income of 10 is left out because it has become open.
        QCOMPARE(saldo, 100.0 - 20 + 5);
        // The command adjusts totals and balance as it goes; a rebuild from the movements has to
        // arrive at the same figures.
        RiorganizzaArchivio(false);
        QCOMPARE(m.Totali(true), totali);
        QCOMPARE(m.Campo("Saldo", banca), saldo);

        // A row the store refuses (its category is mandatory) takes the
        // whole command back.
        m.Mov(banca, QDate(2005, 3, 4), 1, 0, true);
        m.Vedi(3, 2005, banca);
        const QStringList prima = m.Movimenti();
        // The fourth row is the one that will be refused, so the three before it have been dealt
        // with by then and must be restored as well.
        m.grd->SelezionaArea(1, 1, 4, 1);
        comandi::Esegui("mnuInvSaldo");
        QCOMPARE(m.Movimenti(), prima);
        QCOMPARE(m.Totali(true), totali);
        QCOMPARE(RigaInModifica, short(0));
        // Row 1 is the income of 10, open since the first inversion. The grid has to show it open
        // again, and not the settled mark of the attempt that was taken back.
        QCOMPARE(m.Testo(1, "SALDO"), QString());
    }

    // A row of the selection the store cannot write: its save's report comes
    // only after the command's write is rolled back, never over an open one.
    void inversioneRifiutataSegnalaDopo_data() {
        // Two ways for a save to fail: the database rejects the update through a trigger, or the
        // movement has been deleted since the month was loaded. The second column is a piece of
        // the message expected in each case.
        QTest::addColumn<bool>("sparito");
        QTest::addColumn<QString>("testo");
        QTest::newRow("l'archivio rifiuta") << false << "bloccato";
        QTest::newRow("movimento sparito")
            << true << "Errore: movimento da modificare non trovato!";
    }
    void inversioneRifiutataSegnalaDopo() {
        QFETCH(bool, sparito);
        QFETCH(QString, testo);
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca", 1, 100);
        const int g = m.archivio.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
        m.Mov(banca, QDate(2005, 3, 1), 10, 0, true, 0, "a", g);
        // The refused movement is the second of the selection, so the first one has already been
        // changed when the failure comes and there is something to roll back.
        const int rifiutato = m.Mov(banca, QDate(2005, 3, 2), 0, 20, false, 0, "b", g);
        RiorganizzaArchivio(false);
        m.Vedi(3, 2005, banca);
        // This must come after Vedi(): the grid still shows the row and the command tries to save
        // it. The trigger is tied to this one MovID, so the update of the other row goes through.
        if (sparito)
            m.archivio.db().Execute("DELETE FROM T_Mov WHERE MovID=?", {rifiutato});
        else
            m.archivio.db().Execute(
                QString("CREATE TRIGGER blocca BEFORE UPDATE ON T_Mov WHEN old.MovID=%1 BEGIN "
                        "SELECT RAISE(ABORT, 'bloccato'); END")
                    .arg(rifiutato));
        // Taken after the deletion or the trigger, so the comparison at the end concerns the
        // command alone.
        const QStringList movimenti = m.Movimenti(), totali = m.Totali(true);
        // The start value of -1 tells a box that never appeared from one shown with no write open,
        // which gives 0.
        int aperte = -1;
        c.RispondiCon("MsgBox", [&](const QVariantMap&) {
            // Read while the box is on screen. A box waits for the user as long as it likes, and
            // an open write would keep the archive locked all that time, so the count has to be 0
            // by then.
            aperte = jet::ScrittureAperte();
            return int(win::Pulsante::OK);
        });
        m.grd->SelezionaArea(1, 1, 2, 1);
        comandi::Esegui("mnuInvSaldo");
        QCOMPARE(c.Conta("MsgBox"), 1);
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().contains(testo));
        QCOMPARE(aperte, 0);
        QCOMPARE(m.Movimenti(), movimenti);
        QCOMPARE(m.Totali(true), totali);
        QCOMPARE(RigaInModifica, short(0));
    }

    void agendaDelGiorno() {
        Mese m;
        Copione c;
        // The clock is set in another year than the month on screen, so the date of a row cannot
        // be mistaken for today's.
        c.Ora = QDateTime(QDate(2006, 7, 14), QTime(10, 0));
        const int banca = m.Risorsa("Banca");
        m.Mov(banca, QDate(2005, 2, 3), 1, 0);
        m.Mov(banca, QDate(2005, 2, 28), 1, 0);
        QDate aperta;
        aperture::frmStrAgenda.Imposta([&](const QDate& d) { aperta = d; });
        m.Vedi(2, 2005, banca);
        // Rows 1 and 2 hold movements and pass on their own dates. Row 3 is the empty one below
        // them; it has no day, so the agenda opens on today.
        const struct {
            int riga;
            QDate giorno;
        } casi[] = {{1, QDate(2005, 2, 3)}, {2, QDate(2005, 2, 28)}, {3, QDate(2006, 7, 14)}};
        for (const auto& k : casi) {
            m.grd->RigaAttiva(k.riga);
            comandi::Esegui("mnuAgenda");
            QCOMPARE(aperta, k.giorno);
        }
        // An agenda that cannot open is told.
        aperture::frmStrAgenda.Imposta(
            [](const QDate&) { throw Errore(3043, QStringLiteral("Errore del disco")); });
        c.Rispondi("MsgBox", win::Pulsante::OK);
        comandi::Esegui("mnuAgenda");
        // The error does not leave the command: it becomes a message box that names the procedure
        // where it was caught.
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().contains(
            "Procedura: frmMain!mnuAgenda_Click"));
        aperture::frmStrAgenda.Svuota();
    }

    void cancellazioneSenzaCodice() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca", 1, 50);
        m.Vedi(3, 2005, banca);
        m.Nuovo(m.Movimento(2, banca, 10, 0, true));
        // These two rows, like the count of T_Cont below, belong to tables that the command must
        // not touch; they are counted again at the end.
        m.archivio.db().Execute("INSERT INTO T_MovBuffer (Desc) VALUES ('tenuto')");
        m.archivio.db().Execute("INSERT INTO T_Scadenze (Desc) VALUES ('regola')");
        const auto conta = [&](const char* t) {
            return m.archivio.Valore(QString("SELECT count(*) FROM %1").arg(t)).toInt();
        };
        const int cont = conta("T_Cont");

        // No to either question: nothing goes.
        c.Rispondi("MsgBox", win::Pulsante::No);
        comandi::Esegui("mnuCancelMov");
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::No);
        comandi::Esegui("mnuCancelMov");
        QCOMPARE(conta("T_Mov"), 1);
        // One box in the first run, stopped at the first question, and two in the second run. In
        // the list of calls, index 0 is therefore the first question and index 2 the second one.
        QCOMPARE(c.Conta("MsgBox"), 3);
        QVERIFY(c.Chiamate("MsgBox")[0].Argomenti["testo"].toString().endsWith(
            "vuoi proseguire e cancellarli TUTTI?"));
        QCOMPARE(c.Chiamate("MsgBox")[2].Argomenti["testo"].toString(),
                 QString("Vuoi veramente cancellare tutti i movimenti?"));

        // Yes to both questions, then OK for the closing message. Without an access code no prompt
        // comes in between.
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        comandi::Esegui("mnuCancelMov");
        QCOMPARE(conta("T_Mov"), 0);
        // With the movements gone, the balance is back at the account's opening 50, and no monthly
        // totals are left.
        QCOMPARE(m.Campo("Saldo", banca), 50.0);
        QCOMPARE(m.Totali(true), QStringList());
        QCOMPARE(conta("T_MovBuffer"), 1);
        QCOMPARE(conta("T_Scadenze"), 1);
        QCOMPARE(conta("T_Cont"), cont);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Cancellazione movimenti terminata!"));
        QCOMPARE(NrRigheMese, short(0));
    }

    void cancellazioneConCodice() {
        Mese m;
        Copione c;
        Comparse p;
        const int banca = m.Risorsa("Banca");
        m.Vedi(3, 2005, banca);
        m.Nuovo(m.Movimento(2, banca, 10, 0, true));
        // The code is stored in upper case, while the last part of the test types it in lower
        // case.
        DatiArchivio().CodiceAccesso = "SEGRETO";
        QString etichetta;
        // Queues one visit to the prompt. The text is captured by value because the inner function
        // runs later, after this one has returned, while the label is written to a variable of the
        // test.
        const auto digita = [&](const char* testo) {
            p.Quando("frmManArcAskPwd", [&etichetta, testo](QWidget* w) {
                etichetta = w->findChild<QLabel*>("lblDesc")->text();
                w->findChild<QLineEdit*>("txtCodice")->setText(testo);
                w->findChild<QAbstractButton*>("cmdConferma")->click();
            });
        };
        // A wrong code stops the command before the second question: one Yes is used, and the next
        // box is already the error.
        digita("altro");
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        comandi::Esegui("mnuCancelMov");
        QCOMPARE(etichetta, QString("Digitare il codice di accesso dell'archivio corrente"));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Codice d'accesso errato!"));
        QCOMPARE(m.NumeroMovimenti(), 1);

        // Esc at the prompt cancels: no message, nothing deleted, even with
        // the code typed.
        const int messaggi = c.Conta("MsgBox");
        p.Quando("frmManArcAskPwd", [](QWidget* w) {
            w->findChild<QLineEdit*>("txtCodice")->setText("segreto");
            QTest::keyClick(w->findChild<QLineEdit*>("txtCodice"), Qt::Key_Escape);
        });
        c.Rispondi("MsgBox", win::Pulsante::Si);
        comandi::Esegui("mnuCancelMov");
        // One more box than before, the first question. Together with the empty answer queue, this
        // shows that neither an error nor the second question followed.
        QCOMPARE(c.Conta("MsgBox"), messaggi + 1);
        QCOMPARE(c.RisposteRimaste(), 0);
        QCOMPARE(m.NumeroMovimenti(), 1);

        // Upper and lower case are one.
        digita("segreto");
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::Si);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        comandi::Esegui("mnuCancelMov");
        QCOMPARE(m.NumeroMovimenti(), 0);
        // Every window that opened was one the test had announced.
        QCOMPARE(p.Inattese, QStringList());
        // The access code lives in the shared archive data, so a later test would be asked for it.
        DatiArchivio().CodiceAccesso.clear();
    }

    void codiceSoloInEsclusiva() {
        Mese m;
        Copione c;
        // The command checks this setting first: with the archive not open exclusively it ends
        // with the message and shows no prompt. ManArcDi() brings the default back for the tests
        // that call it.
        ManArcConfig().db_Exclusive = false;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        comandi::Esegui("mnuFileCodiceAccesso");
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Per cambiare le impostazioni del codice di accesso l'archivio deve "
                         "essere aperto in modo esclusivo!"));
    }

    void riaperturaDelloStessoArchivio() {
        Copione c;
        // The folder has to be set before the archive manager opens, because the manager lists it.
        ManArcDi(CartellaProva());
        const QString p = CopiaMaster();
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        // The master archive has no account: the set-up wizard is not there yet.
        {
            // The inner block ends the scripted manager before Comparse takes over the windows
            // further down. Leaving without a choice must bring back the archive that was open,
            // which the name and the open database confirm.
            GestioneArchivi g;
            g.Esci();
            comandi::Esegui("mnuFileApri");
            QCOMPARE(g.Viste, 1);
        }
        QCOMPARE(DatiArchivio().NomeArchivio, p);
        QVERIFY(DatiArchivio().DbArchivio->IsOpen());

        Comparse finestre;
        finestre.Quando("frmManArcCopieSic", [](QWidget* w) { w->close(); });
        // The backup also needs the archive closed while its window is up, so the same two checks
        // follow: same name, open again.
        comandi::Esegui("mnuFileCopieSicurezza");
        QCOMPARE(finestre.Viste, QStringList({"frmManArcCopieSic"}));
        QCOMPARE(DatiArchivio().NomeArchivio, p);
        QVERIFY(DatiArchivio().DbArchivio->IsOpen());
        // No Mese takes care of the archive in this test, so it is closed here by hand, before the
        // main window goes.
        ChiusuraArchivio(false);
        frmMain::Distruggi();
    }

    // The statistics as a user opens and closes them: through the menu, left
    // with Esci and with the close box; each showing reads the archive afresh
    // and leaves nothing behind.
    void statisticheDalMenu() {
        Mese m;
        Copione c;
        const int banca = m.Risorsa("Banca");
        m.Mov(banca, QDate(2005, 3, 9), 5, 0);
        QList<double> movimenti;
        Comparse finestre;
        // Row 4, column 2 of the statistics grid holds the number of movements.
        const auto leggi = [&](QWidget* w) {
            movimenti << w->findChild<F1Book*>("grd")->NumeroCella(4, 2);
        };
        // Each call to Quando() serves one opening. The first window is left with its button; the
        // second, queued further down, with the close box.
        finestre.Quando("frmFileStat", [&](QWidget* w) {
            leggi(w);
            w->findChild<QPushButton*>("cmdEsci")->click();
        });
        comandi::Esegui("mnuFileStat");
        m.Mov(banca, QDate(2005, 3, 10), 5, 0);
        finestre.Quando("frmFileStat", [&](QWidget* w) {
            leggi(w);
            w->close();
        });
        comandi::Esegui("mnuFileStat");
        // Qt destroys an object passed to deleteLater() when control returns to an event loop,
        // which does not happen within a test function. The pending deletions are carried out here
        // so that the check for leftover windows means something.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(finestre.Viste, QStringList({"frmFileStat", "frmFileStat"}));
        // One movement at the first showing and two at the second, so the figures are read anew
        // and not kept from the earlier window.
        QCOMPARE(movimenti, QList<double>({1, 2}));
        QVERIFY(frmMain::Istanza().findChildren<frmFileStat*>().isEmpty());
        QVERIFY(DatiArchivio().DbArchivio->IsOpen());
    }

    // The open archive deleted or renamed in the manager, which is then left
    // without a choice: while the manager is asked again nothing of that
    // archive is on screen; the archive chosen there comes back in the main
    // window, and leaving again ends the program without recreating the file.
    void archivioApertoEliminatoORinominato_data() {
        QTest::addColumn<bool>("rinomina");
        QTest::addColumn<bool>("sceglie");
        QTest::newRow("eliminato, poi esci") << false << false;
        QTest::newRow("eliminato, poi un altro") << false << true;
        QTest::newRow("rinominato, poi il nuovo nome") << true << true;
    }
    void archivioApertoEliminatoORinominato() {
        QFETCH(bool, rinomina);
        QFETCH(bool, sceglie);
        Copione c;
        // The counter gives each data row a folder of its own, so files left by one row do not
        // appear in the manager's list for the next.
        static int n = 0;
        const QString cartella = CartellaProva() + QString("archivio-aperto-%1/").arg(++n);
        QVERIFY(QDir().mkpath(cartella));
        ManArcDi(cartella);
        const QString casa = cartella + "Casa.zoq";
        // After a rename, the second archive is the first one under the name typed below, "Conti"
        // plus the extension. In the other rows it is a separate file.
        const QString altro = cartella + (rinomina ? "Conti.zoq" : "Altro.zoq");
        QVERIFY(QFile::rename(CopiaMaster(), casa));
        // For a deletion the second archive must already be there to be chosen; for a rename the
        // manager creates it, and a copy made now would be in the way.
        if (!rinomina) QVERIFY(QFile::copy(casa, altro));
        QVERIFY(bApriDB(ModoApertura::Percorso, casa));
        frmMain& f = frmMain::Istanza();
        f.show();
        QVERIFY(f.windowTitle().endsWith("Archivio in uso: Casa.zoq"));

        GestioneArchivi g;
        // First showing: the open archive is deleted or renamed and the manager left without a
        // choice. There is nothing to go back to, so the command has to show the manager a second
        // time.
        g.Quando([&](frmManarc& m) {
            m.SelezionaFile("Casa.zoq");
            if (rinomina) {
                // The answer is queued before the click, because the click asks for the new name
                // and waits for it at once.
                c.Rispondi("ChiediTesto", "Conti");
                m.cmdRinominare->click();
            } else {
                c.Rispondi("MsgBox", win::Pulsante::Si);
                m.cmdEliminare->click();
            }
            m.cmdEsci->click();
        });
        QStringList mostrate;
        // Second showing: apart from the manager itself, no top-level window may be visible, since
        // the main window would still show data of an archive that is gone. The names are
        // collected here and compared after the command has returned.
        g.Quando([&](frmManarc& m) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != &m) mostrate << w->objectName();
            if (sceglie)
                GestioneArchivi::Scegli(m, altro);
            else
                m.cmdEsci->click();
        });
        // Both showings take place inside this call, so all the checks come after it.
        comandi::Esegui("mnuFileApri");
        QCOMPARE(g.Viste, 2);
        QCOMPARE(mostrate, QStringList());
        // Closing or reopening must not create the file again under its old name; the last line of
        // the test repeats the check once everything is closed.
        QVERIFY(!QFileInfo::exists(casa));
        if (!sceglie) {
            QVERIFY(!frmMain::Caricata());
            // The program's end stops every event loop to come; one
            // application loop, run and left, gives them back to the tests.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
            QCoreApplication::exec();
            // The main window has already been destroyed in this case, so the steps below, which
            // need an archive in use, do not apply.
            return;
        }
        QCOMPARE(DatiArchivio().NomeArchivio, altro);
        // The window hidden during the second showing is back on screen, with the chosen archive
        // in its title.
        QVERIFY(frmMain::Istanza().isVisible());
        QVERIFY(frmMain::Istanza().windowTitle().endsWith("Archivio in uso: " + NomeFile(altro)));
        ChiusuraArchivio(false);
        frmMain::Distruggi();
        QVERIFY(!QFileInfo::exists(casa));
    }

    void calcolatrice() {
        Mese m;
        Copione c;
        const QString finto = QFileInfo(ZOQ_CALC_FINTO).absoluteFilePath();
        aperture::Calcolatrice.Imposta([&] { return finto; });
        QVERIFY(Voce("mnuCalc")->isEnabled());
        comandi::Esegui("mnuCalc");
        // The command keeps the process number of the calculator it started, and uses it at the
        // next click to tell whether that one is still running.
        const qint64 pid = DatiArchivio().TaskCalcolatrice.toLongLong();
        QVERIFY(pid > 0);
        // A second click while it runs starts it once more to bring it
        // forward; that copy finds the first and ends.
        comandi::Esegui("mnuCalc");
        QCOMPARE(DatiArchivio().TaskCalcolatrice.toLongLong(), pid);
        // The second copy needs a moment to find the first and end, so the list is polled until
        // the first process is the only one left.
        QTRY_COMPARE(Copie(finto), QList<qint64>{pid});

        // Once it ended, the next click starts another.
        ::kill(pid_t(pid), SIGKILL);
        // The kill is not immediate. The link stops resolving once the process has ended, and the
        // next click must not come before that, or it would still find a running calculator.
        QTRY_VERIFY(QFileInfo(QString("/proc/%1/exe").arg(pid)).canonicalFilePath().isEmpty());
        comandi::Esegui("mnuCalc");
        const qint64 altro = DatiArchivio().TaskCalcolatrice.toLongLong();
        // A new number shows that the command noticed the end of the first process and did not
        // hold on to it.
        QVERIFY(altro > 0 && altro != pid);
        ::kill(pid_t(altro), SIGKILL);

        aperture::Calcolatrice.Imposta([] { return QString("/nessuna/cartella/zoqcalc"); });
        // The number of the killed process is forgotten, so the command goes straight to starting
        // the program and meets the missing file.
        DatiArchivio().TaskCalcolatrice = QVariant();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        comandi::Esegui("mnuCalc");
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Impossibile avviare la calcolatrice: il programma "
                         "/nessuna/cartella/zoqcalc non esiste!"));
        // The first function in this slot held a reference to a local variable; the slot is left
        // empty, with the command waiting again, for whatever runs next.
        aperture::Calcolatrice.Svuota();
    }
};

ZOQ_TEST(tst_ComandiMenu)
#include "tst_ComandiMenu.moc"
