#include "Models/StyleLearningRun.h"

void to_json(Json::json& j, const StyleLearningRun& run)
{
    j = Json::json {
        {"scope", run.scope},
        {"date", run.date},
        {"outcome", run.outcome},
        {"detail", run.detail},
    };
}

void from_json(const Json::json& j, StyleLearningRun& run)
{
    run.scope = j.at("scope").get<LearningScope>();
    run.date = Json::strictValue<QDateTime>(j.at("date"));
    run.outcome = j.at("outcome").get<StyleLearningOutcome>();
    run.detail = Json::strictValue<QString>(j.at("detail"));
}
