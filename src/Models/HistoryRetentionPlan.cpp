#include "Models/HistoryRetentionPlan.h"

#include <algorithm>

namespace {

// Nothing when the time zone cannot place the date.
std::optional<QDateTime> daysBefore(const QDateTime& now, int days, const QTimeZone& timeZone)
{
    const QDateTime cutoff = now.toTimeZone(timeZone).addDays(-days);
    return cutoff.isValid() ? std::optional(cutoff) : std::nullopt;
}

using ItemOrder = std::vector<const HistoryItem*>;

QSet<QUuid> expiredDictations(const ItemOrder& newestFirst, DictationRetention dictations, const QDateTime& now,
                              const QTimeZone& timeZone)
{
    QSet<QUuid> expired;
    if (const auto keptDays = days(dictations)) {
        const auto cutoff = daysBefore(now, *keptDays, timeZone);
        if (!cutoff) {
            return expired;
        }
        for (const HistoryItem* item : newestFirst) {
            if (item->date < *cutoff) {
                expired.insert(item->id);
            }
        }
    } else if (const auto keptEntries = entries(dictations)) {
        for (auto index = static_cast<std::size_t>(*keptEntries); index < newestFirst.size(); ++index) {
            expired.insert(newestFirst[index]->id);
        }
    }
    return expired;
}

QSet<QUuid> expiredRecordings(const std::vector<HistoryItem>& items, RecordingRetention recordings,
                              const QSet<QUuid>& expiredItems, const QDateTime& now, const QTimeZone& timeZone)
{
    QSet<QUuid> expired;
    // Without days a recording goes only with its dictation.
    const auto keptDays = days(recordings);
    if (!keptDays) {
        return expired;
    }
    const auto cutoff = daysBefore(now, *keptDays, timeZone);
    if (!cutoff) {
        return expired;
    }
    for (const HistoryItem& item : items) {
        if (item.audioFileURL && item.date <= *cutoff && !expiredItems.contains(item.id)) {
            expired.insert(item.id);
        }
    }
    return expired;
}

}

HistoryRetentionPlan HistoryRetentionPlan::make(const std::vector<HistoryItem>& items, DictationRetention dictations,
                                                RecordingRetention recordings, const QDateTime& now,
                                                const QTimeZone& timeZone)
{
    // Entries of the same date keep the order they were given in.
    ItemOrder newestFirst;
    newestFirst.reserve(items.size());
    for (const HistoryItem& item : items) {
        newestFirst.push_back(&item);
    }
    std::stable_sort(newestFirst.begin(), newestFirst.end(),
                     [](const HistoryItem* left, const HistoryItem* right) { return left->date > right->date; });

    HistoryRetentionPlan plan;
    plan.expiredItems = expiredDictations(newestFirst, dictations, now, timeZone);
    plan.expiredAudio = expiredRecordings(items, recordings, plan.expiredItems, now, timeZone);
    return plan;
}
