#pragma once

#include <QObject>
#include <QString>

// The sound system's player behind AudioPlayerService: one recording at a time. Loading is
// asynchronous: the duration and a failure may arrive after `load` returns (or during it).
// Main thread only.
class AudioPlayerBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Replaces what was loaded; the position starts at 0.
    virtual void load(const QString& path) = 0;
    virtual void unload() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Stops and rewinds to the start.
    virtual void stop() = 0;
    // Seconds.
    virtual double currentTime() const = 0;
    virtual double duration() const = 0;

signals:
    void durationChanged(double seconds);
    // Playback reached the end of the recording.
    void finished();
    // The loaded file cannot be played; the text says why.
    void failed(const QString& error);
};
