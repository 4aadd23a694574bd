#pragma once

#include "Services/RecorderState.h"

#include <QDateTime>
#include <optional>

// Stands in for the microphone recorder: the test starts and stops recordings at moments of its
// choosing.
class FakeRecorderState : public RecorderState {
public:
    bool isRecording() const override { return startTime_.has_value(); }
    const std::optional<QDateTime>& recordingStartTime() const override { return startTime_; }

    void start(const QDateTime& at)
    {
        startTime_ = at;
        emit isRecordingChanged();
    }
    void stop()
    {
        startTime_.reset();
        emit isRecordingChanged();
    }

private:
    std::optional<QDateTime> startTime_;
};
