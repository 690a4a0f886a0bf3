// The main window's menu bar, built from one table in menu order, every item
// running its command through the command table (register/Comandi.h); and
// the zoom commands.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/grid/F1Book.h"
#include "register/Comandi.h"
#include "register/frmMain.h"
#include "register/frmVarScala.h"
#include "startup/modGenerale.h"

namespace {

// Turns a flat list of rows into nested menus by remembering two things while it walks the list:
// the menu being filled and the parent to return to. A row's name becomes the Qt object name of
// what it creates and, for an item, also the key of the command a click runs. After the walk, the
// window's menu pointers are found again by those names, so a name changed in the table must be
// changed in the lookups too. Availability is applied last, when the items already exist. The zoom
// handlers pass a percentage to the grid or open the dialog for a custom one.
enum class Tipo { Menu, Sottomenu, FineSottomenu, Voce, Separatore };

// One row of the table. A row has no reference to its parent: it belongs to whichever menu or
// submenu was opened last above it, so moving a row can move it to another menu.
struct VoceMenu {
    // Decides which other fields are read: FineSottomenu uses none of them, Separatore only nome,
    // the others also testo and argomento, and Voce alone uses tasto.
    Tipo tipo;
    // Read as Latin-1, and handed to comandi::Esegui unchanged when the item is triggered. It must
    // therefore match the command's name exactly.
    const char* nome;
    // An & marks the letter that follows as the mnemonic, so "Ana&lisi" answers to L.
    const char* testo;  // UTF-8
    const char* tasto;  // QKeySequence's portable text, "" none
    int argomento;      // help topic, 0 none
};

// One-letter names for the kinds, so that the rows below stay narrow enough to be read as columns.
constexpr Tipo M = Tipo::Menu, S = Tipo::Sottomenu, E = Tipo::FineSottomenu, V = Tipo::Voce,
               P = Tipo::Separatore;

// A separator's nome is empty: they are numbered in order as mnuSep_1...
constexpr VoceMenu kMenu[] = {
    {M, "mnuFile", "&File", "", 0},
    {V, "mnuSimple", "Scheda di uso facilitato", "", 77},
    {P, "", "", "", 0},
    {V, "mnuFileApri", "&Apertura / gestione archivi", "", 34},
    {V, "mnuFileCopieSicurezza", "C&opie di sicurezza arc. corrente", "", 41},
    {V, "mnuFileCodiceAccesso", "Codice d'accesso", "", 42},
    {V, "mnuFileStat", "Statistiche archivio", "", 0},
    {P, "", "", "", 0},
    {V, "mnuFileStampaMeseCorrente", "&Stampa mese corrente", "", 35},
    {V, "mnuFileStampaGrigliaVuota", "Stampa &griglia vuota", "", 36},
    {P, "", "", "", 0},
    {V, "mnuFileEsporta", "Esporta ...", "", 0},
    {S, "mnuImporta", "Importa", "", 0},
    {V, "mnuImportaQZ09", "Movimenti Vobra Quarzeo", "", 0},
    {V, "mnuImportaQZ06", "Documenti e registrazioni Vobra Quarzeo 2006", "", 0},
    {V, "mnuImportQZ02", "Documenti e registrazioni Vobra Quarzeo 2002", "", 0},
    {V, "mnuImportaKTV4", "Archivio Vobra Domanzo 4.0", "", 0},
    {V, "mnuImportExcel", "Movimenti da foglio Microsoft Excel", "", 0},
    {E, "", "", "", 0},
    {P, "", "", "", 0},
    {V, "mnuEsci", "&Esci", "", 43},

    {M, "mnuModifica", "&Modifica", "", 0},
    {V, "mnuModificaTaglia", "Taglia", "Ctrl+X", 0},
    {V, "mnuModificaCopia", "Copia", "Ctrl+C", 0},
    {V, "mnuModificaIncolla", "Incolla e accoda", "Ctrl+V", 0},
    {V, "mnuElimina", "&Elimina", "Shift+Del", 44},
    {P, "", "", "", 0},
    {V, "mnuRiordina", "Aggio&rna", "Ctrl+R", 45},
    {V, "mnuInvSaldo", "&Inverti saldo righe selezionate", "F3", 46},
    {V, "cmdPosNuovoMov", "&Posiziona su nuovo movimento", "F12", 47},
    {V, "mnuDupMov", "&Duplica ultimo movimento", "F9", 79},
    {V, "mnuSpostaMov", "&Sposta movimento in altro mese", "", 80},
    {P, "", "", "", 0},
    {V, "mnuTrova", "&Trova", "Ctrl+T", 48},
    {P, "", "", "", 0},
    {S, "mnuOrdinamentoColonne", "Ordinamento colonne", "", 0},
    {E, "", "", "", 0},
    {V, "mnuConfigColonne", "Configurazione colonne", "", 0},

    {M, "mnuOperazioni", "&Operazioni", "", 0},
    {V, "mnuOperazioniGestGiroc", "Gestione giroconti", "", 81},
    {V, "mnuOperazioniInsGiroc", "Inserimento nuovo giroconto", "", 0},
    {V, "mnuOperazioniCartaCr", "Addebito saldo carta di credito", "", 0},

    {M, "mnuTabelle", "&Tabelle", "", 0},
    {V, "mnuTabelleGruppi", "&Gruppi e sottogruppi", "Ctrl+G", 50},
    {V, "mnuTabelleRisorse", "&Risorse", "Ctrl+E", 52},
    {V, "mnuTabelleDestinazioni", "&Destinazioni", "", 0},
    {V, "mnuTabelleDescrizioni", "&Descrizioni", "Ctrl+D", 53},
    {V, "mnuTabelleSoggetti", "&Soggetti", "Ctrl+N", 51},
    {P, "", "", "", 0},
    {V, "mnuTabelleValute", "&Valute", "", 0},
    {P, "", "", "", 0},
    {V, "mnuTabelleRaggruppamenti", "Raggruppamenti", "", 0},

    {M, "mnuAnalisi", "Ana&lisi", "", 0},
    {V, "mnuAnaTotaliMese", "&Visualizzazione totali del mese", "", 56},
    {P, "", "", "", 0},
    {V, "mnuAnaDisp", "Disponibilità correnti", "", 82},
    {V, "mnuAnaAndamentoDisp", "&Andamento e proiezione disponibilità", "", 58},
    {V, "mnuAnaProiDisp", "Proiezione &disponibilità mese corrente", "", 59},
    {P, "", "", "", 0},
    {V, "mnuAnaElencoMovFiltrati", "Elenco di movimenti filtrati", "", 83},
    {V, "mnuAnaRiepiloghi", "&Riepiloghi", "", 55},
    {V, "mnuAnaGrafici", "&Grafici", "", 54},
    {V, "mnuAnaMonitorStat", "Monitor statistiche", "", 84},
    {P, "", "", "", 0},
    {V, "mnuAnaImpostaBudget", "Impostazione budget", "", 0},
    {V, "mnuAnaProspettoBudget", "Prospetto budget annuale", "", 0},
    {V, "mnuAnaScostamentiBudget", "Analisi scostamenti budget", "", 0},

    {M, "mnuApplicazioni", "&Strumenti", "", 0},
    {V, "mnuScadenzario", "&Scadenzario", "Ctrl+S", 60},
    {V, "mnuCalc", "&Calcolatrice", "", 61},
    {V, "mnuStrConnessioneTel", "Connessione telefonica", "", 0},
    {V, "mnuRubrica", "&Rubrica", "Ctrl+B", 62},
    {V, "mnuAgenda", "&Agenda", "Ctrl+A", 63},
    {V, "mnuSchLib", "Sc&hede libere", "Ctrl+L", 64},
    {V, "mnuStrConversioneValute", "Conversione &Valute", "", 0},
    {V, "mnuStrCalcoliFinanziari", "Calcoli rendimenti finanziari", "", 0},
    {P, "", "", "", 0},
    {V, "mnuNote", "Annotazioni del mese", "", 65},
    {V, "mnuScadMese", "Scadenze del mese", "", 66},

    {M, "mnuVarie", "&Varie", "", 0},
    {S, "mnuScala", "&Scala di visualizzazione", "", 68},
    {V, "mnuScala75", "75%", "F5", 68},
    {V, "mnuScala100", "100%", "F6", 68},
    {V, "mnuScala125", "125%", "F7", 68},
    {V, "mnuScala150", "150%", "F8", 68},
    {P, "mnuScalaS", "", "", 0},
    {V, "mnuScalaPers", "Personalizza...", "", 0},
    {E, "", "", "", 0},
    {V, "mnuRicTotali", "&Riorganizzazione archivio", "", 69},
    {V, "mnuVariazioni", "&Variazioni automatiche", "", 70},
    {V, "mnuElencoGruppi", "&Elenco gruppi / sottogruppi", "", 85},
    {V, "mnuCancelMov", "Cancellazione movimenti", "", 86},
    {P, "", "", "", 0},
    {V, "mnuConfigurazione", "&Impostazioni del programma", "", 71},
    {V, "mnuVarieAutoUpdate", "Aggiornamento via internet", "", 0},

    {M, "mnuHelp", "&?", "", 0},
    {V, "mnuGuidaMultimediale", "Guida Multimediale", "", 0},
    {V, "mnuSommario", "&Sommario", "", 0},
    {V, "mnuHelpVobraWeb", "Vobra sul Web", "", 0},
    {P, "", "", "", 0},
    {V, "mnuAbout", "&Informazioni su...", "", 2},
};

}  // namespace

// The table has to begin with a Menu row, because the other kinds work on the current menu, which
// starts out null. It must also have run before a right click in the grid, where grd_MouseUp opens
// mnuModifica.
void frmMain::CreaMenu() {
    QMenu* menu = nullptr;
    // Remembers a single level: a submenu opened inside another would overwrite it, and the way
    // back to the top-level menu would be lost.
    QMenu* principale = nullptr;  // the top-level menu while a submenu is open
    int separatori = 0;
    for (const VoceMenu& v : kMenu) {
        const QString nome = QString::fromLatin1(v.nome);
        const QString testo = QString::fromUtf8(v.testo);
        QAction* a = nullptr;
        switch (v.tipo) {
            case Tipo::Menu:
                menu = menuBar()->addMenu(testo);
                // A new top-level menu has no parent to go back to. A FineSottomenu row is valid
                // only after a Sottomenu row, otherwise it would make the current menu null.
                principale = nullptr;
                menu->setObjectName(nome);
                a = menu->menuAction();
                break;
            case Tipo::Sottomenu:
                principale = menu;
                // From here the rows go into the submenu, until FineSottomenu restores the parent.
                // For example, mnuRicTotali follows the end of mnuScala and so lands in mnuVarie
                // again.
                menu = principale->addMenu(testo);
                menu->setObjectName(nome);
                a = menu->menuAction();
                break;
            case Tipo::FineSottomenu:
                menu = principale;
                principale = nullptr;
                // Goes on with the next row, not just out of the switch: no action was created,
                // and the lines after the switch would use a null pointer.
                continue;
            case Tipo::Separatore:
                a = menu->addSeparator();
                // The counter grows for unnamed separators only. mnuScalaS keeps its own name and
                // takes no number, so the unnamed one after it continues the series without a gap.
                a->setObjectName(nome.isEmpty()
                                     ? QStringLiteral("mnuSep_") + QString::number(++separatori)
                                     : nome);
                continue;
            case Tipo::Voce:
                a = menu->addAction(testo);
                a->setObjectName(nome);
                // Tests the first character: an empty string starts with its terminating zero, and
                // the item then gets no shortcut.
                if (*v.tasto) a->setShortcut(QKeySequence(QString::fromLatin1(v.tasto)));
                // The name is captured by value because the local string is gone when the click
                // comes. With the window as context object, Qt drops the connection when the
                // window is destroyed.
                connect(a, &QAction::triggered, this, [nome] { comandi::Esegui(nome); });
                break;
        }
        // For a menu or submenu this names its action like the QMenu itself. The two are told
        // apart by type, so a lookup has to ask for QMenu or QAction as appropriate.
        a->setObjectName(nome);
        // Items without a topic get no property at all, rather than one holding 0.
        if (v.argomento) a->setProperty("HelpContextID", v.argomento);
    }

    // findChild searches by type and name through all descendants, so items inside submenus are
    // found as well. It gives null if the table has no such name or the type asked for is another.
    mnuModifica = findChild<QMenu*>(QStringLiteral("mnuModifica"));
    cmdPosNuovoMov = findChild<QAction*>(QStringLiteral("cmdPosNuovoMov"));
    mnuOrdinamentoColonne = findChild<QMenu*>(QStringLiteral("mnuOrdinamentoColonne"));
    mnuConfigColonne = findChild<QAction*>(QStringLiteral("mnuConfigColonne"));
    mnuVarie = findChild<QMenu*>(QStringLiteral("mnuVarie"));
    mnuScala = findChild<QMenu*>(QStringLiteral("mnuScala"));
    mnuScala75 = findChild<QAction*>(QStringLiteral("mnuScala75"));
    mnuScala100 = findChild<QAction*>(QStringLiteral("mnuScala100"));
    mnuScala125 = findChild<QAction*>(QStringLiteral("mnuScala125"));
    mnuScala150 = findChild<QAction*>(QStringLiteral("mnuScala150"));
    // This separator can be found by a fixed name because its row carries one; a generated mnuSep_
    // name would shift whenever a separator was added above it.
    mnuScalaS = findChild<QAction*>(QStringLiteral("mnuScalaS"));
    mnuScalaPers = findChild<QAction*>(QStringLiteral("mnuScalaPers"));
    // Enabled by a copy or cut.
    findChild<QAction*>(QStringLiteral("mnuModificaIncolla"))->setEnabled(false);

    // The design element of the sort items; ApplicaConfigGriglia builds the
    // others.
    QAction* modello = CaricaMnuColonna(0);
    modello->setText(QStringLiteral("Colonna"));
    // The tag is stored as text, so code reading it gets the string "-1" and has to convert it to
    // compare numbers.
    modello->setProperty("Tag", QStringLiteral("-1"));

    // The commands whose windows are not there yet wait disabled.
    comandi::ApplicaDisponibilita(*this);
}

void frmMain::mnuScala_Click(int percento) {
    // Stored when the window closes.
    grd->ZoomFoglio(percento);
}

// Errors are caught here, since an exception must not leave a handler and travel through Qt's
// event loop.
void frmMain::mnuScalaPers_Click() {
    try {
        frmVarScala::Mostra(this);
    } catch (...) {
        // Called from inside the catch block, while the exception is still the current one; the
        // text names the handler it came from.
        GestioneErrore(QStringLiteral("frmMain!mnuScalaPers_Click"));
    }
}
