#include "Services/Learning/PromptRevision.h"

void to_json(Json::json& j, const PromptRevision& revision)
{
    j = Json::json {
        {"id", revision.id},     {"target", revision.target}, {"date", revision.date},
        {"text", revision.text}, {"source", revision.source},
    };
    if (revision.applicationName) {
        j["applicationName"] = *revision.applicationName;
    }
    if (revision.profile) {
        j["profile"] = *revision.profile;
    }
    if (revision.guide) {
        j["guide"] = *revision.guide;
    }
}

void from_json(const Json::json& j, PromptRevision& revision)
{
    revision.id = j.at("id").get<QUuid>();
    revision.target = j.at("target").get<PromptRevisionTarget>();
    revision.date = Json::strictValue<QDateTime>(j.at("date"));
    revision.text = Json::strictValue<QString>(j.at("text"));
    revision.source = j.at("source").get<PromptRevisionSource>();
    revision.applicationName = Json::optionalField<QString>(j, "applicationName");
    revision.profile = Json::optionalField<StyleProfile>(j, "profile");
    revision.guide = Json::optionalField<std::vector<QString>>(j, "guide");
}
