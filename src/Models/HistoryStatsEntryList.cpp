#include "Models/HistoryStatsEntryList.h"

#include "Utilities/PrivateJSONFile.h"

namespace HistoryStatsEntryList {

std::optional<std::vector<HistoryStatsEntry>> read(const QByteArray& bytes)
{
    const auto document = Json::parse(bytes);
    if (!document || !document->is_array()) {
        return std::nullopt;
    }
    try {
        return document->get<std::vector<HistoryStatsEntry>>();
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}

std::optional<QByteArray> write(const std::vector<HistoryStatsEntry>& entries)
{
    return PrivateJSONFile::encode(entries);
}

}
