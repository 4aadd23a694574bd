#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// The four habits a style profile keeps evidence for. Stored by its case name; the declaration
// order is the order of every walk over all habits.
enum class StyleTrait {
    finalPeriod,
    initialCapital,
    paragraphBreaks,
    bulletLists,
};

inline constexpr std::array<StyleTrait, 4> allStyleTraits {
    StyleTrait::finalPeriod,
    StyleTrait::initialCapital,
    StyleTrait::paragraphBreaks,
    StyleTrait::bulletLists,
};

QString toRaw(StyleTrait trait);
template <>
std::optional<StyleTrait> fromRaw<StyleTrait>(const QString& raw);

// "Full stop at the end", and so on.
QString displayName(StyleTrait trait);
// The line telling the user they changed the habit to shown (`present`) or not shown, such as
// "You added a full stop at the end.".
QString lesson(StyleTrait trait, bool present);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, StyleTrait trait);
void from_json(const Json::json& j, StyleTrait& trait);
