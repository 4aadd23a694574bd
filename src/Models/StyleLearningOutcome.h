#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// How the latest style-learning run of a scope ended. Stored by its case name.
enum class StyleLearningOutcome {
    updated, // a new guide passed the check and was stored
    rejected, // a revised guide did not come closer; the current one stays
    unchanged, // the model wrote the same notes again
    failed, // no result: no model, no usable guide, too long a context, or a failed check
};

inline constexpr std::array<StyleLearningOutcome, 4> allStyleLearningOutcomes {
    StyleLearningOutcome::updated,
    StyleLearningOutcome::rejected,
    StyleLearningOutcome::unchanged,
    StyleLearningOutcome::failed,
};

QString toRaw(StyleLearningOutcome outcome);
template <>
std::optional<StyleLearningOutcome> fromRaw<StyleLearningOutcome>(const QString& raw);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, StyleLearningOutcome outcome);
void from_json(const Json::json& j, StyleLearningOutcome& outcome);
