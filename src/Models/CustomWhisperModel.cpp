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
    const auto& size = json.at("expectedSizeBytes");
    if (!size.is_number_integer()) {
        throw Json::json::type_error::create(302, "\"expectedSizeBytes\" is not an integer", &size);
    }
    model = {
        .id = json.at("id").get<QUuid>(),
        .name = json.at("name").get<QString>(),
        .repository = json.at("repository").get<QString>(),
        .variant = json.at("variant").get<QString>(),
        .expectedSizeBytes = size.get<qint64>(),
    };
}
