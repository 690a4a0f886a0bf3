#include "calculator/AnteprimaTasti.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

Anteprima_Tasti::Anteprima_Tasti(QWidget* finestra, std::function<bool(QKeyEvent*)> gestore)
    : QObject(finestra), finestra(finestra), gestore(std::move(gestore)) {
    qApp->installEventFilter(this);
}

Anteprima_Tasti::~Anteprima_Tasti() { qApp->removeEventFilter(this); }

bool Anteprima_Tasti::eventFilter(QObject* oggetto, QEvent* evento) {
    // A key the handler left goes on to the control and, unused, to its
    // parents: each of them is asked again, and answers the same.
    if (evento->type() != QEvent::KeyPress || !oggetto->isWidgetType()) return false;
    if (static_cast<QWidget*>(oggetto)->window() != finestra) return false;
    return gestore(static_cast<QKeyEvent*>(evento));
}
