#pragma once
// Windows and commands of the subsystems above register/ that the main
// window reaches through a slot, so that register/ includes none of their
// headers. Each subsystem fills its own slots at start-up (RiempiAperture);
// while a slot is empty the window is not available and the controls that
// open it stay disabled. Tests fill slots with scripted windows.

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

class F1Book;
class QDialog;
class QWidget;

// Every slot, whatever its signature: filling or emptying one tells the
// main window's command table (register/Comandi.h), which enables or disables
// the menu items, toolbar buttons and links that need it.
class AperturaBase {
public:
    bool Disponibile() const { return piena_; }

protected:
    void Cambia(bool piena);

private:
    bool piena_ = false;
};

template <class Firma>
class Apertura;

template <class R, class... A>
class Apertura<R(A...)> : public AperturaBase {
public:
    void Imposta(std::function<R(A...)> f) {
        f_ = std::move(f);
        Cambia(bool(f_));
    }
    void Svuota() {
        f_ = nullptr;
        Cambia(false);
    }
    R operator()(A... argomenti) const { return f_(argomenti...); }

private:
    std::function<R(A...)> f_;
};

namespace aperture {

// The per-archive settings window, created on first use; its tab control
// is named "tab". The caller shows it modal.
extern Apertura<QDialog*()> frmVarImpostazioni;
// The day-by-day availability of the shown month, created on first use;
// the caller shows it modal.
extern Apertura<QDialog*()> frmAnaDispGiornaliera;
// The export of transactions: from, to (a null date for no period), kind,
// file name ("" no name), open the file afterwards. kEsportaFoglio is the
// kind of a sheet (exchange's esportazione::Excel, tied to it there).
extern Apertura<void(const QDate& dal, const QDate& al, short tipo, const QString& file, bool apri)>
    EsportaMovimenti;
constexpr short kEsportaFoglio = 0;

// The transfer editor: ModificaGiroconto with the transfer number, modal;
// it sets DatiArchivio().bMovModificati when it changed transactions.
extern Apertura<void(qint32 giroconto)> frmGirocontiEdit;

// The master-data editors behind the pick list's editor button: Carica with
// the row to show (0 none), modal; the result is the editor's IDSelezionato
// once it is closed. Its exit has refilled the pick list of its kind.
extern Apertura<qint32(qint32 id)> frmTabRisorse;
extern Apertura<qint32(qint32 id)> frmTabSoggetti;
extern Apertura<qint32(qint32 id)> frmTabDescrizioni;
extern Apertura<qint32(qint32 id)> frmTabDestinazioni;
// The payment modes of one account: Carica with the mode and the account.
extern Apertura<qint32(qint32 id, qint32 risorsaID)> frmTabModalita;
// Categories: Carica with the category; afterwards both IDSelezionato and
// IDSottogruppoSelezionato.
struct SceltaGruppo {
    qint32 IDSelezionato = 0;
    qint32 IDSottogruppoSelezionato = 0;
};
extern Apertura<SceltaGruppo(qint32 id)> frmTabGruppi;

// The windows of the main window's menu commands (register/Comandi.h). A
// window shown modal is given as the instance to show (created on first use):
// the command shows it with the main window as owner and, where it says so,
// deletes it afterwards. The others take the arguments of the window's own
// operation and show it themselves, as that operation does.

// File.
extern Apertura<void()> StampaMeseCorrente;  // the whole print command of the shown month
extern Apertura<void()> StampaGrigliaVuota;  // the whole blank-grid print command
extern Apertura<QDialog*()> frmEsportazioni;
extern Apertura<QDialog*()> frmImportQZ09;  // deleted after use
extern Apertura<QDialog*()> frmImportQZ06;  // deleted after use
extern Apertura<QDialog*()> frmImportQZ02;  // deleted after use
// The conversion of an earlier-product archive, modal, released after use:
// its ArchivioCreato, the path of the archive it created ("" none).
extern Apertura<QString()> frmImportaKTV;
// frmImportExcel.Carica (file choice and import, modal), then its unload.
extern Apertura<void()> frmImportExcel;

// Edit and operations.
extern Apertura<QDialog*()> frmSpostaMov;  // reads the register's selected row
extern Apertura<QWidget*()> frmModTrova;   // shown modeless
// frmGiroconti.ImpostaData with the date, CaricaGiroconti with the number,
// then modal; it sets DatiArchivio().bMovModificati when it changed
// transactions.
extern Apertura<void(const QDate& data, qint32 giroconto)> frmGiroconti;
// frmGirocontiEdit.NuovoGiroconto, modal, then its unload; the new transfer's
// number. Sets bMovModificati as frmGiroconti does.
extern Apertura<qint32()> NuovoGiroconto;
// frmOperAddebitoCartaCr.Carica, modal; sets bMovModificati.
extern Apertura<void()> frmOperAddebitoCartaCr;

// Tables: Carica with the row to show, modal; the editor's IDSelezionato.
extern Apertura<qint32(qint32 id)> frmTabValute;
extern Apertura<qint32(qint32 id)> frmTabRaggruppamenti;

// Analyses.
extern Apertura<QDialog*()> frmAnaDisp;
extern Apertura<QDialog*()> frmAnaSaldi;
extern Apertura<QDialog*()> frmAnaProiezione;
extern Apertura<QDialog*()> frmAnaElencoMov;
extern Apertura<QDialog*()> frmAnaRiepiloghi;
// The summaries chart, modal over the summaries window (given), reading its grid.
extern Apertura<void(F1Book* grd, QWidget* finestra)> frmAnaRiepiloghiGrafici;
extern Apertura<void()> frmAnaGrafici;  // Mostra: computes and shows the charts, modal
extern Apertura<QDialog*()> frmAnaMonitorStat;
extern Apertura<void(qint32 id)> frmTabGruppiBudget;  // Carica, modal
extern Apertura<QDialog*()> frmAnaBudgetProspetto;
// Carica with the first and last month and the year, modal.
extern Apertura<void(short meseDa, short meseA, short anno)> frmAnaBudgetScostamento;

// Tools.
extern Apertura<void(qint32 id)> frmStrScad;              // Carica, modal
extern Apertura<void(const QString& numero)> frmStrDial;  // Mostra, modal
extern Apertura<void(qint32 id)> frmStrRubrica;           // Carica, modal
// frmStrAgenda.CaricaData with the day, then shown modeless.
extern Apertura<void(const QDate& giorno)> frmStrAgenda;
extern Apertura<void(qint32 id)> frmStrSchedeLibere;  // Carica, modeless
extern Apertura<QDialog*()> frmStrConversioneValute;
extern Apertura<void(qint32 id)> frmStrCalcoloRendimenti;  // Carica, modeless
extern Apertura<void(const QDate& mese)> frmStrNote;       // Carica with the 1st, modeless
extern Apertura<QDialog*()> frmStrScadenzeMese;

// The desktop calculator: the absolute path of its program file, started
// with no arguments.
extern Apertura<QString()> Calcolatrice;

// Various.
extern Apertura<QDialog*()> frmVarVariazioni;
extern Apertura<QDialog*()> frmVarElencoGruppi;
// The guided-mode window, shown modeless; when it closes it shows frmMain
// again and reloads the shown month.
extern Apertura<void()> frmZumboMain;
// frmZumboAutoUpdate.Carica (the update check, modal); its
// FileAggiornamento afterwards ("" nothing to run).
extern Apertura<QString()> frmZumboAutoUpdate;
// frmGuidaVideo.Mostra with the show style (0 modeless); raises an error when
// the lessons cannot be reached.
extern Apertura<void(short stile)> frmGuidaVideo;

}  // namespace aperture

// Shows a window of a slot modal with the owner as its parent window.
void MostraModale(QDialog* finestra, QWidget* proprietario);
