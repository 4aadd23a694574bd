#pragma once

#include <QDateTime>
#include <QObject>
#include <optional>

// What a view reads of the microphone recorder: whether a recording runs, and since when. The
// recorder publishes each change of `isRecording` on the main thread; a test stands in its own.
class RecorderState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isRecording() const = 0;
    // The moment the running recording started; none while nothing records.
    virtual const std::optional<QDateTime>& recordingStartTime() const = 0;

signals:
    void isRecordingChanged();
};
