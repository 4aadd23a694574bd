#include "Models/HistoryStatsEntry.h"

#include "Utilities/Json.h"

#include <QHashFunctions>

size_t qHash(const HistoryStatsEntry& entry, size_t seed)
{
    return qHashMulti(seed, entry.id, entry.date, entry.wordCount, entry.duration);
}

void to_json(Json::json& j, const HistoryStatsEntry& entry)
{
    j = Json::json {
        {"id", entry.id},
        {"date", entry.date},
        {"wordCount", entry.wordCount},
        {"duration", entry.duration},
    };
}

void from_json(const Json::json& j, HistoryStatsEntry& entry)
{
    entry.id = Json::strictValue<QUuid>(j.at("id"));
    entry.date = j.at("date").get<QDateTime>();
    entry.wordCount = Json::strictValue<int>(j.at("wordCount"));
    entry.duration = Json::strictValue<double>(j.at("duration"));
}
