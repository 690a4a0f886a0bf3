#pragma once
// A box whose value was refused, made ready to be corrected.

class QWidget;

namespace win {

// The box gets the keyboard back with its whole text selected, so that what
// is typed next replaces the refused value. The refusal's message box may
// still hold the activation: a window manager ignores a focus change asked
// meanwhile, so the box's window asks for the activation back and the focus
// follows once it has it. A disabled box is left alone.
void RiprendiCasella(QWidget* casella);

}  // namespace win
