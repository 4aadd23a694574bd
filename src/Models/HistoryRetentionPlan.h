#pragma once

#include "Models/DictationRetention.h"
#include "Models/HistoryItem.h"
#include "Models/RecordingRetention.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>
#include <QUuid>
#include <vector>

// What a pair of retention choices removes from the history at a given moment. Deletes nothing
// itself: the history service carries it out, and the settings page counts it before asking.
struct HistoryRetentionPlan {
    QSet<QUuid> expiredItems; // entries to remove, with their recordings
    QSet<QUuid> expiredAudio; // entries that stay but lose their recording; never also expired

    bool removesNothing() const { return expiredItems.isEmpty() && expiredAudio.isEmpty(); }

    // Ages count calendar days in the given time zone (the user's own, in the app), so a change
    // of daylight-saving time moves a cut-off with the wall clock. Dictations strictly older than
    // their cut-off expire; recordings at or before theirs do, so `none` takes even a recording
    // made at `now`.
    static HistoryRetentionPlan make(const std::vector<HistoryItem>& items, DictationRetention dictations,
                                     RecordingRetention recordings, const QDateTime& now, const QTimeZone& timeZone);

    bool operator==(const HistoryRetentionPlan&) const = default;
};
