#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <QStringList>
#include <optional>

// The versions of one dictation's text, from what the speech engine heard to what the user left
// in the field. `finished`, `lessons` and `following` together are the dictation's learning
// records.
struct HistoryStages {
    QString heard; // what the speech engine produced
    QString transcript; // after learned corrections and dictionary rules, before any rewrite
    std::optional<QString> refined; // the language-model rewrite, when one was made
    QStringList learnedChanges; // one line per learned correction applied
    std::optional<QStringList> lessons; // what was learned from the user's edits
    std::optional<QString> finished; // the text as the user finally left it
    std::optional<QString> following; // raw value of the `DictationFollowing` that ended following

    bool operator==(const HistoryStages&) const = default;
};

// `heard`, `transcript` and `learnedChanges` are always written, the others only when present.
void to_json(Json::json& j, const HistoryStages& stages);
// Each member falls back on its own (empty text, empty list or absent) when missing or
// unreadable; only a value that is not an object fails.
void from_json(const Json::json& j, HistoryStages& stages);
