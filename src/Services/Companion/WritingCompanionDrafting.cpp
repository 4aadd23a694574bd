#include "Services/Companion/SuggestionDisplay.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Services/Companion/WritingNoticeDisplay.h"
#include "Utilities/AppLogger.h"

#include <algorithm>

namespace {

// How long an asked draft waits for a reading of the focused field, and how long more once field
// observation found the field and reads it.
constexpr double firstWait = 2.5;
constexpr double readingWait = 8;

// What the user may have changed since an abstaining request was made.
bool sameText(const WritingLook& a, const WritingLook& b)
{
    return a.before == b.before && a.after == b.after && a.selected == b.selected && a.hasSelection == b.hasSelection
        && a.nearby == b.nearby && a.recipients.to == b.recipients.to && a.recipients.copied == b.recipients.copied
        && a.windowTitle == b.windowTitle && a.site == b.site && a.surface == b.surface;
}

}

void WritingCompanionService::draftNow(bool explains)
{
    stopWaitingForDraft();
    if (auto* notices = notice()) {
        notices->hide();
    }
    qCInfo(AppLogger::companion(), "Draft asked: suggests %d, dictating %d, observer %d", policy_.suggests,
           isDictating_, observer_ != nullptr);
    if (policy_.suggests && !isDictating_) {
        if (observer_) {
            draftExplains_ = explains;
            prepareFrontApp_();
            observer_->lookNow();
        } else if (latestLook_ && latestLook_->caret) {
            prepareDraft(*latestLook_, explains);
            return;
        } else {
            draftExplains_ = explains;
        }
        waitForDraft(firstWait);
        return;
    }
    const State state = loadState_();
    if (isDictating_) {
        explain(std::nullopt, explains);
        return;
    }
    const auto reason = NoDraftReason::notReady(state.companion.readiness(state.rewriting));
    if (!reason) {
        explain(std::nullopt, explains);
        return;
    }
    explain(NoDraft {*reason, std::nullopt, latestLook_ ? latestLook_->caret : std::nullopt}, explains);
}

void WritingCompanionService::waitForDraft(double seconds)
{
    draftWanted_ = scheduler_.after(seconds, [self = QPointer(this)] {
        if (!self || !self->draftWanted_) {
            return;
        }
        const std::optional<NoDraft> reason = std::exchange(self->unreadable_, std::nullopt);
        self->stopWaitingForDraft();
        self->cannotDraft(reason, self->draftExplains_);
    });
}

void WritingCompanionService::readingField(const std::optional<QRectF>& caret, bool rewrites)
{
    if (!draftWanted_ || draftFieldFound_) {
        return;
    }
    qCInfo(AppLogger::companion(), "The asked field was found; waiting for its reading");
    draftFieldFound_ = true;
    if (!request_) {
        showsEarlyProgress_ = true;
        setDrafting(true);
        if (showsProgressAtCursor_ && caret) {
            if (auto* display = panel()) {
                display->showProgress(rewrites ? Kind::rewrite : Kind::draft, *caret);
            }
        }
    }
    waitForDraft(readingWait);
}

void WritingCompanionService::cannotRead(const NoDraft& noDraft)
{
    if (!draftWanted_) {
        return;
    }
    if (!noDraft.reason.isSettled()) {
        unreadable_ = noDraft;
        return;
    }
    stopWaitingForDraft();
    explain(noDraft, draftExplains_);
}

void WritingCompanionService::cannotDraft(const std::optional<NoDraft>& noDraft, bool explains)
{
    qCInfo(AppLogger::companion(), "No field read in time: %s",
           noDraft ? qUtf8Printable(noDraft->reason.logName()) : "no reason");
    explain(noDraft, explains);
}

void WritingCompanionService::explain(const std::optional<NoDraft>& noDraft, bool explains)
{
    if (!explains) {
        return;
    }
    if (!noDraft) {
        beep_();
        return;
    }
    auto* notices = notice();
    if (!notices) {
        return;
    }
    if (noDraft->reason.kind() == NoDraftReason::Case::noAccessibility) {
        notices->show(WritingNotice::accessibilityNeeded(), noDraft->area);
    } else {
        notices->show(*noDraft);
    }
}

void WritingCompanionService::draft(const WritingLook& look, bool explains)
{
    const bool excludesSite = policy_.excludesHost(look.site);
    const auto kind = policy_.excludesApp(look.bundleIdentifier) || excludesSite ? std::nullopt
                                                                                 : WritingSuggestions::kind(look, true);
    if (!kind) {
        std::optional<NoDraftReason> reason;
        if (excludesSite) {
            if (look.site) {
                reason = NoDraftReason::excludedSite(*look.site);
            }
        } else {
            reason = NoDraftReason::asking(look);
        }
        qCInfo(AppLogger::companion(), "No kind of draft fits; reason known %d", reason.has_value());
        explain(reason ? std::optional(NoDraft {*reason, std::nullopt, look.caret}) : std::nullopt, explains);
        return;
    }
    if (shown_) {
        auto* display = panel();
        if (shown_->look.field == look.field && shown_->kind == *kind && display && display->isVisible()) {
            return;
        }
        close(false);
    }
    std::vector<Held> taken;
    std::vector<Held> others;
    for (auto& reply : held_) {
        const bool forField = reply.look.field == look.field || isSamePlace(reply.look, look);
        (forField ? taken : others).push_back(std::move(reply));
    }
    if (!taken.empty()) {
        setHeld(std::move(others));
        leftUnused(taken);
    }
    if (request_ && requested_ && requested_->covers(look)) {
        qCInfo(AppLogger::companion(), "The draft being written already covers this field");
        requestIsAsked_ = true;
        requestExplains_ = explains;
        updatePin();
        return;
    }
    setAsideRequest(look.field);
    dismissed_.reset();
    ask(*kind, look, key(look), true, explains);
}

void WritingCompanionService::explainMissing(const NoDraftReason& reason, const QUuid& request, const WritingLook& look)
{
    const bool explains = request == requestID_ && requestExplains_;
    if (isDictating_ || !policy_.suggests || !latestLook_ || latestLook_->field != look.field) {
        return;
    }
    if (reason.kind() == NoDraftReason::Case::insufficientContext && !sameText(*latestLook_, look)) {
        return;
    }
    if (!explains) {
        return;
    }
    auto* notices = notice();
    if (!notices) {
        return;
    }
    if (reason.kind() == NoDraftReason::Case::noAccessibility) {
        notices->show(WritingNotice::accessibilityNeeded(), std::nullopt);
        return;
    }
    notices->show(NoDraft {reason, std::nullopt, latestLook_->caret ? latestLook_->caret : look.caret});
}
