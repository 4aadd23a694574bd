#include "Models/AppliedCorrection.h"

void to_json(Json::json& j, const AppliedCorrection& correction)
{
    j = Json::json {
        {"itemID", correction.itemID},
        {"heard", correction.heard},
        {"written", correction.written},
    };
}

void from_json(const Json::json& j, AppliedCorrection& correction)
{
    correction.itemID = Json::strictValue<QUuid>(j.at("itemID"));
    correction.heard = Json::strictValue<QString>(j.at("heard"));
    correction.written = Json::strictValue<QString>(j.at("written"));
}
