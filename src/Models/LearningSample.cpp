#include "Models/LearningSample.h"

void to_json(Json::json& j, const LearningSample& sample)
{
    j = Json::json {
        {"id", sample.id},
        {"date", sample.date},
        {"scope", sample.scope},
        {"transcript", sample.transcript},
        {"finished", sample.finished},
    };
    Json::setIfPresent(j, "historyID", sample.historyID);
    Json::setIfPresent(j, "bundleIdentifier", sample.bundleIdentifier);
    Json::setIfPresent(j, "refined", sample.refined);
    Json::setIfPresent(j, "refinementFingerprint", sample.refinementFingerprint);
    Json::setIfPresent(j, "context", sample.context);
    Json::setIfPresent(j, "learnedAt", sample.learnedAt);
}

void from_json(const Json::json& j, LearningSample& sample)
{
    sample.id = Json::strictValue<QUuid>(j.at("id"));
    sample.historyID = Json::optionalField<QUuid>(j, "historyID");
    sample.date = Json::strictValue<QDateTime>(j.at("date"));
    sample.scope = j.at("scope").get<LearningScope>();
    sample.bundleIdentifier = Json::optionalField<QString>(j, "bundleIdentifier");
    sample.transcript = Json::strictValue<QString>(j.at("transcript"));
    sample.refined = Json::optionalField<QString>(j, "refined");
    sample.finished = Json::strictValue<QString>(j.at("finished"));
    sample.refinementFingerprint = Json::optionalField<QString>(j, "refinementFingerprint");
    sample.context = Json::optionalField<SampleContext>(j, "context");
    sample.learnedAt = Json::optionalField<QDateTime>(j, "learnedAt");
}
