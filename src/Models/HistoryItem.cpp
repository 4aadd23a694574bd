#include "Models/HistoryItem.h"

#include "Utilities/Json.h"
#include "Utilities/JsonLenientField.h"

std::optional<InterfaceSurface> HistoryItem::surface() const
{
    return surfaceName ? fromRaw<InterfaceSurface>(*surfaceName) : std::nullopt;
}

bool operator==(const HistoryItem& left, const HistoryItem& right)
{
    return left.id == right.id && left.stages == right.stages && left.audioFileURL == right.audioFileURL;
}

size_t qHash(const HistoryItem& item, size_t seed)
{
    return qHash(item.id, seed);
}

void to_json(Json::json& j, const HistoryItem& item)
{
    j = Json::json {
        {"id", item.id},
        {"date", item.date},
        {"transcript", item.transcript},
        {"duration", item.duration},
    };
    if (item.audioFileURL) {
        j["audioFileURL"] = *item.audioFileURL;
    }
    if (item.modelUsed) {
        j["modelUsed"] = *item.modelUsed;
    }
    if (item.transcriptionTime) {
        j["transcriptionTime"] = *item.transcriptionTime;
    }
    if (item.stages) {
        j["stages"] = *item.stages;
    }
    if (item.applicationName) {
        j["applicationName"] = *item.applicationName;
    }
    if (item.bundleIdentifier) {
        j["bundleIdentifier"] = *item.bundleIdentifier;
    }
    if (item.surfaceName) {
        j["surfaceName"] = *item.surfaceName;
    }
}

void from_json(const Json::json& j, HistoryItem& item)
{
    item.id = Json::strictValue<QUuid>(j.at("id"));
    item.date = j.at("date").get<QDateTime>();
    item.transcript = Json::strictValue<QString>(j.at("transcript"));
    item.duration = Json::lenientField<double>(j, "duration").value_or(0);
    item.audioFileURL = Json::lenientField<QUrl>(j, "audioFileURL");
    item.modelUsed = Json::lenientField<QString>(j, "modelUsed");
    item.transcriptionTime = Json::lenientField<double>(j, "transcriptionTime");
    item.stages = Json::lenientField<HistoryStages>(j, "stages");
    item.applicationName = Json::lenientField<QString>(j, "applicationName");
    item.bundleIdentifier = Json::lenientField<QString>(j, "bundleIdentifier");
    item.surfaceName = Json::lenientField<QString>(j, "surfaceName");
}
