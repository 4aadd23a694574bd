#include "Services/Fields/ScreenDraftReader.h"
#include "Services/Observation/WritingObservation.h"

namespace {

// How long the ask stays open after its reading came in, so that the look made from it is an
// asked one.
constexpr qint64 askedAfterReading = 250;

bool holds(const std::function<bool()>& condition)
{
    return condition && condition();
}

}

bool WritingObservation::followScreenDraft(qint64 pid, const App& app, const WritingFieldPointer& focused, bool isAsked)
{
    if (!desktop_.screenDrafts || !policy_.suggests || !focused) {
        return false;
    }
    // The role is read first: most focused elements that are no text input are no canvas either,
    // and need no further reads.
    const std::optional<QString> role = desktop_.role(*focused);
    if (!role || !ScreenDraftReader::canvasRoles().contains(*role)) {
        return false;
    }
    const QString bundleIdentifier = app.bundleIdentifier.value_or(QString());
    if (!ScreenDraftReader::permits(bundleIdentifier, focused->isProtected(), focused->webPage().isWeb, role,
                                    policy_.excludesApp(bundleIdentifier))) {
        return false;
    }

    // An asked tick takes a reading from before its ask only once the reading made for it is in.
    if (screenRequestedAt_ == screenCompletedAt_ && (!isAsked || screenCompletedAt_ == askedAt_)) {
        std::optional<ScreenDraftReading> cached = desktop_.screenDrafts->cached(pid);
        if (cached && hasFocusOf(*cached, *focused, pid)) {
            screenDraft_ = std::move(cached);
            send(screenLook(*screenDraft_, app, isAsked));
            return true;
        }
    }
    screenDraft_.reset();
    if (!isAsked) {
        return false;
    }

    const auto refuse = [&](NoDraftReason::Case reason) {
        tell(NoDraft {NoDraftReason(reason), desktop_.fieldFrame(*focused), std::nullopt});
        return true;
    };
    if (!holds(desktop_.readsScreenText)) {
        return refuse(NoDraftReason::Case::screenReadingOff);
    }
    if (!holds(desktop_.mayCaptureScreen)) {
        return refuse(NoDraftReason::Case::screenRecordingNeeded);
    }
    if (!holds(desktop_.screenDraftConsent)) {
        return refuse(NoDraftReason::Case::screenDraftConsent);
    }
    if (screenRequestedAt_ != askedAt_) {
        requestScreenReading(pid, *askedAt_);
    }
    if (desktop_.screenDrafts->isReading()) {
        return true;
    }
    return screenFailedAt_ == askedAt_;
}

bool WritingObservation::hasFocusOf(const ScreenDraftReading& reading, const WritingField& field, qint64 pid) const
{
    // The focus the app reports, else the element itself: what the reader recorded the reading
    // under.
    const std::optional<WritingFocus> focus = desktop_.focusEvidence(field, pid);
    return focus && focus->element == reading.target.focus.element;
}

WritingLook WritingObservation::screenLook(const ScreenDraftReading& reading, const App& app, bool isAsked) const
{
    const auto clock = desktop_.readingClock ? desktop_.readingClock() : std::chrono::steady_clock::now();
    return WritingLook {
        .field = reading.id,
        .bundleIdentifier = app.bundleIdentifier.value_or(QString()),
        .appName = app.name.value_or(QString()),
        .surface = InterfaceSurface::document,
        .windowTitle = std::nullopt,
        .site = std::nullopt,
        .before = {},
        .after = {},
        .hasSelection = false,
        .selected = {},
        .isEmpty = false,
        .nearby = reading.text,
        .recipients = {},
        .hasTyped = false,
        .idle = std::max(0.0, std::chrono::duration<double>(clock - reading.read).count()),
        .caret = reading.anchor(),
        .isAsked = isAsked,
        .location = 0,
        .length = 0,
        .textScope = WritingTextScope::screenContext,
        .visualConsent = reading.consent,
        .screenLayout = reading.layout,
        .screenInsertion = reading.insertion,
        .screenPrepared = reading.insertion.has_value(),
        .screenRevision = reading.revision,
    };
}

void WritingObservation::requestScreenReading(qint64 pid, const QDateTime& asked)
{
    screenRequestedAt_ = asked;
    if (!saidReading_) {
        saidReading_ = true;
        outlet_.reading(std::nullopt, false);
    }
    // The reader answers on a thread of its own, possibly after this observation is gone: only
    // the copied way back to the queue is touched there.
    desktop_.screenDrafts->request(
        pid, [later = outlet_.later, this, asked, pid](std::optional<ScreenDraftReading> reading) {
            later([this, reading = std::move(reading), asked, pid] { screenReadingFinished(reading, asked, pid); });
        });
}

void WritingObservation::screenReadingFinished(const std::optional<ScreenDraftReading>& reading, const QDateTime& asked,
                                               qint64 pid)
{
    if (askedAt_ != asked) {
        return;
    }
    if (reading) {
        screenCompletedAt_ = asked;
        askedUntil_ = desktop_.now().addMSecs(askedAfterReading);
    } else {
        // Once the user switched to another app there is nothing to point at.
        const std::optional<App> front = desktop_.frontApp();
        if (front && front->processIdentifier == pid) {
            screenFailedAt_ = asked;
            tell(NoDraft {NoDraftReason(NoDraftReason::Case::screenUnreadable), std::nullopt, std::nullopt});
        }
    }
    arm(0);
}
