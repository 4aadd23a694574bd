#pragma once

#include <QString>

// Names of catalogue models the transcription tests select.
inline const QString tiny = QStringLiteral("openai_whisper-tiny");
inline const QString small = QStringLiteral("openai_whisper-small.en");
