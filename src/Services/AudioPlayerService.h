#pragma once

#include "Services/AudioPlayerBackend.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

// Plays one saved recording at a time for the history screen, with a position that follows the
// playback. Main thread only.
//
//     player.loadAudio(path);   // stops what played; a file that fails to load resets the player
//     player.play();            // from the current position
//     player.pause();           // keeps the position; stop() rewinds, reset() unloads
class AudioPlayerService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QString currentAudioURL READ currentAudioPath NOTIFY currentAudioURLChanged)

public:
    static constexpr std::chrono::milliseconds positionInterval {100};

    explicit AudioPlayerService(std::unique_ptr<AudioPlayerBackend> backend, QObject* parent = nullptr);
    ~AudioPlayerService() override;

    static AudioPlayerService& shared();

    void loadAudio(const QString& path);
    void play();
    void pause();
    void stop();
    void reset();

    bool isPlaying() const { return isPlaying_; }
    double currentTime() const { return currentTime_; }
    double duration() const { return duration_; }
    const std::optional<QString>& currentAudioURL() const { return currentAudioURL_; }
    QString currentAudioPath() const { return currentAudioURL_.value_or(QString()); }

signals:
    void isPlayingChanged();
    void currentTimeChanged();
    void durationChanged();
    void currentAudioURLChanged();

private:
    void audioPlayerDidFinishPlaying();
    void handleLoadFailure(const QString& error);
    void setIsPlaying(bool isPlaying);
    void setCurrentTime(double seconds);
    void setDuration(double seconds);
    void setCurrentAudioURL(const std::optional<QString>& path);

    std::unique_ptr<AudioPlayerBackend> backend_;
    bool isLoaded_ = false;
    bool isPlaying_ = false;
    double currentTime_ = 0;
    double duration_ = 0;
    std::optional<QString> currentAudioURL_;
    QTimer positionTimer_;
};
