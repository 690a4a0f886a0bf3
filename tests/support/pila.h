#pragma once
// The window manager's stacking on the X server, for the tests that run
// there: the client windows bottom to top (_NET_CLIENT_LIST_STACKING, read
// with xprop), a window's process and its place on the screen; xdotool
// run and waited for, and a wait in real time for what the desktop does.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace zoqtest {

// What xprop prints for the arguments.
QString Xprop(const QStringList& argomenti);
// The client windows, bottom to top.
QList<WId> Pila();
// The windows of a process the window manager stacks, bottom to top.
QList<WId> FinestreDi(qint64 pid);
// The rectangle of a window on the screen, its frame left out (xwininfo).
QRect Rettangolo(WId w);
// Whether the window manager stacks a above b, given the time it takes
// for the requests it is sent (up to 5 s).
bool Sopra(WId a, WId b);

// What xdotool prints for the arguments, its messages left out (a window
// gone meanwhile is no failure).
QString Xdotool(const QStringList& argomenti);
// Asks again until the condition holds or a minute of real time has gone
// (each asking may start xdotool, which on a loaded machine takes its time).
bool EntroUnMinuto(const std::function<bool()>& condizione);

}  // namespace zoqtest
