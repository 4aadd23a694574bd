#include "Models/LearningSample.h"

namespace {

template <typename T>
void setIfPresent(Json::json& j, const char* key, const std::optional<T>& value)
{
    if (value) {
        j[key] = *value;
    }
}

}

void to_json(Json::json& j, const LearningSample& sample)
{
    j = Json::json {
        {"id", sample.id},
        {"date", sample.date},
        {"scope", sample.scope},
        {"transcript", sample.transcript},
        {"finished", sample.finished},
    };
    setIfPresent(j, "historyID", sample.historyID);
    setIfPresent(j, "bundleIdentifier", sample.bundleIdentifier);
    setIfPresent(j, "refined", sample.refined);
    setIfPresent(j, "refinementFingerprint", sample.refinementFingerprint);
    setIfPresent(j, "context", sample.context);
    setIfPresent(j, "learnedAt", sample.learnedAt);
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
