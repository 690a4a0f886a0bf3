#pragma once
// Acts on the program's pop-up windows, modal or not, as they come up: each
// expected window, by object name, gets its action in order, once per
// showing. A watched window that comes up with no action queued for it is
// left with Escape and fails the test, so no pop-up can hang a run.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QWidget;

namespace zoqtest {

class Comparse : public QObject {
public:
    // The pick list, the calendar and the calculator, and any other name
    // given an action.
    Comparse();
    ~Comparse() override;

    using Azione = std::function<void(QWidget*)>;
    void Quando(const QString& nome, Azione azione);

    int Rimaste() const { return int(coda_.size()); }
    // The windows that came up, in order.
    QStringList Viste;
    QStringList Inattese;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void agisci(QPointer<QWidget> w);
    std::deque<std::pair<QString, Azione>> coda_;
    QStringList osservate_;
};

}  // namespace zoqtest
