#pragma once

#include <QString>

// One language a Whisper speech model can transcribe, as the language pickers list it.
struct WhisperLanguage {
    QString code;
    QString name;
};
