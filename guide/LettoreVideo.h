#pragma once
// The player of the video lessons, behind a small interface: the commands
// Open, Play and Close on the file set, the source's size, the control bar
// and the picture, and the events Done (the running command finished) and
// PlayClick (the user pressed the bar's play button). The program's player
// is Qt Multimedia's; tests put a scripted one in its place.

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

class LettoreVideo {
public:
    virtual ~LettoreVideo() = default;

    // "Open", "Play" or "Close"; false, with the reason, when it failed.
    virtual bool ComandoMCI(const QString& comando, QString* motivo = nullptr) = 0;
    virtual void ImpostaFile(const QString& file) = 0;
    // The open video's size in pixels; invalid, with the reason, when unknown.
    virtual QSize DimensioneSorgente(QString* motivo = nullptr) = 0;
    // The picture ("video") and the control bar ("mmc"), children of the window.
    virtual QWidget* Video() = 0;
    virtual QWidget* Barra() = 0;

    std::function<void()> Done;
    std::function<void()> PlayClick;
};

using FabbricaLettore = std::function<std::unique_ptr<LettoreVideo>(QWidget* finestra)>;

// The player for a window: Qt Multimedia's, or the one tests set.
std::unique_ptr<LettoreVideo> NuovoLettoreVideo(QWidget* finestra);
// Replaces the player (tests); empty goes back to Qt Multimedia's.
void ImpostaFabbricaLettore(FabbricaLettore fabbrica);
