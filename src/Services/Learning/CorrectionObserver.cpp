#include "Services/Learning/CorrectionObserver.h"

#include "Constants/AppSignals.h"
#include "Models/WritingContextSettings.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/X11/FrontApplication.h"
#include "Services/Fields/WritingFields.h"
#include "Services/Learning/CorrectionHandOn.h"
#include "Services/Learning/InputActivity.h"
#include "Services/Learning/LearningAnalyzer.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/MainThread.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

// The first look comes when the paste has had a moment to land.
constexpr double firstLookDelay = 0.35;
constexpr double resumeDelay = 0.8;

}

CorrectionObserver::Environment CorrectionObserver::Environment::standard()
{
    return Environment {
        .frontProcess = [] { return FrontApplication::shared().processIdentifier(); },
        .focusedField = [](qint64 process, bool fresh) { return WritingFields::focused(process, fresh); },
        .place = [](const WritingField& field) { return CorrectionFieldReading::place(field, AtSpiClient::shared()); },
        .isTrusted = [] { return AccessibilityStatus::isTrusted(); },
        .ownProcess = QCoreApplication::applicationPid(),
        .input = [] { return InputActivity::shared(); },
        .defaults = &AppEnvironment::defaults(),
        .now = [] { return QDateTime::currentDateTimeUtc(); },
        .after =
            [](SerialQueue& queue, double seconds, std::function<void()> task) {
                return queue.asyncAfter(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                            std::chrono::duration<double>(seconds)),
                                        std::move(task));
            },
    };
}

CorrectionObserver::CorrectionObserver(Deliver deliver, Report report, Environment environment)
    : deliver_(std::move(deliver))
    , report_(std::move(report))
    , environment_(std::move(environment))
{
    // Runs on the posting thread; the pruning itself waits its turn on the queue.
    historyRemovalObserver_ = QObject::connect(
        &AppSignals::shared(), &AppSignals::historyItemsRemoved, &AppSignals::shared(),
        [this](const QSet<QUuid>& historyIDs) {
            worker_.async([this, historyIDs] { pruneRemovedHistory(historyIDs); });
        },
        Qt::DirectConnection);
}

CorrectionObserver::~CorrectionObserver()
{
    QObject::disconnect(historyRemovalObserver_);
    // Joining the queue then waits for the task under way at most.
    worker_.discardPending();
}

CorrectionObserver& CorrectionObserver::shared()
{
    static CorrectionObserver observer(CorrectionHandOn::deliver, CorrectionHandOn::report);
    return observer;
}

void CorrectionObserver::begin(const DictationRecord& record, qint64 processIdentifier)
{
    if (processIdentifier == environment_.ownProcess || !environment_.isTrusted()) {
        return;
    }
    if (WritingContextSettings::load(*environment_.defaults).excludes(record.bundleIdentifier)
        || record.pasted.trimmed().isEmpty()) {
        return;
    }
    if (InputActivity* activity = environment_.input()) {
        activity->start(nullptr);
    }
    worker_.async([this, record, processIdentifier] {
        auto session = std::make_shared<CorrectionSession>(processIdentifier);
        session->pending = std::make_shared<CorrectionSpan>(record, environment_.now());
        sessions_.push_back(session);
        schedule(session, firstLookDelay);
    });
}

void CorrectionObserver::dictationStarted()
{
    worker_.async([this] {
        const std::optional<qint64> front = environment_.frontProcess();
        const std::vector<SessionPointer> snapshot = sessions_;
        for (const SessionPointer& session : snapshot) {
            session->cancelTimer();
            // A paste not found yet is dropped: the new dictation may land in the same field.
            if (isExcluded(*session) || session->pending) {
                remove(session);
                continue;
            }
            session->isPaused = true;
            pauseWithLastReading(session, front);
        }
    });
}

void CorrectionObserver::pauseWithLastReading(const SessionPointer& session, std::optional<qint64> front)
{
    if (!session->field || front != session->pid) {
        return;
    }
    const WritingFieldPointer field = environment_.focusedField(session->pid, true);
    if (!field || !field->isSame(*session->field) || !session->mayFollow(*field)) {
        return;
    }
    session->field = field;
    const std::optional<qsizetype> count = field->characterCount();
    const std::vector<SpanPointer> spans = session->spans;
    for (const SpanPointer& span : spans) {
        std::optional<CorrectionTracker::Step> step;
        if (span->readsScreen) {
            if (const auto shown = CorrectionFieldReading::screen(*field, *span)) {
                step = span->tracker.checkpoint(shown->screen);
            }
        } else if (const std::optional<TextRange> window = span->tracker.followWindow(count)) {
            if (const std::optional<QString> text = field->text(*window)) {
                step = span->tracker.checkpoint(text, window->location, count);
            }
        }
        if (step && step->kind == CorrectionTracker::Step::Kind::ended) {
            close(span, *session, step->finalText, span->endingReason(count, step->finalText));
        }
    }
    if (session->spans.empty()) {
        remove(session);
    }
}

void CorrectionObserver::dictationEnded()
{
    worker_.async([this] { resumePaused(); });
}

void CorrectionObserver::resumePaused()
{
    QSet<qint64> looking;
    for (const SessionPointer& session : sessions_) {
        if (session->pending) {
            looking.insert(session->pid);
        }
    }
    // The paste still looked for may have gone into a field that a paused session follows.
    for (const SessionPointer& session : sessions_) {
        if (session->isPaused && !session->pending && !looking.contains(session->pid)) {
            session->isPaused = false;
            schedule(session, resumeDelay);
        }
    }
}

void CorrectionObserver::dictationDeliveredUnfollowed()
{
    worker_.async([this] {
        const std::vector<SessionPointer> snapshot = sessions_;
        for (const SessionPointer& session : snapshot) {
            closeAll(*session, DictationFollowing::anotherPaste);
            remove(session);
        }
    });
}

void CorrectionObserver::discard()
{
    worker_.async([this] {
        for (const SessionPointer& session : sessions_) {
            session->cancelTimer();
        }
        sessions_.clear();
    });
}

void CorrectionObserver::finishBeforeTermination(std::function<void()> completion)
{
    worker_.discardPending();
    worker_.async([this, completion = std::move(completion)] { finish(completion); });
}

void CorrectionObserver::finish(const std::function<void()>& completion)
{
    struct Lesson {
        DictationRecord record;
        QString finalText;
        LearningObservation observation;
    };
    std::vector<Lesson> lessons;
    const std::optional<qint64> front = environment_.frontProcess();
    for (const SessionPointer& session : sessions_) {
        session->cancelTimer();
        if (isExcluded(*session)) {
            continue;
        }
        WritingFieldPointer current;
        if (front == session->pid && !session->isPaused && session->field) {
            const WritingFieldPointer focused = environment_.focusedField(session->pid, true);
            if (focused && focused->isSame(*session->field)) {
                current = focused;
            }
        }
        const bool mayRead = current && session->mayFollow(*current);
        for (const SpanPointer& span : session->spans) {
            const std::optional<QString> finalText =
                mayRead ? CorrectionFieldReading::finalText(*span, current.get()) : span->tracker.settled;
            if (finalText) {
                lessons.push_back({span->record, *finalText, LearningAnalyzer::analyze(span->record, *finalText)});
            }
        }
    }
    sessions_.clear();
    // One block, so the lessons are handed on all together or, past the quit's deadline, not at all.
    MainThread::post([deliver = deliver_, lessons = std::move(lessons), completion] {
        for (const Lesson& lesson : lessons) {
            deliver(lesson.record, lesson.finalText, lesson.observation);
        }
        completion();
    });
}

void CorrectionObserver::pruneRemovedHistory(const QSet<QUuid>& historyIDs)
{
    const auto isRemoved = [&](const SpanPointer& span) {
        return span->record.historyID && historyIDs.contains(*span->record.historyID);
    };
    const std::vector<SessionPointer> snapshot = sessions_;
    for (const SessionPointer& session : snapshot) {
        std::erase_if(session->spans, isRemoved);
        if (session->pending && isRemoved(session->pending)) {
            session->pending.reset();
        }
        if (session->spans.empty() && !session->pending) {
            remove(session);
        }
    }
}

void CorrectionObserver::remove(const SessionPointer& session)
{
    session->cancelTimer();
    std::erase(sessions_, session);
}

bool CorrectionObserver::isListed(const SessionPointer& session) const
{
    return std::find(sessions_.begin(), sessions_.end(), session) != sessions_.end();
}

bool CorrectionObserver::isExcluded(const CorrectionSession& session) const
{
    return CorrectionFieldReading::isExcluded(session, *environment_.defaults);
}

QDateTime CorrectionObserver::latestKey() const
{
    const InputActivity* activity = environment_.input();
    const QDateTime key = activity ? activity->latest().key : QDateTime();
    return key.isValid() ? key : CorrectionSession::distantPast();
}

CorrectionObserver::InputFacts CorrectionObserver::input() const
{
    const InputActivity* activity = environment_.input();
    if (!activity) {
        return InputFacts {CorrectionSession::distantPast(), 0, false};
    }
    return InputFacts {latestKey(), activity->currentRevision(), activity->isAvailable()};
}

std::vector<CorrectionObserver::SessionSummary> CorrectionObserver::sessionSummaries()
{
    std::vector<SessionSummary> summaries;
    worker_.sync([&] {
        for (const SessionPointer& session : sessions_) {
            summaries.push_back(
                {session->pid, qsizetype(session->spans.size()), session->pending != nullptr, session->isPaused});
        }
    });
    return summaries;
}

void CorrectionObserver::waitForQueuedWork()
{
    worker_.sync([] {});
}
