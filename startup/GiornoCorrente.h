#pragma once
// Today as the windows show it, and its change. The day is the one clock's
// (win::Interfaccia::Adesso). Whatever shows today (the home page's alerts,
// the status bar, the agenda's "Oggi", a date box left at today) follows
// Cambiato, which tells a new day once, with the day before it.
//
// The clock is read again at its next midnight, by a timer armed at every
// reading, and never more than a minute apart: a machine's timers stand
// still while it sleeps, so a day that came during a sleep is told within a
// minute of waking. It is read as well whenever a window takes the focus,
// the program comes back to the front, and by every Controlla.

#include <QDate>
#include <QObject>
#include <QTimer>

class GiornoCorrente : public QObject {
    Q_OBJECT
public:
    static GiornoCorrente& Istanza();

    // Reads the clock and returns its day. A day other than the one read
    // last is told first (Cambiato), at once, or while a write transaction
    // is open once it has ended.
    QDate Controlla();

signals:
    void Cambiato(const QDate& prima, const QDate& oggi);

private:
    GiornoCorrente();
    void Arma(const QDateTime& adesso);
    void ControllaPoi();

    QDate giorno_;
    QTimer timer_;
    bool inCoda_ = false;
};
