// The main window's command table: each command's handler and the slots of
// the windows it calls, and their availability applied to the main window.
#include "register/Comandi.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <vector>

#include "register/Aperture.h"
#include "register/Appunti.h"
#include "register/ComandiFile.h"
#include "register/ComandiFinestre.h"
#include "register/ComandiModifica.h"
#include "register/ComandiVarie.h"
#include "register/frmMain.h"

namespace comandi {
namespace {

// One row of the table. The command is available when every pointer in aperture leads to a filled
// slot, so an empty list means it depends on no window. The row keeps pointers to the slots, not
// their contents, so a slot filled after the table was built counts at the next check.
struct Comando {
    const char* nome;
    std::function<void()> azione;
    std::vector<const AperturaBase*> aperture;
};

frmMain& F() { return frmMain::Istanza(); }

// The table is a function-local static: it is built on the first call and then stays unchanged, so
// the references and pointers handed out by Tabella and Trova remain valid until the program
// exits. The lambdas call F() only when the command runs, so building the table does not need the
// main window.
const std::vector<Comando>& Tabella() {
    using namespace aperture;
    // Order matters here, since Nomi returns the commands in this sequence. Each name must also
    // equal the object name of its menu action, because ApplicaDisponibilita looks the actions up
    // by it.
    static const std::vector<Comando> t = {
        // File.
        {"mnuSimple", mnuSimple_click, {&frmZumboMain}},
        {"mnuFileApri", mnuFileApri_Click, {}},
        {"mnuFileCopieSicurezza", mnuFileCopieSicurezza_Click, {}},
        {"mnuFileCodiceAccesso", mnuFileCodiceAccesso_Click, {}},
        {"mnuFileStat", mnuFileStat_Click, {}},
        {"mnuFileStampaMeseCorrente", mnuFileStampaMeseCorrente_Click, {&StampaMeseCorrente}},
        {"mnuFileStampaGrigliaVuota", mnuFileStampaGrigliaVuota_Click, {&StampaGrigliaVuota}},
        {"mnuFileEsporta", mnuFileEsporta_Click, {&frmEsportazioni}},
        {"mnuImportaQZ09", mnuImportaQZ09_Click, {&frmImportQZ09}},
        {"mnuImportaQZ06", mnuImportaQZ06_Click, {&frmImportQZ06}},
        {"mnuImportQZ02", mnuImportQZ02_Click, {&frmImportQZ02}},
        {"mnuImportaKTV4", mnuImportaKTV4_Click, {&frmImportaKTV}},
        {"mnuImportExcel", mnuImportExcel_Click, {&frmImportExcel}},
        {"mnuEsci", mnuEsci_Click, {}},
        // Edit.
        {"mnuModificaTaglia", mnuModificaTaglia_Click, {}},
        {"mnuModificaCopia", mnuModificaCopia_Click, {}},
        {"mnuModificaIncolla", mnuModificaIncolla_Click, {}},
        {"mnuElimina", mnuElimina_Click, {}},
        {"mnuRiordina", mnuRiordina_Click, {}},
        {"mnuInvSaldo", mnuInvSaldo_Click, {}},
        {"cmdPosNuovoMov", [] { F().cmdPosNuovoMov_Click(); }, {}},
        {"mnuDupMov", mnuDupMov_Click, {}},
        {"mnuSpostaMov", mnuSpostaMov_Click, {&frmSpostaMov}},
        {"mnuTrova", mnuTrova_Click, {&frmModTrova}},
        {"mnuConfigColonne", [] { F().mnuConfigColonne_Click(); }, {}},
        // Operations.
        {"mnuOperazioniGestGiroc", mnuOperazioniGestGiroc_Click, {&frmGiroconti}},
        {"mnuOperazioniInsGiroc", mnuOperazioniInsGiroc_Click, {&NuovoGiroconto}},
        {"mnuOperazioniCartaCr", mnuOperazioniCartaCr_Click, {&frmOperAddebitoCartaCr}},
        // Tables.
        {"mnuTabelleGruppi", mnuTabelleGruppi_Click, {&frmTabGruppi}},
        {"mnuTabelleRisorse", mnuTabelleRisorse_Click, {&frmTabRisorse}},
        {"mnuTabelleDestinazioni", mnuTabelleDestinazioni_Click, {&frmTabDestinazioni}},
        {"mnuTabelleDescrizioni", mnuTabelleDescrizioni_Click, {&frmTabDescrizioni}},
        {"mnuTabelleSoggetti", mnuTabelleSoggetti_Click, {&frmTabSoggetti}},
        {"mnuTabelleValute", mnuTabelleValute_Click, {&frmTabValute}},
        {"mnuTabelleRaggruppamenti", mnuTabelleRaggruppamenti_Click, {&frmTabRaggruppamenti}},
        // Analyses.
        {"mnuAnaTotaliMese", [] { F().mnuAnaTotaliMese_Click(); }, {}},
        {"mnuAnaDisp", mnuAnaDisp_Click, {&frmAnaDisp}},
        {"mnuAnaAndamentoDisp", mnuAnaAndamentoDisp_Click, {&frmAnaSaldi}},
        {"mnuAnaProiDisp", mnuAnaProiDisp_Click, {&frmAnaProiezione}},
        {"mnuAnaElencoMovFiltrati", mnuAnaElencoMovFiltrati_Click, {&frmAnaElencoMov}},
        {"mnuAnaRiepiloghi", mnuAnaRiepiloghi_Click, {&frmAnaRiepiloghi}},
        {"mnuAnaGrafici", mnuAnaGrafici_Click, {&frmAnaGrafici}},
        {"mnuAnaMonitorStat", mnuAnaMonitorStat_Click, {&frmAnaMonitorStat}},
        {"mnuAnaImpostaBudget", mnuAnaImpostaBudget_Click, {&frmTabGruppiBudget}},
        {"mnuAnaProspettoBudget", mnuAnaProspettoBudget_Click, {&frmAnaBudgetProspetto}},
        {"mnuAnaScostamentiBudget", mnuAnaScostamentiBudget_Click, {&frmAnaBudgetScostamento}},
        // Tools.
        {"mnuScadenzario", mnuScadenzario_Click, {&frmStrScad}},
        // The real desktop calculator comes with its own program; until then
        // the command stays disabled.
        {"mnuCalc", mnuCalc_Click, {&Calcolatrice}},
        {"mnuStrConnessioneTel", mnuStrConnessioneTel_Click, {&frmStrDial}},
        {"mnuRubrica", mnuRubrica_Click, {&frmStrRubrica}},
        {"mnuAgenda", mnuAgenda_Click, {&frmStrAgenda}},
        {"mnuSchLib", mnuSchLib_Click, {&frmStrSchedeLibere}},
        {"mnuStrConversioneValute", mnuStrConversioneValute_Click, {&frmStrConversioneValute}},
        {"mnuStrCalcoliFinanziari", mnuStrCalcoliFinanziari_Click, {&frmStrCalcoloRendimenti}},
        {"mnuNote", mnuNote_Click, {&frmStrNote}},
        {"mnuScadMese", mnuScadMese_Click, {&frmStrScadenzeMese}},
        // Various.
        {"mnuScala75", [] { F().mnuScala_Click(75); }, {}},
        {"mnuScala100", [] { F().mnuScala_Click(100); }, {}},
        {"mnuScala125", [] { F().mnuScala_Click(125); }, {}},
        {"mnuScala150", [] { F().mnuScala_Click(150); }, {}},
        {"mnuScalaPers", [] { F().mnuScalaPers_Click(); }, {}},
        {"mnuRicTotali", mnuRicTotali_Click, {}},
        {"mnuVariazioni", mnuVariazioni_Click, {&frmVarVariazioni}},
        {"mnuElencoGruppi", mnuElencoGruppi_Click, {&frmVarElencoGruppi}},
        {"mnuCancelMov", mnuCancelMov_Click, {}},
        {"mnuConfigurazione", mnuConfigurazione_Click, {&frmVarImpostazioni}},
        {"mnuVarieAutoUpdate", mnuVarieAutoUpdate_Click, {&frmZumboAutoUpdate}},
        // Help.
        {"mnuGuidaMultimediale", mnuGuidaMultimediale_Click, {}},
        {"mnuSommario", mnuSommario_Click, {}},
        {"mnuHelpVobraWeb", mnuHelpVobraWeb_Click, {}},
        {"mnuAbout", mnuAbout_Click, {}},
    };
    return t;
}

// Exact, case-sensitive search from the top; with a duplicate name the first row would win. An
// unknown name gives nullptr, which Disponibile and Esegui test before using the row.
const Comando* Trova(const QString& nome) {
    for (const Comando& c : Tabella())
        if (nome == QLatin1String(c.nome)) return &c;
    return nullptr;
}

// One empty slot is enough to make the command unavailable. With no slots the loop is skipped and
// the result is true: mnuEsci always passes, while mnuTrova passes only once frmModTrova is
// filled.
bool Pieno(const Comando& c) {
    for (const AperturaBase* a : c.aperture)
        if (!a->Disponibile()) return false;
    return true;
}

// Ties a toolbar button number to a command by name. The name must match a row of Tabella exactly:
// an unknown one counts as unavailable, and the button would then be given no action.
struct PulsanteComando {
    short indice;
    const char* comando;
};

// The toolbar buttons that run a menu command; button 20 (the month sent
// to the spreadsheet program) runs an export of its own.
constexpr PulsanteComando kBarra[] = {
    {0, "mnuFileApri"},
    {10, "mnuFileStampaMeseCorrente"},
    {15, "cmdPosNuovoMov"},
    {19, "mnuElimina"},
    {3, "mnuOperazioniGestGiroc"},
    {7, "mnuTrova"},
    {2, "mnuAnaElencoMovFiltrati"},
    {9, "mnuAnaTotaliMese"},
    {13, "mnuAnaRiepiloghi"},
    {18, "mnuAnaGrafici"},
    {14, "mnuStrConversioneValute"},
    {1, "mnuAgenda"},
    {17, "mnuSchLib"},
    {8, "mnuRubrica"},
    {6, "mnuCalc"},
};

// The command cmdRisorsa runs; it is kept apart from kBarra because that control is not addressed
// by a toolbar number.
const char* const kRisorsa = "mnuAnaDisp";
// Name of the dynamic property that carries the mark. Segna, ApplicaDisponibilita and
// NonDisponibile must all use the same text, or a mark that was set would not be found again.
const char* const kNonDisponibile = "ComandoNonDisponibile";

// Marks the object; enables it again only when it was disabled for being
// unavailable, so a state the window set meanwhile is kept.
void Segna(QObject* o, bool disponibile) {
    // The old mark has to be read before the next line overwrites it, as it is what tells a
    // disabling made here from one made by the window. If an item was already available and the
    // window disabled it, prima is false and neither branch below touches it; if it was marked
    // unavailable and its slot is now filled, prima is true and it is enabled.
    const bool prima = NonDisponibile(o);
    o->setProperty(kNonDisponibile, !disponibile);
    // The state is set through the property system because a plain QObject has no setEnabled; both
    // QAction and QWidget expose "enabled" as a property.
    if (!disponibile)
        o->setProperty("enabled", false);
    else if (prima)
        o->setProperty("enabled", true);
}

}  // namespace

QStringList Nomi() {
    QStringList n;
    for (const Comando& c : Tabella()) n << QString::fromLatin1(c.nome);
    return n;
}

bool Esiste(const QString& nome) { return Trova(nome) != nullptr; }

// Worked out again from the slots at each call, with no cached result to keep in step when a slot
// is filled.
bool Disponibile(const QString& nome) {
    const Comando* c = Trova(nome);
    return c && Pieno(*c);
}

// Availability is checked again at the moment of running, so a caller holding only a name, such as
// the toolbar lambdas below, needs no check of its own. An unknown or unavailable name is ignored
// without a message.
void Esegui(const QString& nome) {
    const Comando* c = Trova(nome);
    if (!c || !Pieno(*c)) return;
    c->azione();
}

// Looks the number up in kBarra, whose rows are in no numeric order: 7 gives "mnuTrova", while 20
// has no row and gives the empty string.
QString ComandoTB(short indice) {
    for (const PulsanteComando& p : kBarra)
        if (p.indice == indice) return QString::fromLatin1(p.comando);
    return QString();
}

// A null object gives false. So does one that was never marked, because a missing property reads
// as an invalid QVariant, whose toBool is false.
bool NonDisponibile(const QObject* o) { return o && o->property(kNonDisponibile).toBool(); }

// Does nothing until the main window is loaded, so slots may be filled before that. No change is
// queued for later: ApplicaDisponibilita reads the current state of all the slots whenever it
// runs.
void AggiornaDisponibilita() {
    if (frmMain::Caricata()) ApplicaDisponibilita(frmMain::Istanza());
}

// Goes over the menu actions first, then the toolbar, then cmdRisorsa. It can be repeated at will,
// since every step derives its result from the slots and from the marks left by the previous run.
void ApplicaDisponibilita(frmMain& f) {
    for (const Comando& c : Tabella()) {
        const bool pieno = Pieno(c);
        // The search goes through all descendants of the window, so several actions sharing a name
        // are all marked, and a command with no action of that name is simply passed over.
        for (QAction* a : f.findChildren<QAction*>(QString::fromLatin1(c.nome))) Segna(a, pieno);
    }
    for (const PulsanteComando& p : kBarra) {
        // The lambda below captures this string by value, because it runs on a later click, when
        // the loop variable is gone. It stores the name and goes back through Esegui, so the slots
        // are tested again at that time.
        const QString nome = QString::fromLatin1(p.comando);
        if (Disponibile(nome))
            f.ImpostaAzioneTB(p.indice, [nome] { Esegui(nome); });
        else
            f.ImpostaAzioneTB(p.indice, nullptr);
        // The button pointer may be null for a number the window does not have. Only the mark is
        // written on the button here; unlike Segna, this line leaves the enabled property alone.
        if (QToolButton* b = f.cmdTB(p.indice)) b->setProperty(kNonDisponibile, !Disponibile(nome));
    }
    // Same rule as for the toolbar: an action that runs the command by name while it is available,
    // otherwise a null action, and then the mark.
    const QString risorsa = QString::fromLatin1(kRisorsa);
    if (Disponibile(risorsa))
        f.ImpostaAzioneRisorsa([risorsa] { Esegui(risorsa); });
    else
        f.ImpostaAzioneRisorsa(nullptr);
    f.cmdRisorsa->setProperty(kNonDisponibile, !Disponibile(risorsa));
}

}  // namespace comandi
