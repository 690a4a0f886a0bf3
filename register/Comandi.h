#pragma once
// The main window's command table: one entry per menu command, named after
// its menu item ("mnuTrova", "cmdPosNuovoMov"), with the handler it runs and
// the window slots (register/Aperture.h) it needs. The menu item, the toolbar
// button, the home-page link and cmdRisorsa that run a command all run its
// entry and share its enabled state.
//
// A command is available when every slot it needs is filled. While it is not,
// its menu item and toolbar button are disabled and carry the dynamic
// property "ComandoNonDisponibile" = true, which every code that enables
// controls in bulk (AbilitaMenuModifica, HPComandiAbilitati) respects: an
// unavailable command is never enabled. Filling a slot (aperture::X.Imposta)
// re-applies the table at once, enabling every item that runs it.
//
// Adding a window of a later subsystem: fill its slot in RiempiAperture
// (register/RiempiAperture.h); the handler is already written here.

#include <QString>
#include <QStringList>

class QObject;
class frmMain;

namespace comandi {

// The names of every command, in menu order.
QStringList Nomi();
bool Esiste(const QString& nome);
// Every slot of the command is filled (false for an unknown name).
bool Disponibile(const QString& nome);
// Runs the command's handler when it is available; nothing otherwise. The
// handlers report their own errors.
void Esegui(const QString& nome);

// The command a toolbar button runs ("" for a button that runs none).
QString ComandoTB(short indice);

// Re-applies every command's availability to the main window when it is
// loaded: menu items, toolbar buttons, cmdRisorsa.
void AggiornaDisponibilita();
void ApplicaDisponibilita(frmMain& f);

// An object that must stay disabled: a menu item or control of an
// unavailable command.
bool NonDisponibile(const QObject* o);

}  // namespace comandi
