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
    player_.setAudioOutput(&output_);
    connect(&player_, &QMediaPlayer::durationChanged, this,
            [this](qint64 milliseconds) { emit durationChanged(seconds(milliseconds)); });
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) {
            emit finished();
        }
    });
    connect(&player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        if (error != QMediaPlayer::NoError) {
            emit failed(text);
        }
    });
}

void QtAudioPlayerBackend::load(const QString& path)
{
    player_.setSource(QUrl::fromLocalFile(path));
}

void QtAudioPlayerBackend::unload()
{
    player_.setSource(QUrl());
}

void QtAudioPlayerBackend::play()
{
    player_.play();
}

void QtAudioPlayerBackend::pause()
{
    player_.pause();
}

void QtAudioPlayerBackend::stop()
{
    player_.stop();
    player_.setPosition(0);
}

double QtAudioPlayerBackend::currentTime() const
{
    return seconds(player_.position());
}

double QtAudioPlayerBackend::duration() const
{
    return seconds(player_.duration());
}
