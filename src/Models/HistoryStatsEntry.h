#pragma once

#include "Utilities/Json.h"

#include <QDateTime>
#include <QUuid>

// What one dictation adds to the user's totals. Kept apart from the history items, so deleting
// dictations never lowers the totals.
struct HistoryStatsEntry {
    QUuid id; // the history item it was made with
    QDateTime date; // that item's date
    int wordCount = 0; // words in the item's cleaned transcript
    double duration = 0; // seconds of recording

    bool operator==(const HistoryStatsEntry&) const = default;
};

size_t qHash(const HistoryStatsEntry& entry, size_t seed = 0);

// All four members are written and all four are required: one that is missing or of the wrong
// type fails the entry.
void to_json(Json::json& j, const HistoryStatsEntry& entry);
void from_json(const Json::json& j, HistoryStatsEntry& entry);
