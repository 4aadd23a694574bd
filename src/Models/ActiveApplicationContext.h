#pragma once

#include "Models/ActiveApplicationTarget.h"

#include <QString>
#include <optional>

class DefaultsStore;

// Remembers the app each dictation was aimed at; only the latest one is kept.
namespace ActiveApplicationContext {

inline constexpr const char* storageKey = "lastDictationApplication";

// Stores the app as the last target when it has both an identity and a name (neither empty;
// blanks count as a name). Anything less, or Tarvik itself (the setup guide's try-it box), leaves
// the earlier target in place: the lists that offer the last target are of other apps.
void record(const std::optional<QString>& bundleIdentifier, const std::optional<QString>& applicationName,
            DefaultsStore& defaults);

// Nothing before the first dictation, when the stored value cannot be read, or when it is
// Tarvik itself, as an earlier version stored it.
std::optional<ActiveApplicationTarget> lastDictationTarget(const DefaultsStore& defaults);

}
