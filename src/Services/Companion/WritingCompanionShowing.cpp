#include "Services/Companion/SuggestionDisplay.h"
#include "Services/Companion/SuggestionTally.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Utilities/AppLogger.h"

bool WritingCompanionService::handle(const Key& key)
{
    using Case = Key::Case;
    if (screenChoice_) {
        if (!mayUse(screenChoice_->look)) {
            close(false);
            return key.isShortcut();
        }
        switch (key.kind()) {
        case Case::screenPosition:
            screenChoice_->choice.position =
                screenChoice_->choice.layout.moving(screenChoice_->choice.position, key.line(), key.character());
            showScreenChoice();
            return true;
        case Case::accept: confirmScreenChoice(screenChoice_->choice, screenChoice_->id); return true;
        case Case::screenPage: confirmScreenChoice(std::nullopt, screenChoice_->id); return true;
        case Case::dismiss: close(false); return true;
        default: close(false); return false;
        }
    }
    if (!shown_) {
        return false;
    }
    const bool takes =
        key.kind() == Case::accept || key.kind() == Case::acceptSentence || key.kind() == Case::acceptParagraph;
    if (accepting_ && takes) {
        queuedAcceptance_ = {shown_->id, key};
        return true;
    }
    switch (key.kind()) {
    case Case::accept: accept(*shown_); return true;
    case Case::acceptSentence: return accept(*shown_, &WritingSuggestions::nextSentence);
    case Case::acceptParagraph: return accept(*shown_, &WritingSuggestions::nextParagraph);
    case Case::dismiss:
        dismissed_ = latestLook_ ? std::optional(Asked::of(*latestLook_)) : std::nullopt;
        close(true);
        return true;
    case Case::returnKey: close(!shown_->place.has_value()); return false;
    case Case::other:
    case Case::screenPage:
    case Case::screenPosition: close(false); return false;
    case Case::typed: break;
    }
    if (shown_->kind == Kind::rewrite) {
        close(true);
        return false;
    }
    if (shown_->look.textScope == WritingTextScope::screenContext || shown_->place) {
        close(false);
        return false;
    }
    const QString typed = shown_->typed + key.text();
    if (const auto rest = WritingSuggestions::remainder(shown_->text, typed)) {
        shown_->typed = typed;
        if (auto* display = panel()) {
            display->show(*rest, shown_->kind, shown_->caret, true, false);
        }
        return false;
    }
    close(!typed.startsWith(shown_->text));
    return false;
}

void WritingCompanionService::close(bool declined)
{
    if (!shown_) {
        hideSuggestion();
        return;
    }
    if (accepting_ == shown_->id) {
        acceptanceDeclined_ = declined;
        if (queuedAcceptance_ && queuedAcceptance_->first == shown_->id) {
            queuedAcceptance_.reset();
        }
        hideSuggestion();
        return;
    }
    record(*shown_, declined);
    if (!declined && shown_->typed.isEmpty() && shown_->heldSince) {
        hold({shown_->look, shown_->text, shown_->kind, shown_->notes, *shown_->heldSince, true, std::nullopt});
    }
    hideSuggestion();
}

void WritingCompanionService::hideSuggestion()
{
    setShown(std::nullopt);
    screenChoice_.reset();
    if (auto* display = panel()) {
        display->hide();
    }
}

bool WritingCompanionService::present(const QString& text, Kind kind, const WritingLook& look, const QString& key,
                                      const QRectF& caret, const std::vector<QUuid>& notes,
                                      const std::optional<TextRange>& place, const std::optional<double>& heldSince,
                                      bool isNew)
{
    if (!mayUse(look)) {
        return false;
    }
    auto* display = panel();
    if (!display) {
        return false;
    }
    display->setUsesCurrentSelection(look.textScope == WritingTextScope::screenContext);
    display->setContinuationHint(look.screenInsertion ? std::optional(look.screenInsertion->hint()) : std::nullopt);
    qCInfo(AppLogger::companion(), "Showing a %s", qUtf8Printable(WritingSuggestions::toRaw(kind)));
    const bool partial = !place && look.textScope == WritingTextScope::field;
    if (!display->show(text, kind, caret, partial, true)) {
        setProblem(QString::fromLatin1(keyWatchProblem));
        return false;
    }
    setProblem(std::nullopt);
    if (isNew) {
        ++suggestionsShown_;
        emit suggestionsShownChanged();
        if (look.textScope == WritingTextScope::field) {
            const QDateTime now = now_();
            store_.recordUse(notes, now);
            tally_.record(SuggestionTally::Event::shown, look.surface, heldSince.has_value(), now);
        }
    }
    setShown(Shown {QUuid::createUuid(), look, text, kind, key, notes, caret, {}, {}, place, heldSince});
    return true;
}

void WritingCompanionService::reveal(const Held& held, const WritingLook& look, bool moved)
{
    if (placing_ || (moved && look.textScope != WritingTextScope::field)) {
        return;
    }
    const WritingLook& placing = moved ? held.look : look;
    const qsizetype position = placing.location + placing.length;
    placing_ = true;
    if (!observer_) {
        place(std::nullopt, look, held, moved);
        return;
    }
    observer_->caret(position, look.field,
                     [self = QPointer(this), look, held, moved](const std::optional<QRectF>& rect) {
                         if (self) {
                             self->place(rect, look, held, moved);
                         }
                     });
}

void WritingCompanionService::place(const std::optional<QRectF>& rect, const WritingLook& look, const Held& held,
                                    bool moved)
{
    placing_ = false;
    if (shown_ || isDictating_ || !latestLook_ || latestLook_->field != look.field) {
        return;
    }
    const WritingLook latest = *latestLook_;
    if (reading(latest, held.look) != (moved ? Return::cursorMoved : Return::asLeft)) {
        return;
    }
    std::optional<QRectF> caret = rect ? rect : latest.caret;
    if (!caret && latest.field == held.look.field) {
        caret = held.look.caret;
    }
    if (!caret) {
        return;
    }
    const auto found = std::find_if(held_.begin(), held_.end(),
                                    [&](const Held& entry) { return entry.look.field == held.look.field; });
    if (found == held_.end()) {
        return;
    }
    const qsizetype index = found - held_.begin();
    stopAsYouType(latest.field);
    const WritingLook& target = moved ? held.look : latest;
    const auto where = moved ? std::optional(TextRange {held.look.location, held.look.length}) : std::nullopt;
    if (present(held.text, held.kind, target, key(target), *caret, held.notes, where, held.date, !held.wasShown)) {
        if (index < qsizetype(held_.size()) && held_[index].look.field == held.look.field) {
            held_.erase(held_.begin() + index);
        }
        updatePin();
    }
}
