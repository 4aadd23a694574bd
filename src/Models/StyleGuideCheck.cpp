#include "Models/StyleGuideCheck.h"

void to_json(Json::json& j, const StyleGuideCheck& check)
{
    j = Json::json {
        {"samples", check.samples},
        {"before", check.before},
        {"after", check.after},
    };
}

void from_json(const Json::json& j, StyleGuideCheck& check)
{
    check.samples = Json::strictValue<qint64>(j.at("samples"));
    check.before = Json::strictValue<double>(j.at("before"));
    check.after = Json::strictValue<double>(j.at("after"));
}
