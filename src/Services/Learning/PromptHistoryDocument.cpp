#include "Services/Learning/PromptHistoryDocument.h"

void to_json(Json::json& j, const PromptHistoryDocument& document)
{
    j = Json::json {
        {"version", document.version},
        {"revisions", document.revisions},
    };
}

void from_json(const Json::json& j, PromptHistoryDocument& document)
{
    document.version = Json::strictValue<qint64>(j.at("version"));
    document.revisions = j.at("revisions").get<std::vector<PromptRevision>>();
}
