#pragma once
// Answers the archive manager (frmManarc) as it comes up while this object
// lives: each showing takes the next answer queued, in order. An answer
// opens an archive (its folder becomes the listed one, its entry is chosen
// and "Apri" clicked) or leaves with "Esci". A showing with no answer queued
// leaves and fails the test, so the manager can never hang a run.

#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

class frmManarc;

namespace zoqtest {

class GestioneArchivi : public QObject {
public:
    GestioneArchivi();
    ~GestioneArchivi() override;

    // The next showing opens this archive; "" leaves with "Esci".
    void Apri(const QString& percorso);
    void Esci() { Apri(QString()); }
    // The next showing runs the action, which must close the window.
    void Quando(std::function<void(frmManarc&)> azione);
    // Chooses the archive in the shown manager and clicks "Apri".
    static void Scegli(frmManarc& f, const QString& percorso);

    int Viste = 0;
    int Rimaste() const { return int(coda_.size()); }
    // True while a GestioneArchivi lives (other watchers leave the manager to it).
    static bool Attiva();

private:
    void controlla();
    QTimer timer_;
    std::deque<std::function<void(frmManarc&)>> coda_;
};

}  // namespace zoqtest
