#pragma once

#include "App/DictationRecorderControl.h"

#include <QStringList>

// Records every request in order; starting and stopping move the fake microphone the way the
// real recorder would. A start is refused while an earlier dictation is still recorded or
// transcribed.
class FakeDictationRecorder : public DictationRecorderControl {
public:
    bool startRecording() override
    {
        requests << QStringLiteral("start");
        if (isRecording || isTranscribing) {
            return false;
        }
        isRecording = true;
        return true;
    }
    void stopRecording() override
    {
        requests << QStringLiteral("stop");
        isRecording = false;
    }
    void cancelRecording() override
    {
        requests << QStringLiteral("cancel");
        isRecording = false;
    }
    void showLanguageChangeFeedback() override { requests << QStringLiteral("feedback"); }

    QStringList requests;
    bool isRecording = false;
    bool isTranscribing = false;
};
