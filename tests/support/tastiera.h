#pragma once
// Italian text typed into a widget as the Italian keyboard sends it: ASCII
// characters with their keys (QTest::keyClicks), accented letters and other
// characters with the key code of their capital (è as Key_Egrave, as X11
// gives them) and their text. On the X server, keys typed through xdotool.

#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class QProcess;
class QWidget;

namespace zoqtest {

void Digita(QWidget* w, const QString& testo);

// On the X server of scripts/con-x: the text typed as a keyboard types it,
// `ritardo` ms a key, into whichever window has the keyboard then, followed
// at once by the keys named (xdotool's names: "Return", "Tab"). It returns
// at once: the keys go out while the test's event loop runs (Finito: all
// sent). The process is the application's child.
QProcess* DigitaSulDesktop(const QString& testo, int ritardo, const QStringList& tasti = {});
bool Finito(QProcess* p);
// On the X server: the mouse moved to the middle of w and its left button
// pressed and released there, as the user clicks; returns once it is done.
void CliccaSulDesktop(QWidget* w);
// The box emptied and given the keyboard, then the text typed into it
// through the X server, 60 ms a key, until the box holds it (or what the
// box's key filter makes of it: atteso).
void SostituisciSulDesktop(QLineEdit* casella, const QString& testo,
                           const QString& atteso = QString());
// A value refused on the desktop: conferma runs the window's check with the
// program's real message box (Copione::FinestraVera queued by the caller),
// which gets Enter through the X server as soon as it holds the keyboard;
// then its text must be messaggio, the box's window must be active again
// with the keyboard in the box, its whole text selected, and corretto typed
// through the X server must replace the text.
void CorreggiSulDesktop(QLineEdit* casella, const std::function<void()>& conferma,
                        const QString& messaggio, const QString& corretto);

}  // namespace zoqtest
