#include "Platform/Audio/QtAudioPlayerBackend.h"

#include <QUrl>

namespace {

double seconds(qint64 milliseconds)
{
    return static_cast<double>(milliseconds) / 1000.0;
}

}

QtAudioPlayerBackend::QtAudioPlayerBackend(QObject* parent)
    : AudioPlayerBackend(parent)
{
}

QMediaPlayer& QtAudioPlayerBackend::player()
{
    if (player_) {
        return *player_;
    }
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    connect(player_.get(), &QMediaPlayer::durationChanged, this,
            [this](qint64 milliseconds) { emit durationChanged(seconds(milliseconds)); });
    connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) {
            emit finished();
        }
    });
    connect(player_.get(), &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error != QMediaPlayer::NoError) {
            emit failed(text);
        }
    });
    return *player_;
}

void QtAudioPlayerBackend::load(const QString& path)
{
    player().setSource(QUrl::fromLocalFile(path));
}

// Before the first load there is nothing to play, stop or measure.
void QtAudioPlayerBackend::unload()
{
    if (player_) {
        player_->setSource(QUrl());
    }
}

void QtAudioPlayerBackend::play()
{
    if (player_) {
        player_->play();
    }
}

void QtAudioPlayerBackend::pause()
{
    if (player_) {
        player_->pause();
    }
}

void QtAudioPlayerBackend::stop()
{
    if (player_) {
        player_->stop();
        player_->setPosition(0);
    }
}

double QtAudioPlayerBackend::currentTime() const
{
    return player_ ? seconds(player_->position()) : 0;
}

double QtAudioPlayerBackend::duration() const
{
    return player_ ? seconds(player_->duration()) : 0;
}
