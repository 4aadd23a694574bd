#include "Services/Fields/ScreenDrafts.h"
#include "Services/Observation/WritingObservation.h"

#include <algorithm>

namespace {

WritingObserverInsertion fromScreen(WritingInsertionResult result)
{
    using Case = WritingObserverInsertion::Case;
    switch (result) {
    case WritingInsertionResult::notAttempted: return WritingObserverInsertion(Case::unavailable);
    case WritingInsertionResult::inserted: return WritingObserverInsertion(Case::inserted);
    case WritingInsertionResult::submitted: return WritingObserverInsertion(Case::pasted);
    case WritingInsertionResult::uncertain: return WritingObserverInsertion(Case::uncertain);
    }
    return WritingObserverInsertion(Case::unavailable);
}

}

TextRange WritingObservation::anchorRange(TextRange selection, qsizetype count)
{
    const qsizetype start = std::max<qsizetype>(0, selection.location - anchorReach);
    const qsizetype end = selection.end() + std::min(anchorReach, count - selection.end());
    return TextRange {start, end - start};
}

std::optional<WritingPasteTicket> WritingObservation::ticket(const WritingFieldPointer& target, quint64 revision)
{
    if (target->isProtected() || target->isEditable() == false) {
        return std::nullopt;
    }
    const std::optional<qsizetype> count = target->characterCount();
    const std::optional<TextRange> selection = target->selectedRange();
    if (!count || !selection || selection->location < 0 || selection->length < 0 || selection->end() > *count) {
        return std::nullopt;
    }
    const TextRange anchored = anchorRange(*selection, *count);
    QString anchor;
    if (anchored.length > 0) {
        const std::optional<QString> read = target->text(anchored);
        if (!read) {
            return std::nullopt;
        }
        anchor = *read;
    }
    return WritingPasteTicket {target, revision, *selection, *count, anchored, anchor};
}

bool WritingObservation::excludes(const Entry& entry) const
{
    return policy_.excludesApp(entry.bundleIdentifier) || (entry.site && policy_.excludesHost(entry.site));
}

void WritingObservation::prepareInsertion(const QString& text, const QUuid& field,
                                          const std::optional<TextRange>& range,
                                          const std::optional<WritingAcceptedSpan>& span,
                                          std::optional<quint64> revision, bool watchesInput,
                                          const std::function<void(Insertion)>& report)
{
    pendingPaste_.reset();
    if (!watchesInput || !revision) {
        report(Insertion(Insertion::Case::unavailable));
        return;
    }
    if (screenDraft_ && screenDraft_->id == field) {
        insertScreenDraft(text, *screenDraft_, range, report);
        return;
    }
    report(prepareFollowed(text, field, range, span, *revision));
}

void WritingObservation::insertScreenDraft(const QString& text, const ScreenDraftReading& reading,
                                           const std::optional<TextRange>& range,
                                           const std::function<void(Insertion)>& report)
{
    if (range || !policy_.suggests || isPaused_ || !desktop_.screenDrafts
        || policy_.excludesApp(desktop_.appIdentity(reading.target.pid))) {
        report(Insertion(Insertion::Case::unavailable));
        return;
    }
    desktop_.screenDrafts->submit(text, reading,
                                  [report](WritingInsertionResult result) { report(fromScreen(result)); });
}

WritingObservation::Insertion WritingObservation::prepareFollowed(const QString& text, const QUuid& field,
                                                                  const std::optional<TextRange>& range,
                                                                  const std::optional<WritingAcceptedSpan>& span,
                                                                  quint64 revision)
{
    const Insertion unavailable(Insertion::Case::unavailable);
    if (!policy_.suggests || isPaused_) {
        return unavailable;
    }
    const auto found = std::ranges::find_if(entries_, [&](const EntryPointer& entry) { return entry->id == field; });
    if (found == entries_.end() || excludes(**found)) {
        return unavailable;
    }
    const EntryPointer entry = *found;
    const std::optional<App> front = desktop_.frontApp();
    if (!front || front->processIdentifier != entry->pid) {
        return unavailable;
    }
    WritingFieldPointer target = desktop_.focused(entry->pid, true);
    if (!target || !target->isSame(*entry->field) || target->isProtected()) {
        return unavailable;
    }
    if (range) {
        if (!target->select(*range)) {
            return unavailable;
        }
        target = desktop_.focused(entry->pid, true);
        if (!target || !target->isSame(*entry->field) || target->selectedRange() != range) {
            return unavailable;
        }
    }
    if (desktop_.inputRevision() != revision) {
        return unavailable;
    }
    const std::optional<WritingPasteTicket> ticket =
        desktop_.watchesInput() ? WritingObservation::ticket(target, revision) : std::nullopt;
    const std::optional<WritingFocus> focus = desktop_.focusEvidence(*target, entry->pid);
    if (desktop_.inputRevision() != revision || !ticket || !focus) {
        return unavailable;
    }
    // Runs on this queue, as the paste asks it only there.
    std::function<bool()> mayRead = [this, entry] { return policy_.suggests && !isPaused_ && !excludes(*entry); };
    pendingPaste_ = PendingPaste {
        .id = QUuid::createUuid(),
        .transaction = outlet_.preparePaste(text, entry->pid, entry->surface, *ticket, *focus, std::move(mayRead)),
        .entry = entry,
        .text = text,
        .span = span,
    };
    return Insertion::needsPaste(pendingPaste_->id);
}

std::optional<WritingObservation::StartedPaste> WritingObservation::startPaste(const QUuid& ticket)
{
    if (!pendingPaste_ || pendingPaste_->id != ticket) {
        return std::nullopt;
    }
    const PendingPaste pending = *std::exchange(pendingPaste_, std::nullopt);
    if (inFlight_.contains(pending.entry->id)) {
        return std::nullopt;
    }
    auto acceptance = std::make_shared<WritingAcceptance>(pending.entry->draft.generation, pending.text, pending.span);
    inFlight_[pending.entry->id] = acceptance;
    return StartedPaste {pending.transaction, pending.entry, std::move(acceptance)};
}

void WritingObservation::settle(const StartedPaste& paste, WritingInsertionResult result)
{
    const auto found = inFlight_.find(paste.entry->id);
    if (found == inFlight_.end() || found->second != paste.acceptance) {
        return;
    }
    inFlight_.erase(found);
    paste.acceptance->settle(result, paste.entry->draft);
}

void WritingObservation::exclude(const QString& text, bool inserted, const QUuid& field)
{
    for (const EntryPointer& entry : entries_) {
        if (entry->id == field) {
            entry->draft.exclude(text, inserted, std::nullopt);
            return;
        }
    }
}
