#include "Services/Knowledge/KnowledgeSignal.h"
#include "Services/Knowledge/KnowledgeStore.h"

#include <algorithm>

std::vector<QUuid> KnowledgeStore::recordSignal(const std::vector<WrittenMessage>& messages)
{
    std::vector<QUuid> dropped;
    for (const WrittenMessage& message : messages) {
        for (const SuggestionOutcome& suggestion : message.suggestions) {
            const std::optional<double> score = KnowledgeSignal::score(suggestion);
            if (!score) {
                continue;
            }
            QSet<QUuid> counted;
            for (const QUuid& id : suggestion.notes) {
                if (counted.contains(id)) {
                    continue;
                }
                counted.insert(id);
                const auto note = find(id);
                // Drafts from before the last change say nothing about the present wording.
                if (note == base_.entries.end() || message.date < note->changed) {
                    continue;
                }
                const bool droppedBefore = note->signal.hasDropped();
                note->signal.record(*score);
                if (note->probation && !droppedBefore && note->signal.hasDropped()
                    && std::find(dropped.cbegin(), dropped.cend(), id) == dropped.cend()) {
                    dropped.push_back(id);
                }
            }
        }
    }
    return dropped;
}

bool KnowledgeStore::settle(const QUuid& id, KnowledgeProbationCheck::Verdict verdict, const QDateTime& now)
{
    const auto found = find(id);
    if (found == base_.entries.end() || !found->probation) {
        return false;
    }
    KnowledgeEntry& note = *found;
    KnowledgeProbation trial = *note.probation;
    trial.lastCheck = now;
    switch (verdict) {
    case KnowledgeProbationCheck::Verdict::newer: trial.wins += 1; break;
    case KnowledgeProbationCheck::Verdict::earlier: trial.losses += 1; break;
    case KnowledgeProbationCheck::Verdict::even: break;
    }
    if (trial.isWon()) {
        note.probation.reset();
        return true;
    }
    if (!trial.isLost()) {
        note.probation = trial;
        return false;
    }
    if (!trial.text) {
        // The note was new when its trial began; there is nothing to go back to.
        base_.entries.erase(found);
        return true;
    }
    KnowledgeRevision::keep({note.subject, note.text, note.changed, now, KnowledgeChangeReason::reverted,
                             QStringLiteral("Changed back after drafts with it came out further from what you sent")},
                            note.earlier);
    note.text = *trial.text;
    note.subject = trial.subject.value_or(note.subject);
    note.kind = trial.kind.value_or(note.kind);
    note.aliases = trial.aliases.value_or(note.aliases);
    // An earlier wording without a scope held generally.
    note.scope = trial.scope;
    note.changed = now;
    note.probation.reset();
    note.helped = 0;
    note.misled = 0;
    note.signal.changed();
    return true;
}
