#include "Services/Companion/SuggestionDisplay.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Services/Companion/WritingNoticeDisplay.h"

void WritingCompanionService::accept(Shown shown)
{
    if (accepting_) {
        return;
    }
    const std::optional<QString> rest = WritingSuggestions::remainder(shown.text, shown.typed);
    if (!mayUse(shown.look) || !rest) {
        close(false);
        return;
    }
    accepting_ = shown.id;
    acceptanceDeclined_ = false;
    hideSuggestion();
    const WritingAcceptedSpan span {shown.id, shown.typed + *rest, shown.look.before, shown.look.after};
    insert(*rest, shown.look.field, shown.place, span,
           [self = QPointer(this), shown, rest = *rest](WritingInsertionResult result) {
               if (!self) {
                   return;
               }
               self->settledAcceptance(result, [&](bool declined) {
                   self->explainAcceptance(result, shown.look);
                   switch (result) {
                   case WritingInsertionResult::inserted: {
                       Shown taken = shown;
                       taken.typed += rest;
                       taken.taken += rest;
                       self->record(taken, false);
                       break;
                   }
                   case WritingInsertionResult::submitted:
                   case WritingInsertionResult::uncertain: self->record(shown, false); break;
                   case WritingInsertionResult::notAttempted:
                       if (!self->returnToHeld(shown, declined)) {
                           self->record(shown, false);
                       }
                       break;
                   }
               });
           });
}

bool WritingCompanionService::accept(Shown shown, const std::function<std::optional<QString>(const QString&)>& part)
{
    if (accepting_) {
        return true;
    }
    const std::optional<QString> rest = WritingSuggestions::remainder(shown.text, shown.typed);
    const std::optional<QString> piece = rest ? part(*rest) : std::nullopt;
    if (shown.kind == Kind::rewrite || shown.place || shown.look.textScope != WritingTextScope::field || !rest
        || !WritingSuggestions::leavesMore(piece, *rest)) {
        close(false);
        return false;
    }
    accepting_ = shown.id;
    acceptingPart_ = *piece;
    acceptanceDeclined_ = false;
    const WritingAcceptedSpan span {shown.id, shown.typed + *piece, shown.look.before, shown.look.after};
    insert(*piece, shown.look.field, std::nullopt, span,
           [self = QPointer(this), shown, piece = *piece](WritingInsertionResult result) {
               if (!self) {
                   return;
               }
               self->settledAcceptance(result, [&](bool declined) {
                   self->explainAcceptance(result, shown.look);
                   const bool onScreen = self->shown_ && self->shown_->id == shown.id;
                   if (result == WritingInsertionResult::inserted) {
                       Shown next = shown;
                       next.typed += piece;
                       next.taken += piece;
                       const std::optional<QString> left = WritingSuggestions::remainder(next.text, next.typed);
                       if (onScreen && left) {
                           self->setShown(next);
                           if (auto* display = self->panel()) {
                               display->show(*left, next.kind, next.caret, true, false);
                           }
                       } else {
                           self->record(next, declined);
                       }
                       return;
                   }
                   switch (result) {
                   case WritingInsertionResult::notAttempted:
                       if (onScreen) {
                           self->close(false);
                       } else {
                           self->returnToHeld(shown, declined);
                       }
                       break;
                   case WritingInsertionResult::submitted:
                       if (onScreen) {
                           self->hideSuggestion();
                       }
                       break;
                   case WritingInsertionResult::uncertain:
                       if (onScreen) {
                           self->hideSuggestion();
                       }
                       self->record(shown, false);
                       break;
                   case WritingInsertionResult::inserted: break;
                   }
               });
           });
    return true;
}

bool WritingCompanionService::returnToHeld(const Shown& shown, bool declined)
{
    if (!policy_.suggests || declined || !shown.typed.isEmpty() || !shown.heldSince) {
        return false;
    }
    hold({shown.look, shown.text, shown.kind, shown.notes, *shown.heldSince, true, std::nullopt});
    return true;
}

void WritingCompanionService::insert(const QString& text, const QUuid& field, const std::optional<TextRange>& place,
                                     const WritingAcceptedSpan& ownership,
                                     std::function<void(WritingInsertionResult)> completion)
{
    if (insertText_) {
        // An unconfirmed insertion may have landed: learning must not take it for the user's.
        insertText_(
            text, field, place,
            [self = QPointer(this), text, field, completion = std::move(completion)](WritingInsertionResult result) {
                if (result == WritingInsertionResult::uncertain && self && self->observer_) {
                    self->observer_->exclude(text, true, field);
                }
                completion(result);
            });
        return;
    }
    if (!observer_) {
        completion(WritingInsertionResult::notAttempted);
        return;
    }
    observer_->insert(
        text, field, place, ownership,
        [self = QPointer(this), completion = std::move(completion)](WritingObserver::Insertion insertion) {
            using Case = WritingObserver::Insertion::Case;
            switch (insertion.kind()) {
            case Case::needsPaste:
                if (self && self->observer_) {
                    self->observer_->paste(insertion.ticket(), completion);
                }
                return;
            case Case::inserted: completion(WritingInsertionResult::inserted); return;
            case Case::unavailable: completion(WritingInsertionResult::notAttempted); return;
            case Case::uncertain: completion(WritingInsertionResult::uncertain); return;
            case Case::pasted:
                if (self) {
                    self->setProblem(std::nullopt);
                }
                completion(WritingInsertionResult::submitted);
                return;
            }
        });
}

void WritingCompanionService::settledAcceptance(WritingInsertionResult result,
                                                const std::function<void(bool declined)>& update)
{
    const std::optional<std::pair<QUuid, Key>> queued = std::exchange(queuedAcceptance_, std::nullopt);
    const bool declined = std::exchange(acceptanceDeclined_, false);
    accepting_.reset();
    acceptingPart_.clear();
    update(declined);
    if (result == WritingInsertionResult::inserted && queued && shown_ && shown_->id == queued->first) {
        handle(queued->second);
    }
}

void WritingCompanionService::explainAcceptance(WritingInsertionResult result, const WritingLook& look)
{
    if (result == WritingInsertionResult::inserted || result == WritingInsertionResult::submitted) {
        setProblem(std::nullopt);
        return;
    }
    const NoDraftReason reason(result == WritingInsertionResult::notAttempted
                                   ? NoDraftReason::Case::insertionNotSent
                                   : NoDraftReason::Case::insertionUnconfirmed);
    setProblem(reason.title() + QStringLiteral(". ") + reason.detail().value_or(QString()));
    if (!policy_.suggests || isDictating_ || !latestLook_ || latestLook_->field != look.field) {
        return;
    }
    // The notice would stand beside a field of an app the user has left.
    if (observer_ && frontApp_() != look.bundleIdentifier) {
        return;
    }
    if (auto* display = notice()) {
        display->show(NoDraft {reason, std::nullopt, latestLook_->caret ? latestLook_->caret : look.caret});
    }
}
