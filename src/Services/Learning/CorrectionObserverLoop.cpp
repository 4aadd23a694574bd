#include "Services/Learning/CorrectionObserver.h"

#include "Services/Learning/InputActivity.h"

namespace {

constexpr double lookWhileWatched = 0.15;
constexpr double lookWhileUnwatched = 0.8;
constexpr double lookWhileUnreadable = 2.0;
constexpr double shortestKeyAge = 0.1;
constexpr double typingPause = 0.25;
constexpr double margin = 0.02;
constexpr double longestWhileTyping = 2.0;
constexpr double rereadInterval = 0.8;
constexpr double longestFollowing = 600;

double secondsBetween(const QDateTime& earlier, const QDateTime& later)
{
    return earlier.msecsTo(later) / 1000.0;
}

}

std::optional<double> CorrectionObserver::readingDelay(const QDateTime& now, bool watchesInput,
                                                       const QDateTime& lastKey, const QDateTime& lastRead,
                                                       const QDateTime& keyAtLastRead)
{
    if (!watchesInput) {
        return std::nullopt;
    }
    const double sinceKey = secondsBetween(lastKey, now);
    const double sinceRead = secondsBetween(lastRead, now);
    const bool typedSinceRead = lastKey > keyAtLastRead;
    if (sinceKey < typingPause) {
        // Continuous typing must not starve the reading.
        if (sinceRead >= longestWhileTyping) {
            return std::nullopt;
        }
        if (sinceKey < shortestKeyAge) {
            return shortestKeyAge - sinceKey + margin;
        }
        if (typedSinceRead) {
            return std::nullopt;
        }
        return typingPause - sinceKey + margin;
    }
    if (typedSinceRead || sinceRead >= rereadInterval) {
        return std::nullopt;
    }
    return std::min(rereadInterval - sinceRead, lookWhileWatched);
}

bool CorrectionObserver::mayReadTarget(qint64 targetPID, std::optional<qint64> activePID, bool sameField)
{
    return activePID == targetPID && sameField;
}

bool CorrectionObserver::hasTimedOut(const QDateTime& started, const QDateTime& now)
{
    return secondsBetween(started, now) >= longestFollowing;
}

void CorrectionObserver::schedule(const SessionPointer& session, double seconds)
{
    session->cancelTimer();
    const std::weak_ptr<CorrectionSession> weakSession = session;
    // The observer drops its waiting timers before it goes, so `this` outlives every one that runs.
    session->timer = environment_.after(worker_, seconds, [this, weakSession] {
        const SessionPointer looked = weakSession.lock();
        if (looked && isListed(looked) && !looked->isPaused) {
            tick(looked);
        }
    });
}

void CorrectionObserver::tick(const SessionPointer& session)
{
    if (session->pending) {
        anchor(session->pending, session);
        return;
    }
    if (!session->field || isExcluded(*session)) {
        remove(session);
        return;
    }
    const std::optional<qint64> front = environment_.frontProcess();
    const QDateTime now = environment_.now();
    const InputFacts facts = input();
    const bool quiet = facts.isAvailable && facts.revision - session->inputAtLastRead < 2;

    WritingFieldPointer focused;
    const bool isInFront = front == session->pid;
    if (isInFront) {
        if (const std::optional<double> wait =
                readingDelay(now, facts.isAvailable, facts.latestKey, session->lastRead, session->keyAtLastRead)) {
            schedule(session, *wait);
            return;
        }
        focused = environment_.focusedField(session->pid, false);
        if (focused
            && (focused->isSame(*session->field)
                || CorrectionFieldReading::takesOver(*focused, *session, environment_.place))) {
            session->field = focused;
        }
    }
    const bool sameField = focused && focused->isSame(*session->field);
    const bool mayRead = mayReadTarget(session->pid, front, sameField) && session->mayFollow(*session->field);
    // Turned into a password field or no longer a text input: never read it again.
    if (sameField && !mayRead) {
        remove(session);
        return;
    }
    if (isInFront && !mayRead && session->field->isGone()) {
        // A sent chat message often takes its field with it.
        const std::vector<SpanPointer> spans = session->spans;
        for (const SpanPointer& span : spans) {
            if (quiet) {
                span->tracker.adoptLatest();
            }
            close(span, *session, span->tracker.settled,
                  span->tracker.clearingSends ? DictationFollowing::sent : DictationFollowing::fieldClosed);
        }
        remove(session);
        return;
    }
    const std::vector<SpanPointer> spans = session->spans;
    for (const SpanPointer& span : spans) {
        if (hasTimedOut(span->started, now)) {
            close(span, *session,
                  mayRead ? CorrectionFieldReading::finalText(*span, session->field.get()) : span->tracker.settled,
                  DictationFollowing::timeLimit);
        }
    }
    if (session->spans.empty()) {
        remove(session);
        return;
    }
    if (!mayRead) {
        schedule(session, lookWhileUnreadable);
        return;
    }
    session->lastRead = now;
    session->keyAtLastRead = facts.latestKey;
    session->inputAtLastRead = facts.revision;
    if (std::optional<CorrectionPlace> place = environment_.place(*session->field)) {
        session->place = std::move(place);
    }
    readSpans(session, facts, now, quiet);
    if (session->spans.empty()) {
        remove(session);
    } else {
        schedule(session, facts.isAvailable ? lookWhileWatched : lookWhileUnwatched);
    }
}

void CorrectionObserver::readSpans(const SessionPointer& session, const InputFacts& facts, const QDateTime& now,
                                   bool quiet)
{
    const WritingFieldPointer field = session->field;
    const std::optional<qsizetype> count = field->characterCount();
    const std::vector<SpanPointer> spans = session->spans;
    for (const SpanPointer& span : spans) {
        CorrectionTracker& tracker = span->tracker;
        std::optional<CorrectionTracker::Step> step;
        if (span->readsScreen) {
            const std::optional<CorrectionFieldReading::FieldScreen> shown =
                CorrectionFieldReading::screen(*field, *span);
            if (shown) {
                step = tracker.observe(shown->screen, quiet, isCurrentReading(facts, now));
            }
        } else if (const std::optional<TextRange> window = tracker.followWindow(count)) {
            if (const std::optional<QString> text = field->text(*window)) {
                step = tracker.observe(text, window->location, count, quiet, isCurrentReading(facts, now));
            }
        } else if (count && *count == 0) {
            if (quiet) {
                tracker.adoptLatest();
            }
            close(span, *session, tracker.keptWhenCleared(), DictationFollowing::sent);
        }
        if (step && step->kind == CorrectionTracker::Step::Kind::ended) {
            close(span, *session, step->finalText, span->endingReason(count, step->finalText));
        }
    }
}

bool CorrectionObserver::isCurrentReading(const InputFacts& facts, const QDateTime& now) const
{
    // No key may have come while the field was read.
    return facts.isAvailable && secondsBetween(facts.latestKey, now) >= typingPause && latestKey() == facts.latestKey;
}
