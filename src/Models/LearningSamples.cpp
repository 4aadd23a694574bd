#include "Models/LearningSamples.h"

void to_json(Json::json& j, const LearningSamples& document)
{
    j = Json::json {
        {"version", document.version},
        {"samples", document.samples},
    };
}

void from_json(const Json::json& j, LearningSamples& document)
{
    document.version = Json::strictValue<qint64>(j.at("version"));
    document.samples = j.at("samples").get<std::vector<LearningSample>>();
}
