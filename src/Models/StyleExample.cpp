#include "Models/StyleExample.h"

StyleExample::StyleExample(LearningScope scope, std::optional<QUuid> historyID, QString dictated, QString finished,
                           const QDateTime& date)
    : id(QUuid::createUuid())
    , scope(std::move(scope))
    , historyID(historyID)
    , dictated(std::move(dictated))
    , finished(std::move(finished))
    , date(date)
{
}

void to_json(Json::json& j, const StyleExample& example)
{
    j = Json::json {
        {"id", example.id},
        {"scope", example.scope},
        {"dictated", example.dictated},
        {"finished", example.finished},
        {"date", example.date},
    };
    if (example.historyID) {
        j["historyID"] = *example.historyID;
    }
}

void from_json(const Json::json& j, StyleExample& example)
{
    example.id = Json::strictValue<QUuid>(j.at("id"));
    example.scope = j.at("scope").get<LearningScope>();
    example.historyID = Json::optionalField<QUuid>(j, "historyID");
    example.dictated = Json::strictValue<QString>(j.at("dictated"));
    example.finished = Json::strictValue<QString>(j.at("finished"));
    example.date = Json::strictValue<QDateTime>(j.at("date"));
}
