#include "Services/Knowledge/KnowledgeIndex.h"

#include "Models/MessageRecipients.h"
#include "Services/Knowledge/SupportPlace.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace {

// How much each place a note can be mentioned in weighs.
constexpr double recipientWeight = 1.5;
constexpr double windowWeight = 1.3;
constexpr double textWeight = 1.0;
constexpr double nearbyWeight = 0.7;
constexpr double innerWeight = 0.5;
// A scoped note where its scope applies.
constexpr double applyingScopeBase = 1.6;
// Floors of the kinds about the writer in general.
constexpr double placeFloor = 0.9;
constexpr double universalFloor = 0.7;
constexpr double unmentionedFloor = 0.25;
// Strength moves a score between 60 % and 100 % of its base, reaching the top at this strength.
constexpr double strengthShare = 0.4;
constexpr double fullStrength = 3;
// What a note costs beyond its subject and text.
constexpr qint64 noteOverhead = 16;

struct ScoredNote {
    qsizetype position = 0;
    double score = 0;
};

// The notes taken so far, under one limit and one budget of characters.
class Taking {
public:
    Taking(const std::vector<KnowledgeEntry>& entries, qint64 limit, qint64 characters)
        : entries_(entries)
        , limit_(limit)
        , characters_(characters)
    {
    }

    bool isFull() const { return qint64(taken_.size()) >= limit_; }

    // Offers the note at a position; a note too long for what is left of the budget, or taken
    // already, is passed over.
    void offer(qsizetype position)
    {
        const KnowledgeEntry& note = entries_[std::size_t(position)];
        const qint64 cost =
            TextMetrics::graphemeCount(note.subject) + TextMetrics::graphemeCount(note.text) + noteOverhead;
        // Subtracting keeps an unlimited budget from overflowing: used never exceeds characters.
        if (cost > characters_ - used_ || ids_.contains(note.id)) {
            return;
        }
        taken_.push_back(note);
        ids_.insert(note.id);
        used_ += cost;
    }

    std::vector<KnowledgeEntry> result() && { return std::move(taken_); }

private:
    const std::vector<KnowledgeEntry>& entries_;
    const qint64 limit_;
    const qint64 characters_;
    qint64 used_ = 0;
    QSet<QUuid> ids_;
    std::vector<KnowledgeEntry> taken_;
};

bool passesDictationTest(const KnowledgeEntry& note, bool includesDictated)
{
    return includesDictated || !note.learnedFromDictation;
}

bool isEligible(const KnowledgeEntry& note, KnowledgePurpose purpose, bool includesDictated)
{
    return (purpose == KnowledgePurpose::learning || !note.isDoubtful()) && passesDictationTest(note, includesDictated)
        && (purpose != KnowledgePurpose::rewriting || note.kind != KnowledgeKind::goal);
}

}

bool KnowledgeIndex::applies(const KnowledgeScope& scope, const KnowledgeQuery& query,
                             const Mentions& recipientMentions) const
{
    if (!scope.context) {
        return false;
    }
    const QString& context = *scope.context;
    switch (scope.kind) {
    case KnowledgeScope::Kind::place:
        return query.app && SupportPlace::make(std::nullopt, query.app, query.surface).key == context;
    case KnowledgeScope::Kind::person: {
        static const QString personPrefix = QStringLiteral("p:");
        static const QString namePrefix = QStringLiteral("name:");
        if (!context.startsWith(personPrefix)) {
            return false;
        }
        const QString rest = context.mid(personPrefix.size());
        const bool named = std::any_of(query.recipients.cbegin(), query.recipients.cend(), [&](const QString& name) {
            return namePrefix + MessageRecipients::key(name) == rest;
        });
        if (named) {
            return true;
        }
        // Only the plain 36-character form names a note.
        const QUuid id = QUuid::fromString(rest);
        if (id.toString(QUuid::WithoutBraces).compare(rest, Qt::CaseInsensitive) != 0) {
            return false;
        }
        const auto position = positions_.constFind(id);
        return position != positions_.cend() && recipientMentions.contains(*position);
    }
    }
    return false;
}

std::vector<KnowledgeEntry> KnowledgeIndex::select(const KnowledgeQuery& query, KnowledgePurpose purpose, qint64 limit,
                                                   qint64 characters, qint64 recent, bool includesDictated,
                                                   const QDateTime& now) const
{
    if (entries_.empty() || limit < 1) {
        return {};
    }
    const auto count = qsizetype(entries_.size());
    const Mentions inText = mentions(TextMetrics::lastGraphemes(query.text, matchedCharacters));
    const Mentions inWindow = mentions(query.window);
    const Mentions inRecipients = mentions(query.recipients.join(QLatin1Char('\n')));
    const Mentions nearby = mentions(TextMetrics::lastGraphemes(query.nearby, matchedCharacters));
    const Mentions inPlace = mentions(query.place.join(QLatin1Char('\n')));

    std::vector<bool> eligible(entries_.size());
    QSet<qsizetype> applying;
    QSet<QUuid> overridden;
    for (qsizetype position = 0; position < count; ++position) {
        const KnowledgeEntry& note = entries_[std::size_t(position)];
        eligible[std::size_t(position)] = isEligible(note, purpose, includesDictated);
        if (eligible[std::size_t(position)] && note.scope && applies(*note.scope, query, inRecipients)) {
            applying.insert(position);
            if (purpose != KnowledgePurpose::learning) {
                overridden.unite(QSet<QUuid>(note.overrides.cbegin(), note.overrides.cend()));
            }
        }
    }
    const auto isCandidate = [&](qsizetype position) {
        return eligible[std::size_t(position)] && !overridden.contains(entries_[std::size_t(position)].id);
    };

    // For suggestions, what the people and projects mentioned are known for counts too.
    Mentions inner;
    if (purpose == KnowledgePurpose::suggesting) {
        QStringList texts;
        for (qsizetype position = 0; position < count; ++position) {
            const KnowledgeEntry& note = entries_[std::size_t(position)];
            const bool mentioned = inText.contains(position) || inWindow.contains(position)
                || inRecipients.contains(position) || nearby.contains(position);
            if (isCandidate(position) && (!note.scope || applying.contains(position))
                && (note.kind == KnowledgeKind::person || note.kind == KnowledgeKind::project) && mentioned) {
                texts.append(note.text);
            }
        }
        if (!texts.isEmpty()) {
            inner = mentions(texts.join(QLatin1Char('\n')));
        }
    }

    std::vector<ScoredNote> scored;
    for (qsizetype position = 0; position < count; ++position) {
        const KnowledgeEntry& note = entries_[std::size_t(position)];
        if (!isCandidate(position)) {
            continue;
        }
        double base = 0;
        if (note.scope && applying.contains(position)) {
            base = applyingScopeBase;
        } else if (note.scope && purpose != KnowledgePurpose::learning) {
            continue;
        } else {
            base = std::max({recipientWeight * inRecipients.value(position), windowWeight * inWindow.value(position),
                             textWeight * inText.value(position), nearbyWeight * nearby.value(position),
                             innerWeight * inner.value(position)});
            if (isGeneral(note.kind)) {
                if (inPlace.contains(position)) {
                    base = std::max(base, placeFloor);
                } else if (universal_.contains(position)) {
                    base = std::max(base, universalFloor);
                } else if (purpose != KnowledgePurpose::rewriting) {
                    base = std::max(base, unmentionedFloor);
                }
            }
            if (base <= 0) {
                continue;
            }
        }
        const double strength = std::min(1.0, note.strength(now) / fullStrength);
        scored.push_back({position, base * (1 - strengthShare + strengthShare * strength)});
    }
    std::stable_sort(scored.begin(), scored.end(), [&](const ScoredNote& left, const ScoredNote& right) {
        if (left.score != right.score) {
            return left.score > right.score;
        }
        return entries_[std::size_t(left.position)].confirmed > entries_[std::size_t(right.position)].confirmed;
    });

    Taking taking(entries_, limit, characters);
    for (const ScoredNote& note : scored) {
        if (taking.isFull()) {
            return std::move(taking).result();
        }
        taking.offer(note.position);
    }
    if (recent >= 1) {
        std::vector<qsizetype> latest;
        for (qsizetype position = 0; position < count; ++position) {
            if (passesDictationTest(entries_[std::size_t(position)], includesDictated)) {
                latest.push_back(position);
            }
        }
        std::stable_sort(latest.begin(), latest.end(), [&](qsizetype left, qsizetype right) {
            return entries_[std::size_t(left)].confirmed > entries_[std::size_t(right)].confirmed;
        });
        const auto offered = std::min<std::size_t>(latest.size(), std::size_t(std::min<qint64>(recent, count)));
        for (std::size_t index = 0; index < offered; ++index) {
            if (taking.isFull()) {
                break;
            }
            taking.offer(latest[index]);
        }
    }
    return std::move(taking).result();
}
