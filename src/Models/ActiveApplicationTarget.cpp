#include "Models/ActiveApplicationTarget.h"

void to_json(Json::json& j, const ActiveApplicationTarget& target)
{
    j = Json::json {
        {"bundleIdentifier", target.bundleIdentifier},
        {"applicationName", target.applicationName},
    };
}

void from_json(const Json::json& j, ActiveApplicationTarget& target)
{
    target.bundleIdentifier = Json::strictValue<QString>(j.at("bundleIdentifier"));
    target.applicationName = Json::strictValue<QString>(j.at("applicationName"));
}
