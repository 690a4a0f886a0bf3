#pragma once
// Context help: F1 (on release) or a help button opens the page of the
// active window's topic, its dynamic property "HelpContextID" (0, the
// contents, when it has none).

class QWidget;

// The page of the window (by default the active one).
void AiutoContestuale(QWidget* finestra = nullptr);
// Makes F1, released anywhere in the window, call AiutoContestuale.
void AttivaAiutoF1(QWidget* finestra);
