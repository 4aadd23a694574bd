#pragma once

#include "Services/Knowledge/KnowledgeKind.h"
#include "Services/Knowledge/KnowledgeScope.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct KnowledgeEntry;

// The trial of a recent change to a note: the note as it was before the change, and how often
// drafts written with the changed note came out closer to what the writer sent (wins) or further
// from it (losses) than drafts written with the earlier version. Two wins end the trial; two
// losses change the note back.
struct KnowledgeProbation {
    // The earlier version; an absent part was not kept. A trial started here keeps all but a scope
    // the note did not have.
    std::optional<QString> subject;
    std::optional<QString> text;
    std::optional<KnowledgeScope> scope;
    std::optional<KnowledgeKind> kind;
    std::optional<QStringList> aliases;
    QDateTime since; // when the trial began, or last began again
    qint64 wins = 0;
    qint64 losses = 0;
    std::optional<QDateTime> lastCheck;

    bool isWon() const;
    bool isLost() const;

    // The trial for a note about to change, from the note as it is now. A note already on trial
    // keeps the version from before its first change to go back to, and its count starts over.
    static KnowledgeProbation starting(const KnowledgeEntry& note, const QDateTime& now);

    bool operator==(const KnowledgeProbation&) const = default;
};

// `since`, `wins` and `losses` always written, the rest only when present. Without a readable
// `since` the trial fails to read; any other unreadable field reads as absent or 0.
void to_json(Json::json& j, const KnowledgeProbation& probation);
void from_json(const Json::json& j, KnowledgeProbation& probation);
