#pragma once
// The main window: the register of the open archive.

#include <QDate>
#include <QMainWindow>

class F1Book;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;

class frmMain : public QMainWindow {
public:
    // The window, loaded (hidden) on first use.
    static frmMain& Istanza();
    static bool Caricata();
    // Destroys the window without its unload steps: the program is ending.
    static void Distruggi();

    F1Book* grd;

    // The balance panel under the grid; AggiornaTotali writes it.
    QWidget* panDisp;
    QPushButton* cmdDisp;  // the day-by-day availability: not reachable yet
    QLabel* lblDtaSaldoIni;
    QLabel* lblSaldoIni;
    QLabel* lblDtaSaldoFin;
    QLabel* lblSaldoFin;
    QLabel* lblDataOggi;
    QLabel* lblSaldo;

    // The stop bubble over the grid (MostraStop) and the timer that hides it.
    QFrame* picStop;
    QLabel* lblStop;
    QTimer* Tempo;
    void Tempo_Timer();

    // The caption with the open archive's name.
    void Aggiorna();
    // Makes that date's month and year the shown period (a year outside
    // 1980-2030 becomes 1980).
    void MostraData(const QDate& data);
    // Shows the home page (0) or the register (1).
    void ModalitaMain(short modo);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmMain();
    void CreaPannelloSaldi(QWidget* contenitore);
    void CreaStop();
    void Form_Load();
    void Form_Unload();
};
