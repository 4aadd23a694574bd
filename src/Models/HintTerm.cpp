#include "Models/HintTerm.h"

void to_json(Json::json& j, const HintTerm& term)
{
    j = Json::json {
        {"itemID", term.itemID},
        {"text", term.text},
    };
}

void from_json(const Json::json& j, HintTerm& term)
{
    term.itemID = Json::strictValue<QUuid>(j.at("itemID"));
    term.text = Json::strictValue<QString>(j.at("text"));
}
