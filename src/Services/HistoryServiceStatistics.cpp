#include "Models/HistoryStatsEntryList.h"
#include "Services/HistoryService.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <numeric>

void HistoryService::loadStats()
{
    const auto data = storedBytes(statsSaveKey);
    if (!data) {
        return;
    }
    auto entries = HistoryStatsEntryList::read(*data);
    if (!entries) {
        // A rebuild from the items, or the next dictation, would otherwise overwrite it.
        keepUnreadable(unreadableStatsKey, *data);
        return;
    }
    std::stable_sort(
        entries->begin(), entries->end(),
        [](const HistoryStatsEntry& left, const HistoryStatsEntry& right) { return left.date > right.date; });
    statsEntries_ = std::move(*entries);
    emit statsEntriesChanged();
}

void HistoryService::saveStats()
{
    if (const auto data = HistoryStatsEntryList::write(statsEntries_)) {
        defaults_.setValue(QString::fromLatin1(statsSaveKey), *data);
    }
}

// Fills the statistics of a history kept before they existed, and rebuilds statistics that
// failed to read; dictations deleted before then no longer count.
void HistoryService::migrateStatsIfNeeded(const std::vector<HistoryItem>& items)
{
    if (!statsEntries_.empty() || items.empty()) {
        return;
    }
    statsEntries_.reserve(items.size());
    for (const HistoryItem& item : items) {
        statsEntries_.push_back(
            {item.id, item.date, static_cast<int>(TextMetrics::wordCount(item.transcript)), item.duration});
    }
    emit statsEntriesChanged();
    saveStats();
}

std::vector<HistoryStatsEntry> HistoryService::filteredStatsEntries(const std::optional<QDateTime>& since) const
{
    if (!since) {
        return statsEntries_;
    }
    std::vector<HistoryStatsEntry> selected;
    std::copy_if(statsEntries_.cbegin(), statsEntries_.cend(), std::back_inserter(selected),
                 [&](const HistoryStatsEntry& entry) { return entry.date >= *since; });
    return selected;
}

qint64 HistoryService::totalWordCount() const
{
    return std::accumulate(statsEntries_.cbegin(), statsEntries_.cend(), qint64 {0},
                           [](qint64 total, const HistoryStatsEntry& entry) { return total + entry.wordCount; });
}

qsizetype HistoryService::transcriptionCount(const std::optional<QDateTime>& since) const
{
    return static_cast<qsizetype>(filteredStatsEntries(since).size());
}

double HistoryService::totalDuration(const std::optional<QDateTime>& since) const
{
    const auto selected = filteredStatsEntries(since);
    return std::accumulate(selected.cbegin(), selected.cend(), 0.0,
                           [](double total, const HistoryStatsEntry& entry) { return total + entry.duration; });
}

std::vector<HistoryStatsEntry> HistoryService::statsEntries(const QDateTime& since) const
{
    return filteredStatsEntries(since);
}
