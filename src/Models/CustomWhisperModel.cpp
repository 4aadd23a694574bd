#include "Models/CustomWhisperModel.h"

void to_json(Json::json& json, const CustomWhisperModel& model)
{
    json = {
        {"id", model.id},
        {"name", model.name},
        {"repository", model.repository},
        {"variant", model.variant},
        {"expectedSizeBytes", model.expectedSizeBytes},
    };
}

void from_json(const Json::json& json, CustomWhisperModel& model)
{
    model = {
        .id = json.at("id").get<QUuid>(),
        .name = json.at("name").get<QString>(),
        .repository = json.at("repository").get<QString>(),
        .variant = json.at("variant").get<QString>(),
        .expectedSizeBytes = Json::strictValue<qint64>(json.at("expectedSizeBytes")),
    };
}
