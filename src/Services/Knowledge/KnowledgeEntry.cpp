#include "Services/Knowledge/KnowledgeEntry.h"

#include "Utilities/JsonLenientField.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double halfLifeSeconds = 7776000; // 90 days
constexpr qint64 establishedConfirmations = 4;
constexpr double establishedStrength = 2.0;

bool anyDictated(const std::vector<KnowledgeEvidence>& evidence)
{
    return std::any_of(evidence.cbegin(), evidence.cend(),
                       [](const KnowledgeEvidence& item) { return item.source == KnowledgeSource::dictated; });
}

qint64 countFrom(const std::vector<KnowledgeEvidence>& evidence, KnowledgeSource source)
{
    return static_cast<qint64>(std::count_if(evidence.cbegin(), evidence.cend(),
                                             [&](const KnowledgeEvidence& item) { return item.source == source; }));
}

}

KnowledgeEntry KnowledgeEntry::make(const QUuid& id, KnowledgeKind kind, const QString& subject, const QString& text,
                                    const QStringList& aliases, const QDateTime& created,
                                    const std::optional<QDateTime>& confirmed, const std::optional<QDateTime>& changed,
                                    qint64 confirmations, const std::vector<KnowledgeEvidence>& evidence)
{
    KnowledgeEntry note;
    note.id = id;
    note.kind = kind;
    note.subject = subject;
    note.text = text;
    note.aliases = aliases;
    note.created = created;
    note.confirmed = confirmed.value_or(created);
    note.changed = changed.value_or(created);
    note.confirmations = std::max<qint64>(1, confirmations);
    note.evidence = evidence;
    note.learnedFromDictation = anyDictated(evidence);
    return note;
}

double KnowledgeEntry::strength(const QDateTime& now) const
{
    const double age = std::max(0.0, static_cast<double>(confirmed.msecsTo(now)) / 1000.0);
    return std::exp2(-age / halfLifeSeconds) * (static_cast<double>(confirmations) + 0.5 * static_cast<double>(helped));
}

KnowledgeConfidence KnowledgeEntry::confidence(const QDateTime& now) const
{
    if (isDoubtful()) {
        return KnowledgeConfidence::doubtful;
    }
    if (confirmations >= establishedConfirmations) {
        return strength(now) >= establishedStrength ? KnowledgeConfidence::established : KnowledgeConfidence::likely;
    }
    return confirmations >= 2 ? KnowledgeConfidence::likely : KnowledgeConfidence::tentative;
}

bool KnowledgeEntry::isDoubtful() const
{
    return (misled > 1 && helped < misled) || signal.hasDropped();
}

bool KnowledgeEntry::isBroad() const
{
    return confirmations >= 3 && support.breadth() >= 2;
}

bool KnowledgeEntry::isSplit() const
{
    return !overrides.empty();
}

qint64 KnowledgeEntry::dictationCount() const
{
    return countFrom(evidence, KnowledgeSource::dictated);
}

qint64 KnowledgeEntry::messageCount() const
{
    return countFrom(evidence, KnowledgeSource::typed);
}

void to_json(Json::json& j, const KnowledgeEntry& entry)
{
    j = Json::json {
        {"id", entry.id},
        {"kind", entry.kind},
        {"subject", entry.subject},
        {"text", entry.text},
        {"aliases", entry.aliases},
        {"created", entry.created},
        {"confirmed", entry.confirmed},
        {"changed", entry.changed},
        {"confirmations", entry.confirmations},
        {"evidence", entry.evidence},
        {"earlier", entry.earlier},
        {"uses", entry.uses},
        {"helped", entry.helped},
        {"misled", entry.misled},
        {"learnedFromDictation", entry.learnedFromDictation},
        {"support", entry.support},
        {"tensions", entry.tensions},
        {"overrides", entry.overrides},
        {"signal", entry.signal},
    };
    if (entry.lastUsed) {
        j["lastUsed"] = *entry.lastUsed;
    }
    if (entry.scope) {
        j["scope"] = *entry.scope;
    }
    if (entry.origin) {
        j["origin"] = *entry.origin;
    }
    if (entry.probation) {
        j["probation"] = *entry.probation;
    }
}

void from_json(const Json::json& j, KnowledgeEntry& entry)
{
    entry.id = Json::strictValue<QUuid>(j.at("id"));
    entry.kind = Json::strictValue<KnowledgeKind>(j.at("kind"));
    entry.subject = Json::strictValue<QString>(j.at("subject"));
    entry.text = Json::strictValue<QString>(j.at("text"));
    entry.aliases = Json::lenientField<QStringList>(j, "aliases").value_or(QStringList());
    entry.created = Json::strictValue<QDateTime>(j.at("created"));
    entry.confirmed = Json::field<QDateTime>(j, "confirmed", entry.created);
    entry.changed = Json::field<QDateTime>(j, "changed", entry.created);
    entry.confirmations = std::max<qint64>(1, Json::field<qint64>(j, "confirmations", 1));
    entry.evidence = Json::lenientList<KnowledgeEvidence>(j, "evidence");
    entry.earlier = Json::lenientList<KnowledgeRevision>(j, "earlier");
    entry.uses = Json::field<qint64>(j, "uses", 0);
    entry.lastUsed = Json::optionalField<QDateTime>(j, "lastUsed");
    entry.helped = Json::field<qint64>(j, "helped", 0);
    entry.misled = Json::field<qint64>(j, "misled", 0);
    entry.learnedFromDictation = Json::field<bool>(j, "learnedFromDictation", anyDictated(entry.evidence));
    entry.support = Json::lenientField<KnowledgeSupport>(j, "support").value_or(KnowledgeSupport());
    entry.tensions = Json::lenientList<KnowledgeTension>(j, "tensions");
    entry.scope.reset();
    if (const auto scope = j.find("scope"); scope != j.end() && !scope->is_null()) {
        try {
            entry.scope = scope->get<KnowledgeScope>();
        } catch (const Json::json::exception&) {
            entry.scope = KnowledgeScope {KnowledgeScope::Kind::place,
                                          QStringLiteral("a place this version cannot read"), std::nullopt};
        }
    }
    entry.overrides = Json::lenientField<std::vector<QUuid>>(j, "overrides").value_or(std::vector<QUuid>());
    entry.origin = Json::lenientField<KnowledgeOrigin>(j, "origin");
    entry.probation = Json::lenientField<KnowledgeProbation>(j, "probation");
    entry.signal = Json::lenientField<KnowledgeSignal>(j, "signal").value_or(KnowledgeSignal());
}
