#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

namespace KnowledgeConsolidation {

// What kind of disagreement a note shows, which decides what review may do with it. The raw value
// is the word the review request carries.
enum class Pattern {
    changedOverTime, // several places disagree and nothing elsewhere has backed the note since
    oneContext, // one place disagrees while the note is still backed elsewhere
    unclear,
    noise, // one old disagreement, never repeated
    similar, // no disagreement; looked at only as a possible duplicate
};

inline constexpr std::array<Pattern, 5> allPatterns {Pattern::changedOverTime, Pattern::oneContext, Pattern::unclear,
                                                     Pattern::noise, Pattern::similar};

// "changed over time", "one place", "unclear", "noise", "similar".
QString toRaw(Pattern pattern);

}

// Exactly one of the five raw values; nothing for any other text.
template <>
std::optional<KnowledgeConsolidation::Pattern> fromRaw<KnowledgeConsolidation::Pattern>(const QString& raw);
