#include "Services/Knowledge/KnowledgeConsolidation.h"

#include <algorithm>
#include <numeric>

namespace KnowledgeConsolidation {

namespace {

constexpr qint64 waitForCompanyMs = 1209600LL * 1000; // 14 days
constexpr qint64 noiseQuietMs = 2592000LL * 1000; // 30 days

// The subject and the aliases, one per line, so no phrase runs across two of them.
QString names(const KnowledgeEntry& note)
{
    return (QStringList {note.subject} + note.aliases).join(QLatin1Char('\n'));
}

QDateTime firstSeen(const KnowledgeEntry& note)
{
    return std::min_element(note.tensions.cbegin(), note.tensions.cend(),
                            [](const KnowledgeTension& a, const KnowledgeTension& b) { return a.date < b.date; })
        ->date;
}

QDateTime lastSeen(const KnowledgeEntry& note)
{
    return std::max_element(
               note.tensions.cbegin(), note.tensions.cend(),
               [](const KnowledgeTension& a, const KnowledgeTension& b) { return a.lastSeen < b.lastSeen; })
        ->lastSeen;
}

bool isCandidate(const KnowledgeEntry& note, bool includesDictated)
{
    return !note.isDoubtful() && (includesDictated || !note.learnedFromDictation);
}

}

qint64 weight(const KnowledgeEntry& note)
{
    return std::accumulate(note.tensions.cbegin(), note.tensions.cend(), qint64(0),
                           [](qint64 sum, const KnowledgeTension& tension) { return sum + tension.count; });
}

Pattern pattern(const KnowledgeEntry& note, const QDateTime& now)
{
    if (note.tensions.empty()) {
        return Pattern::similar;
    }
    const QDateTime first = firstSeen(note);
    if (weight(note) == 1 && lastSeen(note).msecsTo(now) > noiseQuietMs) {
        return Pattern::noise;
    }
    QSet<QString> places;
    for (const KnowledgeTension& tension : note.tensions) {
        places.insert(tension.context);
    }
    // The folded remainder names no place, so it cannot tell whether the note holds elsewhere.
    const bool heldElsewhere = std::any_of(note.support.contexts.cbegin(), note.support.contexts.cend(),
                                           [&](const KnowledgeSupport::Context& context) {
                                               return !places.contains(context.key) && context.last >= first;
                                           });
    if (places.size() == 1) {
        return heldElsewhere ? Pattern::oneContext : Pattern::unclear;
    }
    return heldElsewhere ? Pattern::unclear : Pattern::changedOverTime;
}

bool isDue(const KnowledgeEntry& note, const QDateTime& now)
{
    if (note.tensions.empty()) {
        return false;
    }
    return weight(note) >= 2 || firstSeen(note).msecsTo(now) > waitForCompanyMs;
}

std::vector<QUuid> noise(const std::vector<KnowledgeEntry>& notes, const QDateTime& now)
{
    std::vector<QUuid> ids;
    for (const KnowledgeEntry& note : notes) {
        if (isDue(note, now) && pattern(note, now) == Pattern::noise) {
            ids.push_back(note.id);
        }
    }
    return ids;
}

std::vector<KnowledgeEntry> similar(const KnowledgeEntry& note, const std::vector<KnowledgeEntry>& candidates,
                                    const KnowledgeIndex& index, const QHash<QUuid, qsizetype>& positions,
                                    const QSet<QUuid>& excluding)
{
    const KnowledgeIndex::Mentions mentioned = index.mentions(names(note));
    const KnowledgeIndex own(std::vector<KnowledgeEntry> {note});
    std::vector<KnowledgeEntry> found;
    for (const KnowledgeEntry& candidate : candidates) {
        if (candidate.id == note.id || excluding.contains(candidate.id) || candidate.kind != note.kind
            || candidate.scope != note.scope) {
            continue;
        }
        const auto position = positions.constFind(candidate.id);
        const bool named = position != positions.cend() && mentioned.contains(*position);
        if (named || !own.mentions(names(candidate)).isEmpty()) {
            found.push_back(candidate);
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const KnowledgeEntry& a, const KnowledgeEntry& b) {
        return a.confirmations > b.confirmations;
    });
    if (found.size() > maximumSimilar) {
        found.resize(maximumSimilar);
    }
    return found;
}

std::vector<Item> plan(const std::vector<KnowledgeEntry>& entries, const KnowledgeIndex& index, bool includesDictated,
                       bool sweeps, const QDateTime& now)
{
    std::vector<KnowledgeEntry> candidates;
    for (const KnowledgeEntry& note : entries) {
        if (!isCandidate(note, includesDictated)) {
            continue;
        }
        KnowledgeEntry shown = note;
        if (!includesDictated) {
            std::erase_if(shown.tensions,
                          [](const KnowledgeTension& tension) { return tension.source == KnowledgeSource::dictated; });
        }
        candidates.push_back(std::move(shown));
    }

    QHash<QUuid, qsizetype> positions;
    for (qsizetype position = 0; position < qsizetype(index.entries().size()); ++position) {
        positions.insert(index.entries()[position].id, position); // keeps the first of a repeated id
    }

    std::vector<const KnowledgeEntry*> due;
    for (const KnowledgeEntry& note : candidates) {
        if (isDue(note, now) && pattern(note, now) != Pattern::noise) {
            due.push_back(&note);
        }
    }
    const auto idText = [](const KnowledgeEntry* note) { return note->id.toString(QUuid::WithoutBraces).toUpper(); };
    std::sort(due.begin(), due.end(), [&](const KnowledgeEntry* a, const KnowledgeEntry* b) {
        if (a->tensions.size() != b->tensions.size()) {
            return a->tensions.size() > b->tensions.size();
        }
        return idText(a) < idText(b);
    });

    std::vector<Item> items;
    QSet<QUuid> used;
    for (const KnowledgeEntry* note : due) {
        if (items.size() == maximumItems) {
            break;
        }
        used.insert(note->id);
        items.push_back({*note, pattern(*note, now), similar(*note, candidates, index, positions, used)});
    }
    if (!sweeps) {
        return items;
    }

    std::vector<const KnowledgeEntry*> confirmedFirst;
    for (const KnowledgeEntry& note : candidates) {
        confirmedFirst.push_back(&note);
    }
    std::stable_sort(
        confirmedFirst.begin(), confirmedFirst.end(),
        [](const KnowledgeEntry* a, const KnowledgeEntry* b) { return a->confirmations > b->confirmations; });
    std::size_t swept = 0;
    for (const KnowledgeEntry* note : confirmedFirst) {
        if (swept == maximumSweepItems || items.size() == maximumItems) {
            break;
        }
        if (used.contains(note->id)) {
            continue;
        }
        QSet<QUuid> excluding = used;
        excluding.insert(note->id);
        std::vector<KnowledgeEntry> alike = similar(*note, candidates, index, positions, excluding);
        if (alike.empty()) {
            continue;
        }
        used.insert(note->id);
        for (const KnowledgeEntry& other : alike) {
            used.insert(other.id);
        }
        items.push_back({*note, Pattern::similar, std::move(alike)});
        swept += 1;
    }
    return items;
}

}
