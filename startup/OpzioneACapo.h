#pragma once
// An option button whose caption wraps onto more lines within the width its
// layout gives it, instead of running past the window's edge. Clicks
// anywhere on it choose it; its text is the whole caption.

#include <QRadioButton>

class OpzioneACapo : public QRadioButton {
public:
    OpzioneACapo(const QString& testo, QWidget* padre);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int larghezza) const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& punto) const override { return rect().contains(punto); }

private:
    int rientro() const;  // the indicator and the gap after it
    QString testoSpezzabile() const;
};
