#pragma once
// The calculator started in the test process as zoqcalc starts it, with the
// compiled-in settings text (some keys given other values) and a store of
// user settings the test prepares.

#include <QDialog>
#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>

#include "calculator/Avvio.h"
#include "calculator/FCalcolatrice.h"

namespace calctest {

// The compiled-in lines with the given keys set to other values; a null
// value removes the key's line.
QStringList Righe_Config(const QMap<QString, QString>& valori = {});

// The user's settings store: emptied, or given values (names below the
// calculator's key "...\ZoqCalc\Impostazioni"), and read back from the file.
void Azzera_Impostazioni(const QMap<QString, QString>& valori = {});
QString Impostazione_Salvata(const QString& nome);

// A start that went through; the start logo is already gone.
std::unique_ptr<TAvvio> Avvia(const QMap<QString, QString>& config = {});
// The start logo's timer run to its end.
void Via_Logo(TfrmCalcolatrice& finestra);

// Runs azione on the next modal dialog once it is shown and active, then closes it
// when it is still open. The caller opens the dialog after this.
void Quando_Aperta(std::function<void(QDialog*)> azione);

// The control of the window by its name (a warning when there is none).
template <class T = QWidget>
T* Controllo(QWidget* finestra, const char* nome) {
    T* w = finestra->findChild<T*>(QLatin1String(nome));
    if (!w) qWarning("control not found: %s", nome);
    return w;
}

// Keys for the window that has them: blank-separated words; Invio, Esc,
// Canc, Bksp, Fine, PagSu, PagGiu, F1..F11 and Ctrl+<key> name keys; any
// other word is typed character by character.
void Premi(QWidget* finestra, const QString& tasti);

}  // namespace calctest
