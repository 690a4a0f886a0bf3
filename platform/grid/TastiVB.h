#pragma once
// Key codes as the program's key handlers know them (the virtual-key numbers:
// 13 Enter, 27 Escape, 37-40 arrows, 112 F1 ...) and the Shift argument
// (1 Shift, 2 Ctrl, 4 Alt).

class QKeyEvent;

namespace grid {
// The code of a key that types a character with no code of its own (an
// accented letter, €, a bracket).
constexpr int TastoCarattere = 223;
// The codes the handlers test by name.
constexpr int TastoTab = 9;
constexpr int TastoInvio = 13;
constexpr int TastoEsc = 27;
constexpr int TastoDestra = 39;
constexpr int TastoIns = 45;
constexpr int TastoCanc = 46;
constexpr int TastoF1 = 112;
constexpr int TastoF2 = 113;
constexpr int TastoF4 = 115;
constexpr int TastoF8 = 119;
// The key's code, 0 for a key the program does not know (a dead key).
int CodiceTasto(const QKeyEvent* e);
int StatoMaiuscole(const QKeyEvent* e);
// The character of a key for KeyPress (8 Backspace, 13 Enter, 27 Escape,
// printable characters), 0 when the key gives none.
int CarattereTasto(const QKeyEvent* e);
}  // namespace grid
