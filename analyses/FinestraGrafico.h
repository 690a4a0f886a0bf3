#pragma once
// The base of the chart windows that draw an analysis grid: the chart grf,
// the panel panControlli with cmdStampa, then cmdEsci and cmdAiuto; white
// backdrop when the archive asks for it; resizable, its placement kept in its
// own section. Shown modal over the analysis window that opens it, it reads
// that window's grid (never changing it) and closing it unloads it.
//
// A click on a point shows its value label with the window's content; a
// click on a legend entry the label of that series' point 1, where the window
// allows it. At most one label shows: a new one, printing and a change of
// chart type hide the one shown before.

#include <QDialog>
#include <QPointer>
#include <QString>

#include "platform/chart/TipiGrafico.h"
#include "platform/grid/F1Book.h"

class QHBoxLayout;
class QPushButton;
class VtChart;

class FinestraGrafico : public QDialog {
public:
    VtChart* grf;
    QWidget* panControlli;
    QPushButton* cmdStampa;
    QPushButton* cmdEsci;
    QPushButton* cmdAiuto;

    // Keeps the source grid, draws it and shows the window modal over the
    // owner; when there is nothing to draw the window unloads unseen.
    void Mostra(F1Book* sorgente, QWidget* proprietario);

    void cmdStampa_Click();
    void grf_PointSelected(int serie, int punto);
    void grf_SeriesSelected(int serie);

protected:
    struct Descrizione {
        QString nome;  // object name and settings section
        QString titolo;
        int argomentoGuida = 0;
        short tipo = chart::GraficoBarre;  // chart type as designed
        qint32 contenutoPunto = 5;  // label components of a clicked point
        bool etichettaSerie = true;  // a legend click shows point 1's label
    };
    explicit FinestraGrafico(const Descrizione& d);

    // Draws the source grid; false when there is nothing to show.
    virtual bool Carica() = 0;

    F1Book* Sorgente() const { return sorgente_; }
    // Hides the label shown last.
    void NascondiEtichetta();
    // The chart type; the label shown goes.
    void CambiaTipo(short tipo);

    // The layout of panControlli: cmdStampa first, a window adds after it.
    QHBoxLayout* controlli;
    // Beside the chart, on its left (a list).
    QHBoxLayout* riga;

    void done(int r) override;

private:
    Descrizione descrizione_;
    QPointer<F1Book> sorgente_;
};
