#pragma once

// What the dictation key asks of the recorder window controller. The controller refuses a start
// while a dictation is in progress, and the pill ignores a stop while it is not recording, so the
// key may ask freely.
class DictationRecorderControl {
public:
    virtual ~DictationRecorderControl() = default;

    // Whether a new dictation began: false when one was already in progress.
    virtual bool startRecording() = 0;
    virtual void stopRecording() = 0;
    virtual void cancelRecording() = 0;
    // The transcription language was just switched; show which one it is now.
    virtual void showLanguageChangeFeedback() = 0;
};
