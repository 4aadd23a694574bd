#pragma once

#include "Models/WhisperLanguage.h"

#include <QString>
#include <optional>
#include <vector>

// The languages the Whisper speech models know, each with its English name, ordered by name.
// The codes are Whisper's own: lower case, and "jw" for Javanese. Only these are offered where
// the user picks a transcription language.
namespace WhisperLanguages {

const std::vector<WhisperLanguage>& all();
// The table's name of a code (exact match); none for a code outside the table.
std::optional<QString> name(const QString& code);

}
