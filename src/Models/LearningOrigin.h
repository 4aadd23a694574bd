#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// Where the support for a learned item came from. Stored by its case name.
enum class LearningOrigin {
    yourEdit, // the user's own edit of the pasted text
    refinement, // a change the rewrite made and the user kept
};

inline constexpr std::array<LearningOrigin, 2> allLearningOrigins {
    LearningOrigin::yourEdit,
    LearningOrigin::refinement,
};

QString toRaw(LearningOrigin origin);
template <>
std::optional<LearningOrigin> fromRaw<LearningOrigin>(const QString& raw);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, LearningOrigin origin);
void from_json(const Json::json& j, LearningOrigin& origin);
