#pragma once
// What the master-data editors share: filling a list from a master table,
// switching between browsing and editing, and the main window's Edit-menu
// entries (the delete of the selected row is startup/TABCancella.h).
//
// Editor layout: the controls that edit the current row lie directly in a
// panel whose object name begins with "panModifiche"; cmdConferma and
// cmdAnnulla confirm or cancel an edit, cmdEsci closes the window, cmdAiuto
// opens help. A control whose dynamic property "Tag" is "NODISABLE" keeps
// its enabled state in both modes.

#include <QString>
#include <functional>

#include "platform/jet/jet.h"
#include "startup/Liste.h"

class QCloseEvent;
class QPushButton;
class QShortcut;
class QWidget;

// Fills the box with the table's rows in Italian order of Desc, each with its
// key as item data, after an optional first entry with item data 0. The
// condition is program text (numeric IDs only). For "T_GRUPPI" each name
// carries its type: "+ ", "- " or "± ", and a drop-down list searches the
// names past it as keys are typed (RicercaDopoIlSegno).
void CaricaCTR(const QString& tabella, Lista lista, const QString& primaVoce,
               const QString& condizione);
// Escape over the whole window runs azione; while a drop-down list or menu
// is open over the window, Escape only closes it.
QShortcut* EscFinestra(QWidget* finestra, const std::function<void()>& azione);
// Escape on a window's cancel button: clicks it when enabled, and while
// that click runs the window is being left with Escape (LasciataConEsc).
// The Escape of an editor's mode (ImpostaModifica) goes through here.
void PremiConEsc(QWidget* finestra, QPushButton* annulla);
// True while the window is being left with Escape: a window left so hands
// back no choice (its IDSelezionato is 0), whatever its list shows.
bool LasciataConEsc(const QWidget* finestra);
// Browse (false) or edit (true) mode of an editor window.
void ImpostaModifica(QWidget* finestra, bool modifica);
// The Edit-menu entries of the window holding them (the main window); paste
// also needs the clipboard marker of copied transactions.
void AbilitaMenuModifica(QWidget* finestra, bool abilita);
// The close event of an editor window: a close asked by the user (the close
// box) goes ahead only when puoUscire agrees; a close by code always goes.
void ChiusuraEditor(QCloseEvent* e, const std::function<bool()>& puoUscire);
