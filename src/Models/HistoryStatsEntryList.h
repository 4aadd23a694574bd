#pragma once

#include "Models/HistoryStatsEntry.h"

#include <QByteArray>
#include <optional>
#include <vector>

// The stored form of all entries: a JSON array in list order, read whole or not at all.
namespace HistoryStatsEntryList {

// Nothing when the bytes are not an array of entries, or any element is not an entry.
std::optional<std::vector<HistoryStatsEntry>> read(const QByteArray& bytes);
// Nothing when the entries cannot be encoded.
std::optional<QByteArray> write(const std::vector<HistoryStatsEntry>& entries);

}
