#include "Models/StyleGuide.h"

void to_json(Json::json& j, const StyleGuide& guide)
{
    j = Json::json {
        {"scope", guide.scope},
        {"notes", guide.notes},
        {"updatedAt", guide.updatedAt},
    };
    if (guide.check) {
        j["check"] = *guide.check;
    }
}

void from_json(const Json::json& j, StyleGuide& guide)
{
    guide.scope = j.at("scope").get<LearningScope>();
    guide.notes = Json::strictValue<QStringList>(j.at("notes"));
    guide.updatedAt = Json::strictValue<QDateTime>(j.at("updatedAt"));
    guide.check = Json::optionalField<StyleGuideCheck>(j, "check");
}
