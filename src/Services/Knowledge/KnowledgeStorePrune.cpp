#include "Services/Knowledge/KnowledgeStore.h"

#include <algorithm>

namespace {

constexpr qint64 fadingAgeMs = 15552000LL * 1000; // 180 days
constexpr double fadingStrength = 0.35;
constexpr qint64 tensionAgeMs = 5184000LL * 1000; // 60 days
constexpr qint64 probationAgeMs = 2592000LL * 1000; // 30 days

}

bool KnowledgeStore::prune(const QDateTime& now)
{
    const std::vector<KnowledgeEntry> before = base_.entries;
    std::vector<KnowledgeEntry>& notes = base_.entries;

    // Age alone never fades a note: confirmations and helpful checks keep it strong enough.
    std::erase_if(notes, [&](const KnowledgeEntry& note) {
        return note.confirmed.msecsTo(now) > fadingAgeMs && note.strength(now) < fadingStrength;
    });

    if (notes.size() > maximumNotes) {
        std::vector<std::pair<double, KnowledgeEntry>> ranked;
        ranked.reserve(notes.size());
        for (KnowledgeEntry& note : notes) {
            ranked.emplace_back(note.strength(now), std::move(note));
        }
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
        ranked.resize(maximumNotes);
        notes.clear();
        for (auto& [strength, note] : ranked) {
            notes.push_back(std::move(note));
        }
    }

    QSet<QUuid> kept;
    for (const KnowledgeEntry& note : notes) {
        kept.insert(note.id);
    }
    for (KnowledgeEntry& note : notes) {
        // The first sighting decides: a disagreement seen again lately still goes.
        std::erase_if(note.tensions,
                      [&](const KnowledgeTension& tension) { return tension.date.msecsTo(now) > tensionAgeMs; });
        std::erase_if(note.overrides, [&](const QUuid& id) { return !kept.contains(id); });
        if (note.probation && note.probation->since.msecsTo(now) > probationAgeMs) {
            note.probation.reset();
        }
    }
    return notes != before;
}
