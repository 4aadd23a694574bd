#pragma once

#include "App/DictationRecorderControl.h"
#include "Controllers/MiniRecorderWindowController.h"

// Hands the dictation key's requests to the recorder window controller.
class RecorderWindowControl : public DictationRecorderControl {
public:
    explicit RecorderWindowControl(MiniRecorderWindowController& controller)
        : controller_(controller)
    {
    }

    bool startRecording() override { return controller_.startRecording(); }
    void stopRecording() override { controller_.stopRecording(); }
    void cancelRecording() override { controller_.cancelRecording(); }
    void showLanguageChangeFeedback() override { controller_.showLanguageChangeFeedback(); }

private:
    MiniRecorderWindowController& controller_;
};
