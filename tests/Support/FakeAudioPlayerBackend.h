#pragma once

#include "Services/AudioPlayerBackend.h"

#include <QString>
#include <optional>

// A player whose clock and outcomes the test sets.
class FakeAudioPlayerBackend : public AudioPlayerBackend {
public:
    QString loaded;
    bool playing = false;
    double position = 0;
    double length = 0;
    // Reported while loading, as a player that finds the file unplayable at once would.
    std::optional<QString> failureOnLoad;

    void load(const QString& path) override
    {
        loaded = path;
        position = 0;
        playing = false;
        if (failureOnLoad) {
            emit failed(*failureOnLoad);
        }
    }
    void unload() override { loaded.clear(); }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void stop() override
    {
        playing = false;
        position = 0;
    }
    double currentTime() const override { return position; }
    double duration() const override { return length; }

    void reachEnd()
    {
        playing = false;
        position = length;
        emit finished();
    }
};
