#pragma once

#include "Services/AudioPlayerBackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <memory>

// Plays recordings on the default output of the desktop's sound server through Qt Multimedia.
// The media player is made on the first load: it brings up the media framework's pipeline,
// which a page that only lists recordings should not pay for.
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
    QMediaPlayer& player();

    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};
