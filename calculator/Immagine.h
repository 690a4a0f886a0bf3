#pragma once
// TImmagine: a picture that answers the mouse (the calculator's icons).

#include <QLabel>

class TImmagine : public QLabel {
    Q_OBJECT
public:
    explicit TImmagine(QWidget* parent = nullptr);

signals:
    void Premuto();  // a mouse button went down on it
    void Clic();
    void Doppio_Clic();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};
