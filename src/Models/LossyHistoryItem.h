#pragma once

#include "Models/HistoryItem.h"
#include "Utilities/Json.h"

#include <optional>

// One element of the stored history read without failing: an element that cannot be read leaves
// the wrapper empty, so its neighbours are kept.
struct LossyHistoryItem {
    std::optional<HistoryItem> item;
};

// Never throws.
void from_json(const Json::json& j, LossyHistoryItem& element);
