#include "Services/Knowledge/KnowledgeOrigin.h"

void to_json(Json::json& j, const KnowledgeOrigin& origin)
{
    j = Json::json {{"reason", origin.reason}, {"context", origin.context}, {"date", origin.date}};
}

void from_json(const Json::json& j, KnowledgeOrigin& origin)
{
    origin.reason = Json::strictValue<KnowledgeChangeReason>(j.at("reason"));
    origin.context = Json::strictValue<QString>(j.at("context"));
    origin.date = Json::strictValue<QDateTime>(j.at("date"));
}
