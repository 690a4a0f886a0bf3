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

signals:
    void Clic();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void Colore_Testo(const QColor& colore);
    QColor colore_normale;
};

// A link label of the calculator: the hand cursor, red under the mouse.
THighlightLabel* Nuovo_Collegamento(QWidget* padre, const char* nome, const QFont& carattere,
                                    const QColor& colore, Qt::Alignment allineamento);
