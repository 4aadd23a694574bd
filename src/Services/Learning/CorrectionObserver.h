#pragma once

#include "Models/DictationFollowing.h"
#include "Models/DictationRecord.h"
#include "Models/LearningObservation.h"
#include "Services/Learning/CorrectionFieldReading.h"
#include "Services/Learning/CorrectionSession.h"
#include "Utilities/SerialQueue.h"

#include <QMetaObject>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

class DefaultsStore;
class InputActivity;

// Follows each dictation inserted or pasted into another app's field: finds the pasted text there,
// reads the field again while the user edits, and when the message is sent, the text removed, the
// field left or ten minutes have passed, hands what the user kept to the learning analysis and
// says why following stopped.
//
// All of its state lives on one serial queue; every public operation queues its work there and
// returns at once, and whatever the rest of the app is told runs on the main thread:
//
//     CorrectionObserver::shared().begin(record, targetProcess);   // after a paste
//     CorrectionObserver::shared().dictationStarted();              // the next dictation records
class CorrectionObserver {
public:
    // Both run on the main thread.
    using Deliver = std::function<void(const DictationRecord&, const QString& finalText, const LearningObservation&)>;
    using Report = std::function<void(const DictationRecord&, DictationFollowing)>;

    // What the observer reads of the desktop and of time. Reads may block while another app
    // answers; all but `isTrusted` are called on the observer's queue.
    struct Environment {
        std::function<std::optional<qint64>()> frontProcess;
        std::function<WritingFieldPointer(qint64 processIdentifier, bool fresh)> focusedField;
        CorrectionFieldReading::PlaceReader place;
        std::function<bool()> isTrusted;
        qint64 ownProcess = 0;
        std::function<InputActivity*()> input;
        DefaultsStore* defaults = nullptr;
        // Wall-clock time: the looks' waits and the ten-minute limit count in it.
        std::function<QDateTime()> now;
        // Arms a one-shot task on the observer's queue after so many seconds.
        std::function<std::shared_ptr<SerialQueue::Delayed>(SerialQueue& queue, double seconds,
                                                            std::function<void()> task)>
            after;

        // The desktop itself: the front window's owner, the accessibility bus, the app's defaults,
        // the system clock and the queue's own timers.
        static Environment standard();
    };

    // A session as seen from outside, for diagnostics and tests.
    struct SessionSummary {
        qint64 pid = 0;
        qsizetype spans = 0;
        bool isLooking = false;
        bool isPaused = false;
        bool operator==(const SessionSummary&) const = default;
    };

    static constexpr int mostSessions = 8;

    CorrectionObserver(Deliver deliver, Report report, Environment environment = Environment::standard());
    ~CorrectionObserver();

    CorrectionObserver(const CorrectionObserver&) = delete;
    CorrectionObserver& operator=(const CorrectionObserver&) = delete;

    // Made on first use with the lessons handed to learning and the history.
    static CorrectionObserver& shared();

    // Starts following a dictation just inserted or pasted into the focused field of that process.
    // Not for Tarvik itself, without accessibility, for an excluded app or for blank text.
    void begin(const DictationRecord& record, qint64 processIdentifier);
    // Another dictation starts recording: pastes still looked for are dropped, every other session
    // takes a last reading and pauses.
    void dictationStarted();
    void dictationEnded();
    // A dictation went out without being followed, so nothing followed can be trusted any more.
    void dictationDeliveredUnfollowed();
    // Drops everything followed, without learning.
    void discard();
    // At quit: drops the looks still waiting, learns from what the fields in front hold now and
    // hands all lessons on in one go on the main thread, then calls `completion` there once.
    void finishBeforeTermination(std::function<void()> completion);

    std::vector<SessionSummary> sessionSummaries();
    // Returns once the work queued so far has run.
    void waitForQueuedWork();

    // When a look may read the field: nothing to read now, else the seconds to wait. While the
    // user types the field is read once the last key is 0.1 s old and newer than the last reading,
    // and at the latest 2 s after the last reading; with nothing typed, every 0.8 s.
    static std::optional<double> readingDelay(const QDateTime& now, bool watchesInput, const QDateTime& lastKey,
                                              const QDateTime& lastRead, const QDateTime& keyAtLastRead);
    static bool mayReadTarget(qint64 targetPID, std::optional<qint64> activePID, bool sameField);
    static bool hasTimedOut(const QDateTime& started, const QDateTime& now);

private:
    using SessionPointer = CorrectionSessionPointer;
    using SpanPointer = CorrectionSession::SpanPointer;

    // What the input watcher said at the start of a look.
    struct InputFacts {
        QDateTime latestKey;
        quint64 revision = 0;
        bool isAvailable = false;
    };

    // Sessions
    void remove(const SessionPointer& session);
    void resumePaused();
    void pauseWithLastReading(const SessionPointer& session, std::optional<qint64> front);
    void pruneRemovedHistory(const QSet<QUuid>& historyIDs);
    void finish(const std::function<void()>& completion);
    bool isExcluded(const CorrectionSession& session) const;
    bool isListed(const SessionPointer& session) const;
    InputFacts input() const;
    QDateTime latestKey() const;

    // Following loop
    void schedule(const SessionPointer& session, double seconds);
    void tick(const SessionPointer& session);
    void readSpans(const SessionPointer& session, const InputFacts& facts, const QDateTime& now, bool quiet);
    bool isCurrentReading(const InputFacts& facts, const QDateTime& now) const;

    // Anchoring
    // Takes the span by value: finding it clears the session's pending span.
    void anchor(SpanPointer span, const SessionPointer& session);
    bool looksAt(CorrectionSpan& span, const WritingFieldPointer& candidate);
    void follow(const SpanPointer& span, const SessionPointer& session, const WritingFieldPointer& field);
    void giveUp(const SpanPointer& span, const SessionPointer& session);
    void enforceFieldLimit(const SessionPointer& keeping);

    // Closing
    void close(const SpanPointer& span, CorrectionSession& session, const std::optional<QString>& finalText,
               DictationFollowing reason);
    void closeAll(CorrectionSession& session, DictationFollowing reason);
    void learn(const CorrectionSpan& span, const std::optional<QString>& finalText);

    Deliver deliver_;
    Report report_;
    Environment environment_;
    std::vector<SessionPointer> sessions_;
    QMetaObject::Connection historyRemovalObserver_;
    // Last, so that it stops first and nothing it runs outlives the rest.
    SerialQueue worker_ {"no.kelmora.tarvik.correction-observer"};
};
