#include "Services/Knowledge/KnowledgeStore.h"

#include <algorithm>

namespace {

constexpr qint64 probationWindowMs = 86400LL * 1000; // 24 hours

}

void KnowledgeStore::recordUse(const std::vector<QUuid>& ids, const QDateTime& now)
{
    if (ids.empty()) {
        return;
    }
    const QSet<QUuid> used(ids.cbegin(), ids.cend());
    for (KnowledgeEntry& note : base_.entries) {
        if (used.contains(note.id)) {
            note.uses += 1;
            note.lastUsed = now;
        }
    }
    recordChanged();
}

void KnowledgeStore::recordFailure(const QString& failure, const QDateTime& now)
{
    base_.lastRun = now;
    base_.lastSummary = failure;
    recordChanged();
}

void KnowledgeStore::recordMergeSweep(const QDateTime& date)
{
    base_.lastMergeSweep = date;
    recordChanged();
}

void KnowledgeStore::recordCheck(const KnowledgeCheck& check, const QHash<QUuid, qint64>& helped,
                                 const QHash<QUuid, qint64>& misled,
                                 const QHash<QUuid, KnowledgeProbationCheck::Verdict>& probation, const QDateTime& now)
{
    for (KnowledgeEntry& note : base_.entries) {
        note.helped += helped.value(note.id, 0);
        note.misled += misled.value(note.id, 0);
    }
    base_.lastCheck = check;
    for (auto verdict = probation.cbegin(); verdict != probation.cend(); ++verdict) {
        settle(verdict.key(), verdict.value(), now);
    }
    entriesChanged(true, {});
}

bool KnowledgeStore::recordProbation(const QUuid& id, KnowledgeProbationCheck::Verdict verdict, const QDateTime& now)
{
    const auto note = find(id);
    if (note == base_.entries.end() || !note->probation) {
        return false;
    }
    std::erase_if(base_.probationChecks,
                  [&](const QDateTime& check) { return check.msecsTo(now) >= probationWindowMs; });
    base_.probationChecks.push_back(now);
    const bool decided = settle(id, verdict, now);
    entriesChanged(true, {});
    return decided;
}

qsizetype KnowledgeStore::probationChecksToday(const QDateTime& now) const
{
    const QDate today = now.toTimeZone(timeZone_).date();
    return std::count_if(base_.probationChecks.cbegin(), base_.probationChecks.cend(),
                         [&](const QDateTime& check) { return check.toTimeZone(timeZone_).date() == today; });
}
