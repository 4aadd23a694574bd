#include "Models/TraitEstimate.h"

void to_json(Json::json& j, const TraitEstimate& estimate)
{
    j = Json::json {
        {"present", estimate.present},
        {"absent", estimate.absent},
        {"updatedAt", estimate.updatedAt},
    };
}

void from_json(const Json::json& j, TraitEstimate& estimate)
{
    estimate.present = Json::strictValue<double>(j.at("present"));
    estimate.absent = Json::strictValue<double>(j.at("absent"));
    estimate.updatedAt = Json::strictValue<QDateTime>(j.at("updatedAt"));
}
