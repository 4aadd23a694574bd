#include "Models/HistoryStages.h"

#include "Utilities/JsonLenientField.h"

void to_json(Json::json& j, const HistoryStages& stages)
{
    j = Json::json {
        {"heard", stages.heard},
        {"transcript", stages.transcript},
        {"learnedChanges", stages.learnedChanges},
    };
    if (stages.refined) {
        j["refined"] = *stages.refined;
    }
    if (stages.lessons) {
        j["lessons"] = *stages.lessons;
    }
    if (stages.finished) {
        j["finished"] = *stages.finished;
    }
    if (stages.following) {
        j["following"] = *stages.following;
    }
}

void from_json(const Json::json& j, HistoryStages& stages)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the stages are not an object", &j);
    }
    stages.heard = Json::lenientField<QString>(j, "heard").value_or(QString());
    stages.transcript = Json::lenientField<QString>(j, "transcript").value_or(QString());
    stages.refined = Json::lenientField<QString>(j, "refined");
    stages.learnedChanges = Json::lenientField<QStringList>(j, "learnedChanges").value_or(QStringList());
    stages.lessons = Json::lenientField<QStringList>(j, "lessons");
    stages.finished = Json::lenientField<QString>(j, "finished");
    stages.following = Json::lenientField<QString>(j, "following");
}
