#include "Services/Knowledge/KnowledgeProbation.h"

#include "Services/Knowledge/KnowledgeEntry.h"
#include "Utilities/JsonLenientField.h"

namespace {

constexpr qint64 decidingCount = 2;

}

bool KnowledgeProbation::isWon() const
{
    return wins >= decidingCount;
}

bool KnowledgeProbation::isLost() const
{
    return losses >= decidingCount;
}

KnowledgeProbation KnowledgeProbation::starting(const KnowledgeEntry& note, const QDateTime& now)
{
    KnowledgeProbation trial;
    if (note.probation) {
        trial = *note.probation;
    } else {
        trial.subject = note.subject;
        trial.text = note.text;
        trial.scope = note.scope;
        trial.kind = note.kind;
        trial.aliases = note.aliases;
    }
    trial.since = now;
    trial.wins = 0;
    trial.losses = 0;
    return trial;
}

void to_json(Json::json& j, const KnowledgeProbation& probation)
{
    j = Json::json {{"since", probation.since}, {"wins", probation.wins}, {"losses", probation.losses}};
    if (probation.subject) {
        j["subject"] = *probation.subject;
    }
    if (probation.text) {
        j["text"] = *probation.text;
    }
    if (probation.scope) {
        j["scope"] = *probation.scope;
    }
    if (probation.kind) {
        j["kind"] = *probation.kind;
    }
    if (probation.aliases) {
        j["aliases"] = *probation.aliases;
    }
    if (probation.lastCheck) {
        j["lastCheck"] = *probation.lastCheck;
    }
}

void from_json(const Json::json& j, KnowledgeProbation& probation)
{
    probation.since = Json::strictValue<QDateTime>(j.at("since"));
    probation.subject = Json::lenientField<QString>(j, "subject");
    probation.text = Json::lenientField<QString>(j, "text");
    probation.scope = Json::lenientField<KnowledgeScope>(j, "scope");
    probation.kind = Json::lenientField<KnowledgeKind>(j, "kind");
    probation.aliases = Json::lenientField<QStringList>(j, "aliases");
    probation.wins = Json::lenientField<qint64>(j, "wins").value_or(0);
    probation.losses = Json::lenientField<qint64>(j, "losses").value_or(0);
    probation.lastCheck = Json::lenientField<QDateTime>(j, "lastCheck");
}
