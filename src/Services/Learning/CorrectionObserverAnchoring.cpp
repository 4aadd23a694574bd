#include "Services/Learning/CorrectionObserver.h"

#include "Utilities/AppLogger.h"
#include "Utilities/MainThread.h"

namespace {

constexpr int looksBeforeGivingUp = 8;
constexpr double betweenLooks = 0.4;
constexpr double whileInBackground = 2.0;
constexpr double longestSearch = 600;
constexpr double firstFollowingLook = 0.8;

}

void CorrectionObserver::anchor(SpanPointer span, const SessionPointer& session)
{
    if (isExcluded(*session) || span->started.msecsTo(environment_.now()) >= longestSearch * 1000) {
        remove(session);
        resumePaused();
        return;
    }
    // Only looks made while the app is in front count.
    if (environment_.frontProcess() != session->pid) {
        schedule(session, whileInBackground);
        return;
    }
    ++span->attempts;
    const WritingFieldPointer candidate = environment_.focusedField(session->pid, true);
    if (candidate && looksAt(*span, candidate)) {
        follow(span, session, candidate);
    } else if (span->attempts < looksBeforeGivingUp) {
        schedule(session, betweenLooks);
    } else {
        giveUp(span, session);
    }
}

bool CorrectionObserver::looksAt(CorrectionSpan& span, const WritingFieldPointer& candidate)
{
    if (!candidate->isTextInput() || candidate->isProtected()) {
        return false;
    }
    if (!span.record.surfaceIsKnown) {
        span.resolveSurface(candidate->surface(span.record.bundleIdentifier));
    }
    // A terminal's text view may say it is not editable; its screen is still read.
    if (candidate->isEditable() == false && !span.readsScreen
        && candidate->surface(span.record.bundleIdentifier) != InterfaceSurface::terminal) {
        return false;
    }
    return CorrectionFieldReading::findPaste(span, *candidate) && span.tracker.anchor.has_value();
}

void CorrectionObserver::follow(const SpanPointer& span, const SessionPointer& session,
                                const WritingFieldPointer& field)
{
    session->field = field;
    session->place = environment_.place(*field);
    session->inputAtLastRead = input().revision;

    // Older sessions of this very field are followed by this one from now on.
    const std::vector<SessionPointer> snapshot = sessions_;
    for (const SessionPointer& other : snapshot) {
        if (other != session && other->pid == session->pid && other->field && other->field->isSame(*field)) {
            session->spans.insert(session->spans.end(), other->spans.begin(), other->spans.end());
            other->spans.clear();
            remove(other);
        }
    }
    const qsizetype at = *span->tracker.anchor;
    const qsizetype length = span->tracker.length;
    const std::vector<SpanPointer> older = session->spans;
    for (const SpanPointer& earlier : older) {
        // A paste into the middle of an older span has changed it beyond following.
        if (earlier->tracker.contains(at)) {
            close(earlier, *session, earlier->tracker.settled, DictationFollowing::anotherPaste);
        } else {
            earlier->tracker.accountForInsertion(at, length);
        }
    }
    session->spans.push_back(span);
    session->pending.reset();
    AppLogger::info(
        QStringLiteral("Following a dictation in a %1 field%2")
            .arg(toRaw(span->record.scope.surface), span->readsScreen ? QStringLiteral(" on its screen") : QString()),
        AppLogger::category("Learning"));
    enforceFieldLimit(session);
    resumePaused();
    schedule(session, firstFollowingLook);
}

void CorrectionObserver::giveUp(const SpanPointer& span, const SessionPointer& session)
{
    AppLogger::info(QStringLiteral("Could not find a dictation in its %1 field after %2 looks, so nothing is "
                                   "learned from it")
                        .arg(toRaw(span->record.scope.surface))
                        .arg(span->attempts),
                    AppLogger::category("Learning"));
    MainThread::post([report = report_, record = span->record] { report(record, DictationFollowing::notFound); });

    // The paste that was not found went somewhere in this app, so what was followed there can no
    // longer be trusted: the focused field's sessions, or every one when none is focused.
    const WritingFieldPointer focused =
        environment_.frontProcess() == session->pid ? environment_.focusedField(session->pid, false) : nullptr;
    const std::vector<SessionPointer> snapshot = sessions_;
    for (const SessionPointer& other : snapshot) {
        if (other == session || other->pid != session->pid) {
            continue;
        }
        if (!focused || (other->field && focused->isSame(*other->field))) {
            closeAll(*other, DictationFollowing::anotherPaste);
            remove(other);
        }
    }
    remove(session);
    resumePaused();
}

void CorrectionObserver::enforceFieldLimit(const SessionPointer& keeping)
{
    while (sessions_.size() > std::size_t(mostSessions)) {
        const auto oldest = std::find_if(sessions_.begin(), sessions_.end(),
                                         [&](const SessionPointer& other) { return other != keeping; });
        if (oldest == sessions_.end()) {
            return;
        }
        const SessionPointer closing = *oldest;
        closeAll(*closing, DictationFollowing::tooManyFields);
        remove(closing);
    }
}
