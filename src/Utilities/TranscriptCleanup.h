#pragma once

#include "Utilities/AppEnvironment.h"

#include <QString>

class DefaultsStore;

// The one clean-up of a speech engine's raw text, so every transcript the app shows or stores
// follows the same rule: engine placeholders, timestamp tokens and bracketed noise descriptions
// go, white space is collapsed, filler words go when auto-edit is on, and the ends are trimmed.
namespace TranscriptCleanup {

inline constexpr const char* autoEditSettingKey = "enableAutoEdit";

QString normalizedTranscription(const QString& rawText, const DefaultsStore& defaults = AppEnvironment::defaults());

}
