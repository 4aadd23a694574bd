#include "Models/MeasuredLevel.h"

#include "Utilities/JsonLenientField.h"
#include "Utilities/JsonStringMap.h"

MeasuredLevel::MeasuredLevel(StyleContext context, std::optional<QString> name, const QDateTime& lastSeen)
    : context(std::move(context))
    , name(std::move(name))
    , lastSeen(lastSeen)
{
}

void to_json(Json::json& j, const MeasuredLevel& level)
{
    j = Json::json {
        {"context", level.context},
        {"names", level.names},
        {"traits", Json::stringMap(level.traits)},
        {"trials", Json::stringMap(level.trials)},
        {"latest", Json::stringMap(level.latest)},
        {"messages", level.messages},
        {"lastSeen", level.lastSeen},
    };
    if (level.name) {
        j["name"] = *level.name;
    }
}

void from_json(const Json::json& j, MeasuredLevel& level)
{
    level.context = j.at("context").get<StyleContext>();
    level.name = Json::optionalField<QString>(j, "name");
    level.names = Json::lenientMember<QStringList>(j, "names", Json::strictValue<QStringList>);
    level.traits = Json::lenientMember<std::map<QString, TraitCounts>>(j, "traits", Json::stringMapValue<TraitCounts>);
    level.trials = Json::lenientMember<std::map<QString, LevelTrial>>(j, "trials", Json::stringMapValue<LevelTrial>);
    level.latest = Json::lenientMember<std::map<QString, QStringList>>(j, "latest", Json::stringMapValue<QStringList>);
    level.messages = Json::lenientMember<qint64>(j, "messages", Json::strictValue<qint64>);
    level.lastSeen = Json::strictValue<QDateTime>(j.at("lastSeen"));
}
