#pragma once
// Answers the program's modal windows (the master-data editors, the address
// book and their dialogs) as they come up, in order, nested ones included (an
// editor's prompt while the editor's own action is still running): each
// expected window, by object name, gets its action once per showing. A modal
// window that comes up out of turn is closed and fails the test, so none can
// hang a run.
// The reorganisation's progress window, which runs by itself, is left alone.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

class QWidget;

namespace zoqtest {

class Modali : public QObject {
public:
    Modali();
    ~Modali() override;

    using Azione = std::function<void(QWidget*)>;
    void Quando(const QString& nome, Azione azione);
    int Rimaste() const { return int(coda_.size()); }
    QStringList Inattese;

protected:
    // A handled window that hides is done with: its next showing is new,
    // however soon it comes.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void controlla();
    QTimer timer_;
    std::deque<std::pair<QString, Azione>> coda_;
    QList<QPointer<QWidget>> gestite_;  // showings handled, still up
};

// The close box: a close event from the window system; when the window
// accepts it, it goes down as the window system would take it down. True
// when accepted.
bool ChiudiDallUtente(QWidget* finestra);

}  // namespace zoqtest
