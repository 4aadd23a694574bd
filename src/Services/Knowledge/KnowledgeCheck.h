#pragma once

#include "Utilities/Json.h"

#include <QDateTime>

// The result of one with-and-without-notes check: kept dictations rewritten both with the notes
// and without them, each rewrite scored by its word edits from what the writer sent, per 100 words
// of it (lower is closer).
struct KnowledgeCheck {
    QDateTime date;
    qint64 samples = 0;
    double with = 0; // the mean score with the notes
    double without = 0; // the mean score without them
    qint64 better = 0; // samples closer with the notes, by at least 1 point
    qint64 worse = 0; // samples further away with the notes, by at least 1 point

    bool operator==(const KnowledgeCheck&) const = default;
};

// An object with all six fields as keys; any of them missing or unreadable fails the whole check.
void to_json(Json::json& j, const KnowledgeCheck& check);
void from_json(const Json::json& j, KnowledgeCheck& check);
