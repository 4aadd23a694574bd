#include "Models/StyleProfile.h"

#include "Utilities/JsonStringMap.h"

StyleProfile::StyleProfile(LearningScope scope, const QDateTime& now)
    : scope(std::move(scope))
    , updatedAt(now)
{
}

std::optional<TraitEstimate> StyleProfile::estimate(StyleTrait trait) const
{
    const auto found = traits.find(toRaw(trait));
    if (found == traits.end()) {
        return std::nullopt;
    }
    return found->second;
}

void to_json(Json::json& j, const StyleProfile& profile)
{
    j = Json::json {
        {"scope", profile.scope},
        {"traits", Json::stringMap(profile.traits)},
        {"refinementKept", profile.refinementKept},
        {"refinementUndone", profile.refinementUndone},
        {"updatedAt", profile.updatedAt},
    };
}

void from_json(const Json::json& j, StyleProfile& profile)
{
    profile.scope = j.at("scope").get<LearningScope>();
    profile.traits = Json::stringMapValue<TraitEstimate>(j.at("traits"));
    profile.refinementKept = Json::strictValue<double>(j.at("refinementKept"));
    profile.refinementUndone = Json::strictValue<double>(j.at("refinementUndone"));
    profile.updatedAt = Json::strictValue<QDateTime>(j.at("updatedAt"));
}
