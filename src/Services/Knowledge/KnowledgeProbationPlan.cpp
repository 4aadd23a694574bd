#include "Services/Knowledge/KnowledgeProbationPlan.h"

#include "Services/Companion/WrittenText.h"
#include "Services/Knowledge/KnowledgeGuidance.h"

#include <QSet>
#include <algorithm>

namespace KnowledgeProbationCheck {

namespace {

// Selected as for a draft while typing, without a budget so every note that matters can show up.
constexpr qint64 selectionLimit = 12;

bool canImitate(const WrittenMessage& message, const QDateTime& now)
{
    return message.source == KnowledgeSource::typed && message.date.msecsTo(now) <= messageAgeSeconds * 1000
        && WrittenText::wordCount(message.written) >= fewestWords;
}

bool canTry(const KnowledgeEntry& note, bool includesDictated, const QDateTime& now)
{
    return note.probation && !note.isDoubtful() && (includesDictated || !note.learnedFromDictation)
        && (!note.probation->lastCheck || note.probation->lastCheck->msecsTo(now) >= restSeconds * 1000);
}

bool isListed(const std::vector<KnowledgeEntry>& notes, const QUuid& id)
{
    return std::any_of(notes.cbegin(), notes.cend(), [&](const KnowledgeEntry& note) { return note.id == id; });
}

}

std::optional<Item> plan(const std::vector<KnowledgeEntry>& entries, const std::vector<WrittenMessage>& messages,
                         const KnowledgeIndex& index, bool includesDictated, qsizetype checksToday,
                         const std::optional<QString>& writer, const QDateTime& now)
{
    if (checksToday >= checksPerDay) {
        return std::nullopt;
    }
    std::vector<const WrittenMessage*> usable;
    for (const WrittenMessage& message : messages) {
        if (canImitate(message, now)) {
            usable.push_back(&message);
        }
    }
    if (usable.empty()) {
        return std::nullopt;
    }
    std::vector<const KnowledgeEntry*> candidates;
    for (const KnowledgeEntry& note : entries) {
        if (canTry(note, includesDictated, now)) {
            candidates.push_back(&note);
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const KnowledgeEntry* a, const KnowledgeEntry* b) {
        return a->probation->since < b->probation->since;
    });

    // One selection per message, made when a candidate first needs it.
    std::vector<std::optional<std::vector<KnowledgeEntry>>> selections(usable.size());
    const auto selection = [&](std::size_t position) -> const std::vector<KnowledgeEntry>& {
        if (!selections[position]) {
            const WrittenMessage& message = *usable[position];
            const KnowledgeQuery query =
                KnowledgeGuidance::query(message.written, message.appName, message.surface, message.windowTitle,
                                         message.recipients, message.context, writer);
            selections[position] = index.select(query, KnowledgePurpose::suggesting, selectionLimit,
                                                KnowledgeIndex::noLimit, 0, includesDictated, now);
        }
        return *selections[position];
    };
    for (const KnowledgeEntry* candidate : candidates) {
        for (std::size_t position = usable.size(); position-- > 0;) {
            if (usable[position]->date > candidate->probation->since && isListed(selection(position), candidate->id)) {
                return Item {*candidate, *usable[position], selection(position)};
            }
        }
    }
    return std::nullopt;
}

std::vector<KnowledgeEntry> earlier(const std::vector<KnowledgeEntry>& notes, const KnowledgeEntry& changed,
                                    const std::vector<KnowledgeEntry>& all, bool includesDictated)
{
    const auto position =
        std::find_if(notes.cbegin(), notes.cend(), [&](const KnowledgeEntry& note) { return note.id == changed.id; });
    if (!changed.probation || position == notes.cend()) {
        return notes;
    }
    const KnowledgeProbation& trial = *changed.probation;
    std::vector<KnowledgeEntry> result = notes;
    const auto at = result.begin() + (position - notes.cbegin());
    if (trial.text) {
        at->text = *trial.text;
        at->subject = trial.subject.value_or(at->subject);
        at->scope = trial.scope;
        at->probation.reset();
        return result;
    }
    const auto inserted = result.erase(at);
    std::vector<KnowledgeEntry> replaced;
    for (const QUuid& id : changed.overrides) {
        const auto found =
            std::find_if(all.cbegin(), all.cend(), [&](const KnowledgeEntry& note) { return note.id == id; });
        if (found == all.cend() || found->isDoubtful() || (!includesDictated && found->learnedFromDictation)
            || isListed(result, id) || isListed(replaced, id)) {
            continue;
        }
        replaced.push_back(*found);
    }
    result.insert(inserted, replaced.cbegin(), replaced.cend());
    return result;
}

std::vector<KnowledgeEntry> earlierNotes(const Item& item, const std::vector<KnowledgeEntry>& all,
                                         bool includesDictated)
{
    return earlier(item.notes, item.entry, all, includesDictated);
}

}
