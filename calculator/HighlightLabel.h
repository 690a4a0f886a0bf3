#pragma once
// THighlightLabel: a label whose text takes HighlightColor while the mouse is
// over it (the calculator's link labels).

#include <QColor>
#include <QLabel>

class THighlightLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor HighlightColor MEMBER HighlightColor)
public:
    explicit THighlightLabel(QWidget* parent = nullptr);

    QColor HighlightColor = QColor(0, 0, 255);

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void Colore_Testo(const QColor& colore);
    QColor colore_normale;
};
