#include "Models/LossyHistoryItem.h"

void from_json(const Json::json& j, LossyHistoryItem& element)
{
    try {
        element.item = j.get<HistoryItem>();
    } catch (const Json::json::exception&) {
        element.item.reset();
    }
}
