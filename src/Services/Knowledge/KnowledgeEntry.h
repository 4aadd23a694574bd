#pragma once

#include "Services/Knowledge/KnowledgeConfidence.h"
#include "Services/Knowledge/KnowledgeEvidence.h"
#include "Services/Knowledge/KnowledgeKind.h"
#include "Services/Knowledge/KnowledgeOrigin.h"
#include "Services/Knowledge/KnowledgeProbation.h"
#include "Services/Knowledge/KnowledgeRevision.h"
#include "Services/Knowledge/KnowledgeScope.h"
#include "Services/Knowledge/KnowledgeSignal.h"
#include "Services/Knowledge/KnowledgeSupport.h"
#include "Services/Knowledge/KnowledgeTension.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <vector>

// One note of the knowledge base: one durable thing about the writer, with the bookkeeping that
// learning, review, the index and the screens need. A plain value.
struct KnowledgeEntry {
    QUuid id;
    KnowledgeKind kind = KnowledgeKind::topic;
    QString subject; // a name as the writer uses it, a project, a kind of message, an app, or "General"
    QString text; // the note itself, one sentence
    QStringList aliases; // other ways the subject is referred to
    QDateTime created;
    QDateTime confirmed; // a note's age counts from here
    QDateTime changed; // when the wording last changed
    qint64 confirmations = 1; // at least 1
    std::vector<KnowledgeEvidence> evidence;
    std::vector<KnowledgeRevision> earlier; // oldest first
    qint64 uses = 0; // given to a rewrite or suggestion request
    std::optional<QDateTime> lastUsed;
    qint64 helped = 0; // checks that found rewrites closer to what was sent with the note
    qint64 misled = 0; // checks that found them further away
    // Some of what the note rests on came from dictation; a selection that must not use what was
    // learned from dictation leaves it out.
    bool learnedFromDictation = false;
    KnowledgeSupport support;
    std::vector<KnowledgeTension> tensions;
    std::optional<KnowledgeScope> scope; // absent for a note that holds generally
    // Notes this one stands in for where it applies, such as the general note it was split from.
    std::vector<QUuid> overrides;
    std::optional<KnowledgeOrigin> origin;
    std::optional<KnowledgeProbation> probation;
    KnowledgeSignal signal;

    // A new note: `confirmed` and `changed` default to `created`, confirmations count at least 1,
    // and it is learned from dictation exactly when some evidence was dictated.
    static KnowledgeEntry make(const QUuid& id, KnowledgeKind kind, const QString& subject, const QString& text,
                               const QStringList& aliases, const QDateTime& created,
                               const std::optional<QDateTime>& confirmed, const std::optional<QDateTime>& changed,
                               qint64 confirmations, const std::vector<KnowledgeEvidence>& evidence);

    // Confirmations and half the helpful checks, halved for every 90 days since the last
    // confirmation; a confirmation in the future counts as now.
    double strength(const QDateTime& now) const;
    // Doubtful when in doubt; from 4 confirmations established while the strength holds at 2 or
    // more, else likely; likely from 2; tentative at 1. Age alone never makes a note tentative.
    KnowledgeConfidence confidence(const QDateTime& now) const;
    // Checks found it misleading more than once and more often than helpful, or the drafts written
    // with it got worse after its last change.
    bool isDoubtful() const;
    // Confirmed 3 or more times, in 2 or more places or people.
    bool isBroad() const;
    // Stands in for other notes, like a note split off for one person or place.
    bool isSplit() const;
    qint64 dictationCount() const;
    qint64 messageCount() const;

    bool operator==(const KnowledgeEntry&) const = default;
};

// An object with the field names as keys; only `lastUsed`, `scope`, `origin` and `probation` are
// ever left out. Read leniently, field by field: a missing or unreadable identifier, kind, subject,
// text or creation date, or a counter, flag or date of the wrong type, fails the note; damaged
// lists, support, signal, origin and trial fall back to empty or absent; a scope that cannot be
// read limits the note to "a place this version cannot read".
void to_json(Json::json& j, const KnowledgeEntry& entry);
void from_json(const Json::json& j, KnowledgeEntry& entry);
