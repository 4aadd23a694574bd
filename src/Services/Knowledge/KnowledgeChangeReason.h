#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// Why a note's wording changed. Stored by its raw value, the case name.
enum class KnowledgeChangeReason {
    learned, // written or rewritten by a learning run
    revised, // reworded by knowledge review after later messages disagreed
    split, // a general note split so that one person or place has a note of its own
    narrowed, // limited to one person or place
    merged,
    reverted, // the earlier wording restored after a failed trial
};

inline constexpr std::array<KnowledgeChangeReason, 6> allKnowledgeChangeReasons {
    KnowledgeChangeReason::learned,  KnowledgeChangeReason::revised, KnowledgeChangeReason::split,
    KnowledgeChangeReason::narrowed, KnowledgeChangeReason::merged,  KnowledgeChangeReason::reverted,
};

QString toRaw(KnowledgeChangeReason reason);
template <>
std::optional<KnowledgeChangeReason> fromRaw<KnowledgeChangeReason>(const QString& raw);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, KnowledgeChangeReason reason);
void from_json(const Json::json& j, KnowledgeChangeReason& reason);
