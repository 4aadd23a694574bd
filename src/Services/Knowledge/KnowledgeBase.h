#pragma once

#include "Services/Knowledge/KnowledgeCheck.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The knowledge document: the notes about the writer and the dates of the runs that learn and
// review them. Owned by the knowledge store while the app runs, which hands out copies.
struct KnowledgeBase {
    static constexpr qint64 currentVersion = 1;

    qint64 version = currentVersion;
    std::vector<KnowledgeEntry> entries; // in the store's order
    std::optional<QDateTime> lastRun; // when the last learning run ended, successfully or not
    std::optional<QString> lastSummary; // that run's one-line outcome or failure text
    std::optional<KnowledgeCheck> lastCheck;
    bool migratedLegacy = false; // the older memory file has been taken over
    std::optional<QDateTime> lastMergeSweep;
    std::vector<QDateTime> probationChecks; // the daily limit on probation checks counts these

    bool operator==(const KnowledgeBase&) const = default;
};

// An object with the field names as keys; only `lastRun`, `lastSummary`, `lastCheck` and
// `lastMergeSweep` are ever left out. A note that cannot be read is dropped alone; `entries` that is
// not a list, or a version, last run, last summary or migration flag of the wrong type, fails the
// document; an unreadable last check or merge sweep reads as absent and unreadable probation checks
// as none.
void to_json(Json::json& j, const KnowledgeBase& document);
void from_json(const Json::json& j, KnowledgeBase& document);
