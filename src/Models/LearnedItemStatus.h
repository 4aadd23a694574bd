#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// Where a learned item stands in its life. Stored by its case name.
enum class LearnedItemStatus {
    // Learned but not yet trusted: never applied, only noted where it would have matched so that
    // later edits can confirm or contradict it.
    trial,
    active,
    // No longer used; kept to show why and so that the same edit is not learned again.
    retired,
};

inline constexpr std::array<LearnedItemStatus, 3> allLearnedItemStatuses {
    LearnedItemStatus::trial,
    LearnedItemStatus::active,
    LearnedItemStatus::retired,
};

QString toRaw(LearnedItemStatus status);
template <>
std::optional<LearnedItemStatus> fromRaw<LearnedItemStatus>(const QString& raw);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, LearnedItemStatus status);
void from_json(const Json::json& j, LearnedItemStatus& status);
