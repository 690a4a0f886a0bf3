#pragma once
// Key preview: a window sees each key pressed in it before the control that
// has the focus. The handler answers true for a key it took; the others go on
// to the control as usual.

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

class Anteprima_Tasti : public QObject {
public:
    Anteprima_Tasti(QWidget* finestra, std::function<bool(QKeyEvent*)> gestore);
    ~Anteprima_Tasti() override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* finestra;
    std::function<bool(QKeyEvent*)> gestore;
};
