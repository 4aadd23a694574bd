#pragma once

#include "Utilities/Json.h"

#include <QDateTime>
#include <QUuid>

// The edit counts of one followed dictation, kept in the learning document so learning can be
// shown over time. Identified by `id`.
struct CorrectionStatsEntry {
    QUuid id;
    // When the followed dictation was taken in.
    QDateTime date;
    // The words the edit analysis counted.
    qint64 words = 0;
    // Fixes of misheard words.
    qint64 recognitionEdits = 0;
    // Changes of wording or style.
    qint64 styleEdits = 0;

    bool operator==(const CorrectionStatsEntry&) const = default;
};

// Exactly these five keys, all required when read: a missing key, a wrong type or an identifier
// that is no UUID fails the entry.
void to_json(Json::json& j, const CorrectionStatsEntry& entry);
void from_json(const Json::json& j, CorrectionStatsEntry& entry);
