#pragma once

#include "Models/LearnedItemKind.h"
#include "Models/LearnedItemStatus.h"
#include "Models/LearningOrigin.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// One thing learned from the user's edits: a correction of what the recogniser hears, or a term
// whose spelling the user prefers. The learning rules decide when its counts and status change;
// this value only holds them. Identified by `id`.
struct LearnedItem {
    QUuid id;
    LearnedItemKind kind = LearnedItemKind::correction;
    // A correction's text as the recogniser produces it; a term's match key, derived from its
    // written form.
    QString heard;
    QString written;
    // The transcription language of the dictation scope it was learned in.
    QString language;
    LearningOrigin origin = LearningOrigin::yourEdit;
    LearnedItemStatus status = LearnedItemStatus::trial;
    // A fading weight as of `updatedAt`: decay it to the present before using or raising it.
    double evidence = 0;
    qint64 dictations = 0;
    // "yyyy-MM-dd" keys of the latest distinct days of support, oldest first.
    QStringList days;
    qint64 confirmations = 0;
    qint64 contradictions = 0;
    qint64 reverts = 0;
    qint64 misfires = 0;
    QDateTime firstSeen;
    QDateTime lastSeen;
    // The reference point of the evidence decay and of the status.
    QDateTime updatedAt;
    // One of the `RetiredReason` sentences, or whatever sentence a stored item holds.
    std::optional<QString> retiredReason;
    // Removed by the user or made a dictionary rule: it stays retired so the edit is not learned
    // again, and the learning rules leave it alone.
    bool removedByUser = false;
    // Absent means the same as false, yet the two are kept apart so a stored item reads back equal.
    std::optional<bool> isWordSwap;

    LearnedItem() = default;
    // A new item on trial with a fresh identifier, no support yet, and every date `now`.
    LearnedItem(LearnedItemKind kind, QString heard, QString written, QString language, LearningOrigin origin,
                const QDateTime& now);

    // Exactly the item's language: no folding of case or region.
    bool matches(const QString& language) const;

    bool operator==(const LearnedItem&) const = default;
};

// Every key is required except `retiredReason` and `isWordSwap`, which are written only when
// present; a missing key, a wrong type or an unknown case name fails the item.
void to_json(Json::json& j, const LearnedItem& item);
void from_json(const Json::json& j, LearnedItem& item);
