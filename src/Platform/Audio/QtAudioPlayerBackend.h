#pragma once

#include "Services/AudioPlayerBackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>

// Plays recordings on the default output of the desktop's sound server through Qt Multimedia.
class QtAudioPlayerBackend : public AudioPlayerBackend {
    Q_OBJECT

public:
    explicit QtAudioPlayerBackend(QObject* parent = nullptr);

    void load(const QString& path) override;
    void unload() override;
    void play() override;
    void pause() override;
    void stop() override;
    double currentTime() const override;
    double duration() const override;

private:
    QAudioOutput output_;
    QMediaPlayer player_;
};
