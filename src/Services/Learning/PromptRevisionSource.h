#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// How a kept version of a rewriting instruction or learned style came about. Stored by its case
// name; every list of revisions shows it by its display name.
enum class PromptRevisionSource {
    saved, // the first version of its target
    edited, // a saved configuration changed the text
    restored, // an earlier version was made current again
    learned, // the learning store recorded a changed learned style
};

inline constexpr std::array<PromptRevisionSource, 4> allPromptRevisionSources {
    PromptRevisionSource::saved,
    PromptRevisionSource::edited,
    PromptRevisionSource::restored,
    PromptRevisionSource::learned,
};

QString toRaw(PromptRevisionSource source);
template <>
std::optional<PromptRevisionSource> fromRaw<PromptRevisionSource>(const QString& raw);

QString displayName(PromptRevisionSource source);

// A single string, the raw value; an unknown raw value fails the enclosing revision.
void to_json(Json::json& j, PromptRevisionSource source);
void from_json(const Json::json& j, PromptRevisionSource& source);
