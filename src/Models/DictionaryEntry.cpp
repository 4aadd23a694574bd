#include "Models/DictionaryEntry.h"

void to_json(nlohmann::json& json, const DictionaryEntry& entry)
{
    json = {
        {"id", entry.id},
        {"trigger", entry.trigger},
        {"replacement", entry.replacement},
        {"isEnabled", entry.isEnabled},
        {"matchWholeWord", entry.matchWholeWord},
    };
}

void from_json(const nlohmann::json& json, DictionaryEntry& entry)
{
    entry.id = json.at("id").get<QUuid>();
    entry.trigger = json.at("trigger").get<QString>();
    entry.replacement = json.at("replacement").get<QString>();
    entry.isEnabled = json.at("isEnabled").get<bool>();
    entry.matchWholeWord = json.at("matchWholeWord").get<bool>();
}
