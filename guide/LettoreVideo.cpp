/*
 * Plays a lesson with QMediaPlayer behind the LettoreVideo interface and decides which player a
 * window gets. ComandoMCI turns command words into player calls; Open waits for the file given to
 * ImpostaFile to load, so that DimensioneSorgente can be asked before Play. The bar's buttons act
 * on the player directly, and its return to the stopped state reaches the window through Done.
 */
#include "guide/LettoreVideo.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>
#include <QVideoWidget>

namespace {

// The function-local static is built on first use, so it exists whenever the factory is first set
// or asked for.
FabbricaLettore& fabbrica() {
    static FabbricaLettore f;
    return f;
}

// QMediaPlayer drawing into a QVideoWidget, with the bar Inizio, Avvio,
// Pausa, Stop.
class LettoreQt : public LettoreVideo {
public:
    // Player, picture and bar are children of the window, which deletes them; this object keeps
    // plain pointers.
    explicit LettoreQt(QWidget* finestra)
        : player_(new QMediaPlayer(finestra)), video_(new QVideoWidget(finestra)),
          barra_(new QWidget(finestra)) {
        video_->setObjectName(QStringLiteral("video"));
        barra_->setObjectName(QStringLiteral("mmc"));
        barra_->setToolTip(QStringLiteral("Controllo video: Inizio, Avvio, Pausa, Stop"));
        player_->setVideoOutput(video_);
        auto* l = new QHBoxLayout(barra_);
        l->setContentsMargins(0, 0, 0, 0);
        const auto tasto = [&](const char* nome, const QString& testo) {
            auto* b = new QPushButton(testo, barra_);
            b->setObjectName(QString::fromLatin1(nome));
            l->addWidget(b);
            return b;
        };
        QObject::connect(tasto("cmdInizio", QStringLiteral("Inizio")), &QPushButton::clicked,
                         player_, [this] { player_->setPosition(0); });
        QObject::connect(tasto("cmdAvvio", QStringLiteral("Avvio")), &QPushButton::clicked,
                         player_, [this] {
                             // PlayClick comes only from this button; the Play command of
                             // ComandoMCI does not raise it.
                             player_->play();
                             if (PlayClick) PlayClick();
                         });
        QObject::connect(tasto("cmdPausa", QStringLiteral("Pausa")), &QPushButton::clicked,
                         player_, [this] { player_->pause(); });
        QObject::connect(tasto("cmdStop", QStringLiteral("Stop")), &QPushButton::clicked,
                         player_, [this] { player_->stop(); });
        l->addStretch();
        // Done follows a passage to the stopped state, be it the end of the file, the Stop button
        // or Close during play. A pause does not raise it.
        QObject::connect(player_, &QMediaPlayer::playbackStateChanged, player_,
                         [this](QMediaPlayer::PlaybackState s) {
                             if (s == QMediaPlayer::StoppedState && Done) Done();
                         });
    }

    bool ComandoMCI(const QString& comando, QString* motivo) override {
        // Close also succeeds with nothing open, so a caller can send it before the first Open to
        // learn whether a player is available.
        if (comando == QLatin1String("Close")) {
            // No multimedia back end: the device cannot be used at all.
            if (!player_->isAvailable()) {
                if (motivo) *motivo = QStringLiteral("riproduttore non disponibile");
                return false;
            }
            player_->stop();
            player_->setSource(QUrl());
            return true;
        }
        if (comando == QLatin1String("Play")) {
            player_->play();
            return player_->error() == QMediaPlayer::NoError || fallito(motivo);
        }
        if (comando == QLatin1String("Open")) {
            player_->setSource(QUrl::fromLocalFile(file_));
            // Wait, bounded, until the media is loaded or refused.
            QEventLoop attesa;
            QTimer limite;
            limite.setSingleShot(true);
            QObject::connect(&limite, &QTimer::timeout, &attesa, &QEventLoop::quit);
            QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, &attesa,
                             [&](QMediaPlayer::MediaStatus s) {
                                 if (s != QMediaPlayer::LoadingMedia) attesa.quit();
                             });
            QObject::connect(player_, &QMediaPlayer::errorOccurred, &attesa, &QEventLoop::quit);
            // Tested after the signals are connected: if loading is already over, its signal has
            // passed and the loop is skipped. Otherwise the wait lasts at most 10 seconds, and the
            // result then rests on error().
            if (player_->mediaStatus() == QMediaPlayer::LoadingMedia) {
                limite.start(10000);
                attesa.exec();
            }
            return player_->error() == QMediaPlayer::NoError || fallito(motivo);
        }
        if (motivo) *motivo = QStringLiteral("comando sconosciuto");
        return false;
    }

    void ImpostaFile(const QString& file) override { file_ = file; }

    QSize DimensioneSorgente(QString* motivo) override {
        QSize s = player_->metaData().value(QMediaMetaData::Resolution).toSize();
        // The video sink is the second source when the metadata has no resolution. QSize counts 0
        // x 0 as valid, hence the isEmpty test below.
        if (!s.isValid() && player_->videoSink()) s = player_->videoSink()->videoSize();
        if (!s.isValid() || s.isEmpty()) {
            if (motivo)
                *motivo = player_->errorString().isEmpty()
                              ? QStringLiteral("dimensioni del filmato non disponibili")
                              : player_->errorString();
            return QSize();
        }
        return s;
    }

    QWidget* Video() override { return video_; }
    QWidget* Barra() override { return barra_; }

private:
    // Returns false in both cases, so a command can end with "no error || fallito(motivo)" and
    // fill in the reason only on failure.
    bool fallito(QString* motivo) {
        if (motivo) *motivo = player_->errorString();
        return false;
    }

    QMediaPlayer* player_;
    QVideoWidget* video_;
    QWidget* barra_;
    QString file_;
};

}  // namespace

std::unique_ptr<LettoreVideo> NuovoLettoreVideo(QWidget* finestra) {
    if (fabbrica()) return fabbrica()(finestra);
    return std::make_unique<LettoreQt>(finestra);
}

// Affects the players made from now on; a window keeps the one it has.
void ImpostaFabbricaLettore(FabbricaLettore f) { fabbrica() = std::move(f); }
