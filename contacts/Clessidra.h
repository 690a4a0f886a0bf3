#pragma once
// The hourglass for as long as the object lives (a message box ends it
// earlier: it puts the pointer back itself).

#include <QApplication>

struct Clessidra {
    Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;
};
