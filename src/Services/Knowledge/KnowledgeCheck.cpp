#include "Services/Knowledge/KnowledgeCheck.h"

void to_json(Json::json& j, const KnowledgeCheck& check)
{
    j = Json::json {
        {"date", check.date},       {"samples", check.samples}, {"with", check.with},
        {"without", check.without}, {"better", check.better},   {"worse", check.worse},
    };
}

void from_json(const Json::json& j, KnowledgeCheck& check)
{
    check.date = Json::strictValue<QDateTime>(j.at("date"));
    check.samples = Json::strictValue<qint64>(j.at("samples"));
    check.with = Json::strictValue<double>(j.at("with"));
    check.without = Json::strictValue<double>(j.at("without"));
    check.better = Json::strictValue<qint64>(j.at("better"));
    check.worse = Json::strictValue<qint64>(j.at("worse"));
}
