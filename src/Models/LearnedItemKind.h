#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// What a learned item does: replace misheard text, or prefer a spelling. Stored by its case name.
enum class LearnedItemKind {
    correction, // replace `heard` by `written` in new transcripts of the same language
    term, // a spelling to prefer, offered to the recogniser as a hint and to rewriting
};

inline constexpr std::array<LearnedItemKind, 2> allLearnedItemKinds {
    LearnedItemKind::correction,
    LearnedItemKind::term,
};

QString toRaw(LearnedItemKind kind);
template <>
std::optional<LearnedItemKind> fromRaw<LearnedItemKind>(const QString& raw);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, LearnedItemKind kind);
void from_json(const Json::json& j, LearnedItemKind& kind);
