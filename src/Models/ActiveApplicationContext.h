#pragma once

#include "Models/ActiveApplicationTarget.h"

#include <QString>
#include <optional>

class DefaultsStore;

// Remembers the app each dictation was aimed at; only the latest one is kept.
namespace ActiveApplicationContext {

inline constexpr const char* storageKey = "lastDictationApplication";

// Stores the app as the last target when it has both an identity and a name (neither empty;
// blanks count as a name). Anything less leaves the earlier target in place.
void record(const std::optional<QString>& bundleIdentifier, const std::optional<QString>& applicationName,
            DefaultsStore& defaults);

// Nothing before the first dictation, or when the stored value cannot be read.
std::optional<ActiveApplicationTarget> lastDictationTarget(const DefaultsStore& defaults);

}
