/*
 * Holds the one instance of each slot through which the main window reaches other subsystems'
 * windows, and shows a slot's dialog modally. Filling or emptying a slot goes through
 * AperturaBase::Cambia, which has the commands' availability worked out again.
 */
#include "register/Aperture.h"

#include <QDialog>

#include "register/Comandi.h"

// Imposta and Svuota change the stored function before they call this, so the refresh meets the
// slot in its new state.
void AperturaBase::Cambia(bool piena) {
    // Replacing one function with another keeps the slot full, so nothing is refreshed.
    if (piena == piena_) return;
    piena_ = piena;
    comandi::AggiornaDisponibilita();
}

namespace aperture {

// Each slot starts empty, and calling an empty one throws std::bad_function_call: Disponibile()
// must be true first.
Apertura<QDialog*()> frmVarImpostazioni;
Apertura<QDialog*()> frmAnaDispGiornaliera;
Apertura<void(const QDate&, const QDate&, short, const QString&, bool)> EsportaMovimenti;
Apertura<void(qint32)> frmGirocontiEdit;
Apertura<qint32(qint32)> frmTabRisorse;
Apertura<qint32(qint32)> frmTabSoggetti;
Apertura<qint32(qint32)> frmTabDescrizioni;
Apertura<qint32(qint32)> frmTabDestinazioni;
Apertura<qint32(qint32, qint32)> frmTabModalita;
Apertura<SceltaGruppo(qint32)> frmTabGruppi;

Apertura<void()> StampaMeseCorrente;
Apertura<void()> StampaGrigliaVuota;
Apertura<QDialog*()> frmEsportazioni;
Apertura<QDialog*()> frmImportQZ09;
Apertura<QDialog*()> frmImportQZ06;
Apertura<QDialog*()> frmImportQZ02;
Apertura<QString()> frmImportaKTV;
Apertura<void()> frmImportExcel;
Apertura<QDialog*()> frmSpostaMov;
Apertura<QWidget*()> frmModTrova;
Apertura<void(const QDate&, qint32)> frmGiroconti;
Apertura<qint32()> NuovoGiroconto;
Apertura<void()> frmOperAddebitoCartaCr;
Apertura<qint32(qint32)> frmTabValute;
Apertura<qint32(qint32)> frmTabRaggruppamenti;
Apertura<QDialog*()> frmAnaDisp;
Apertura<QDialog*()> frmAnaSaldi;
Apertura<QDialog*()> frmAnaProiezione;
Apertura<QDialog*()> frmAnaElencoMov;
Apertura<QDialog*()> frmAnaRiepiloghi;
Apertura<void(F1Book*, QWidget*)> frmAnaRiepiloghiGrafici;
Apertura<void()> frmAnaGrafici;
Apertura<QDialog*()> frmAnaMonitorStat;
Apertura<void(qint32)> frmTabGruppiBudget;
Apertura<QDialog*()> frmAnaBudgetProspetto;
Apertura<void(short, short, short)> frmAnaBudgetScostamento;
Apertura<void(qint32)> frmStrScad;
Apertura<void(const QString&)> frmStrDial;
Apertura<void(qint32)> frmStrRubrica;
Apertura<void(const QDate&)> frmStrAgenda;
Apertura<void(qint32)> frmStrSchedeLibere;
Apertura<QDialog*()> frmStrConversioneValute;
Apertura<void(qint32)> frmStrCalcoloRendimenti;
Apertura<void(const QDate&)> frmStrNote;
Apertura<QDialog*()> frmStrScadenzeMese;
Apertura<QString()> Calcolatrice;
Apertura<QDialog*()> frmVarVariazioni;
Apertura<QDialog*()> frmVarElencoGruppi;
Apertura<void()> frmZumboMain;
Apertura<QString()> frmZumboAutoUpdate;
Apertura<void(short)> frmGuidaVideo;

}  // namespace aperture

// Returns once the dialog is closed and drops its result. The dialog is not deleted here, but a
// non-null proprietario becomes its parent and deletes it when destroyed itself.
void MostraModale(QDialog* finestra, QWidget* proprietario) {
    if (!finestra) return;
    // The flags are passed again because setParent with the parent alone clears the window flags,
    // which would embed the dialog in its owner.
    if (finestra->parentWidget() != proprietario)
        finestra->setParent(proprietario, finestra->windowFlags() | Qt::Dialog);
    finestra->exec();
}
