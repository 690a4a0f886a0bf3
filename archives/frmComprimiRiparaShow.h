#pragma once
// The progress window of repair and compaction: it comes up, modal, at the
// first share of work told (a refused access code shows no window), and goes
// with the object.

#include <QElapsedTimer>

#include "archives/FinestraAvanzamento.h"

class frmComprimiRiparaShow : public FinestraAvanzamento {
public:
    explicit frmComprimiRiparaShow(QWidget* parent = nullptr);
    ~frmComprimiRiparaShow() override;

    // The share of the whole work done, 0 to 1; keeps the window painted.
    void Avanza(double fatto);

private:
    QElapsedTimer dipinta_;
};
