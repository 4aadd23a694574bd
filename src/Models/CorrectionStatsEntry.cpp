#include "Models/CorrectionStatsEntry.h"

void to_json(Json::json& j, const CorrectionStatsEntry& entry)
{
    j = Json::json {
        {"id", entry.id},
        {"date", entry.date},
        {"words", entry.words},
        {"recognitionEdits", entry.recognitionEdits},
        {"styleEdits", entry.styleEdits},
    };
}

void from_json(const Json::json& j, CorrectionStatsEntry& entry)
{
    entry.id = Json::strictValue<QUuid>(j.at("id"));
    entry.date = Json::strictValue<QDateTime>(j.at("date"));
    entry.words = Json::strictValue<qint64>(j.at("words"));
    entry.recognitionEdits = Json::strictValue<qint64>(j.at("recognitionEdits"));
    entry.styleEdits = Json::strictValue<qint64>(j.at("styleEdits"));
}
