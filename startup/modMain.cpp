// The start-up sequence of zoq5.
#include "startup/modMain.h"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <limits>

#include "archives/FileAbbandonati.h"
#include "archives/ManArcConfig.h"
#include "platform/help/cHtmlHelp.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/PrevInstance.h"
#include "startup/AnniRegistro.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/FinestraPrincipale.h"
#include "startup/bApriDB.h"
#include "startup/basRegistry.h"
#include "startup/frmAbout.h"
#include "startup/modGenerale.h"
#include "startup/modIni.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"

namespace {

const QString kChiaveVobra = QStringLiteral("Software\\Vobra");
const QString kChiaveProgramma = QStringLiteral("Software\\Vobra\\Fintello5");
const QString kChiaveMacchina = QStringLiteral("Software\\Vobra\\Fintello 5");

QString FileImpostazioni() {
    return PercorsoConBarra(win::CartellaProgramma()) + QStringLiteral("zoq.ini");
}

void Attendi() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// The program ends here: its windows go without their unload steps.
bool Fine() {
    frmAbout::Scarica();
    if (FinestraPrincipale().Distruggi) FinestraPrincipale().Distruggi();
    return false;
}

bool AltraIstanzaAccettata() {
    if (!win::PrevInstance()) return true;
    const QString testo =
        QStringLiteral(
            "Attenzione: una istanza del programma Vobra Fintello è già in esecuzione!") +
        QStringLiteral(
            " Si consiglia di usare cautela quando, contemporaneamente, si lanciano più "
            "esecuzioni dello stesso programma.") +
        QStringLiteral(
            " I problemi potrebbero verificarsi se più esecuzioni accedono "
            "contemporaneamente allo stesso archivio.") +
        QStringLiteral(
            " Se non appare alcun Vobra Fintello già in esecuzione, controlla meglio: "
            "probabilmente si trova ridotto nel desktop o dietro ad altre "
            "finestre.") +
        QStringLiteral(" Vuoi procedere lo stesso?");
    return DomandaSemplice(testo);
}

bool DataDiSistemaValida() {
    const QDate oggi = win::Interfaccia::Corrente().Oggi();
    if (DataNegliAnni(oggi)) return true;
    Avviso(QStringLiteral("La data di oggi impostata nel computer è: ") +
           oggi.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(". Poichè KTV funziona solo se la data è compresa tra ") +
           TestoAnniRegistro() +
           QStringLiteral(" è necessario cambiare la data di sistema prima di continuare!"));
    return false;
}

}  // namespace

QString RigaDiComando(const QStringList& argomenti) {
    // The shell has already taken its quotes away: a quote or a blank still
    // in an argument is part of the file's name.
    QStringList parti;
    for (const QString& a : argomenti.mid(1))
        if (!a.trimmed().isEmpty()) parti << a;
    return parti.join(QLatin1Char(' '));
}

void LeggiImpostazioniAvvio() {
    TDatiArchivio& d = DatiArchivio();
    IniFile(FileImpostazioni());
    IniSezione(QStringLiteral("Application"));
    // The count stops at its largest number rather than turn negative.
    const qint32 finora = IniLeggiLong(QStringLiteral("NrAvvii"), 0);
    const qint32 avvii = finora < std::numeric_limits<qint32>::max() ? finora + 1 : finora;
    IniScrivi(QStringLiteral("NrAvvii"), QString::number(avvii));
    d.bWinRepos = IniLeggiBool(QStringLiteral("WINREPOS"), false);
    const QVariant cd =
        RegLeggiValore(HKEY_LOCAL_MACHINE, kChiaveMacchina, QStringLiteral("MultimediaCDROM"));
    d.bMultimediaCDROM = cd.isValid() && cd.toString() == QLatin1String("1");
}

bool modMain::main(const QStringList& argomenti) {
    try {
        std::srand(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
        // Any error report takes the splash window down first.
        ImpostaPrimaDelRapporto([] { frmAbout::Scarica(); });
        // A wait for another user's write shows the hourglass until the
        // program is back waiting for the user.
        jet::SegnaleAttesa([] {
            win::InizioAttesa();
            QTimer::singleShot(0, [] { win::FineAttesa(); });
        });

        GuidaHtml().HelpFilePath = PercorsoCompleto(QStringLiteral("help/index.html"));

        if (!RegEsisteChiave(HKEY_CURRENT_USER, kChiaveVobra))
            RegCreaChiave(HKEY_CURRENT_USER, kChiaveVobra);
        if (!RegEsisteChiave(HKEY_CURRENT_USER, kChiaveProgramma))
            RegCreaChiave(HKEY_CURRENT_USER, kChiaveProgramma);

        QString percorso = RigaDiComando(argomenti);

        if (!AltraIstanzaAccettata()) return Fine();
        if (!DataDiSistemaValida()) return Fine();

        LeggiSeparatoreDecimale();
        // Before the archive manager: its first-run notice reads the start count.
        LeggiImpostazioniAvvio();
        InizializzaManArc(FileImpostazioni(), QStringLiteral("ManArc"));
        // What writers killed before left in the program's folders, a change
        // of access code that did not complete told.
        PulisciAllAvvio(percorso);

        // A backup copy is restored through the archive manager, never opened.
        TManArcConfig& cfg = ManArcConfig();
        if (!percorso.isEmpty() &&
            DividiPercorso(percorso, 3).toUpper() == cfg.db_BackupExt.toUpper()) {
            MostraMessaggio(QStringLiteral("Si sta cercando di aprire una copia di sicurezza in "
                                           "modo non corretto: usare la 'Gestione Archivi' per "
                                           "recuperare le copie di sicurezza!"),
                            {.titolo = QStringLiteral("Vobra Fintello"), .aiuto = 55});
            cfg.db_OpenAuto = 0;
            percorso.clear();
        }

        // Before the archive opening loads the main window: its commands
        // are enabled by the windows the program has.
        FinestraPrincipale().RiempiAperture();

        frmAbout& splash = frmAbout::Istanza();
        splash.show();
        splash.repaint();
        Attendi();

        const bool aperto = percorso.isEmpty() ? bApriDB(ModoApertura::Automatica, QString())
                                               : bApriDB(ModoApertura::Percorso, percorso);
        if (!aperto) return Fine();

        FinestraPrincipale().Mostra();
        Attendi();
        frmAbout::Scarica();
        Attendi();
        return true;
    } catch (...) {
        frmAbout::Scarica();
        GestioneErrore(QStringLiteral("modMain!main"));
        return Fine();
    }
}
