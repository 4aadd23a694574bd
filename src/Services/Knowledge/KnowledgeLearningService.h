#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LearningSample.h"
#include "Models/LearningSettings.h"
#include "Models/LocalLLMGenerationSettings.h"
#include "Models/WritingCompanionSettings.h"
#include "Models/WritingContextSettings.h"
#include "Services/Knowledge/KnowledgeCheckingItem.h"
#include "Services/Knowledge/KnowledgeConsolidationItem.h"
#include "Services/Knowledge/KnowledgeConsolidationRequest.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/KnowledgeLearningRequest.h"
#include "Services/Knowledge/KnowledgeProbationCheckItem.h"
#include "Services/Knowledge/WrittenMessage.h"
#include "Services/LLMPostProcessingResult.h"
#include "Services/LanguageModelSettings.h"
#include "Services/Learning/CorrectionHandOn.h"
#include "Services/Learning/MeasuredMessage.h"
#include "Services/Learning/RefinementGuidance.h"
#include "Utilities/Scheduler.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class KnowledgeStore;

// The one way the writer's finished work reaches the knowledge base. Finished typed messages and
// followed dictations are measured for style, admitted by the settings and queued in memory; a
// timer starts a learning run when the queue is due, and the run asks the model which notes to
// add, confirm, change, contest or remove, and hands its answer to the store.
//
//     service.receive(message, std::nullopt, std::nullopt, true);   // the companion's typed message
//     service.dictated(record, finalText);                          // a followed dictation
//     service.dictationStarted();   // holds runs back and cancels the one in flight
//     service.runIfDue(true);       // "learn now"
//
// After each run the notes are reviewed: contested and near-duplicate notes consolidated, a changed
// note on trial judged by drafts with and without the change, and now and then kept dictations
// rewritten with and without their notes to see whether the notes help. At most one of these four
// tasks runs at a time, and none while the user dictates.
//
// Main thread only. Nothing is kept on disk: waiting messages and retry times are lost at quit. A
// task gives up the thread only while the model answers; whatever changed meanwhile (a dictation,
// the settings, the notes, the queue dropped, a history item removed) makes its answer go unused.
class KnowledgeLearningService : public QObject, public DictationKnowledgeIntake {
    Q_OBJECT
    Q_PROPERTY(bool isLearning READ isLearning NOTIFY isLearningChanged)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY waitingCountChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(bool isConsolidating READ isConsolidating NOTIFY isConsolidatingChanged)

public:
    // The settings messages are judged and runs are made under.
    using State = LanguageModelSettings;

    // A rewritten sample and the notes the rewrite used.
    struct Refined {
        QString text;
        std::vector<QUuid> knowledgeUsed;

        bool operator==(const Refined&) const = default;
    };

    // One completion: instructions, input, configuration, generation settings, time limit.
    using Complete =
        std::function<QCoro::Task<QString>(QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                                           std::chrono::milliseconds, std::stop_token)>;
    // One rewrite of a kept sample with the given guidance.
    using Refine = std::function<QCoro::Task<Refined>(LearningSample, RefinementGuidance, std::stop_token)>;

    // What the service works with; an empty member takes the app's own.
    struct Collaborators {
        Complete complete; // the rewriting service's completion
        Refine refine; // the rewriting service's rewrite of a dictation
        std::function<std::vector<LearningSample>()> loadSamples; // the learning store's kept samples
        // The learning store's guidance for the sample, without knowledge lines.
        std::function<RefinementGuidance(const LearningSample&)> styleGuidance;
        std::function<State()> loadState; // the settings as the app holds them, read at each call
        std::function<bool()> isLowPower; // the power profile, read at each call
        std::function<void(const MeasuredMessage&)> measure; // the learning store's measured style
        // The learning store's; nothing when only `measure` is given.
        std::function<void()> forgetMeasured;
        std::function<QDateTime()> now;
        Scheduler* scheduler = nullptr;
    };

    // Bounds of the lists and ages.
    static constexpr qsizetype maximumWaiting = 24;
    static constexpr double messageLifetime = 7200;
    static constexpr qsizetype largestBatch = 12;

    explicit KnowledgeLearningService(KnowledgeStore& store, QObject* parent = nullptr);
    KnowledgeLearningService(KnowledgeStore& store, Collaborators collaborators, QObject* parent = nullptr);
    ~KnowledgeLearningService() override;
    static KnowledgeLearningService& shared();

    // A finished message: measured when its style may be, queued when `queues` and the settings
    // accept it.
    void receive(const WrittenMessage& message, const std::optional<QString>& baseline,
                 const std::optional<QString>& language, bool queues);
    // DictationKnowledgeIntake. A dictation of one or two words is measured but never queued.
    void dictated(const DictationRecord& record, const QString& finalText) override;
    void dictationStarted() override;
    void dictationEnded() override;
    // Drops what the new settings no longer accept and schedules anew.
    void settingsChanged();
    // Every note, every waiting message and the measured style.
    void forgetEverything();
    void historyRemoved(const QSet<QUuid>& ids);

    // Starts a learning run when one may start; true when it started. `force` skips only the
    // wait until the queue is due.
    bool runIfDue(bool force);
    // Arms the run timer for when the queue is due.
    void scheduleRun();
    // Drops messages older than two hours.
    void expire(const QDateTime& date);

    // The review tasks, started when due and allowed; true when started. `force` skips the retry
    // waits, power saving and, for the check, whether one is due.
    bool consolidateIfDue(bool force);
    bool checkChangesIfDue(bool force);
    bool checkIfDue(bool force);
    // Arms the with-and-without-notes check for 300 s from now when one is due, replacing the
    // one armed before.
    void scheduleCheck();

    // Why learning waits now, for the screens; nothing when it does not.
    std::optional<QString> learningPause() const;

    bool isLearning() const { return isLearning_; }
    bool isChecking() const { return isChecking_; }
    bool isConsolidating() const { return isConsolidating_; }
    bool hasPendingCheck() const { return pendingCheck_ != nullptr; }
    int waitingCount() const { return waitingCount_; }
    bool isDictating() const { return isDictating_; }
    const std::vector<WrittenMessage>& queue() const { return queue_; }
    const std::vector<WrittenMessage>& recent() const { return recent_; }
    qint64 queueGeneration() const { return queueGeneration_; }
    bool hasPendingRun() const { return pendingRun_ != nullptr; }
    // Whether a learning run or a review is in flight.
    bool hasTask() const;

    // The admission rules: which model learns messages of a source (nothing when they may not be
    // learned now), whether a message may be learned, the message as the model may see it, and
    // whether its style may be measured.
    static std::optional<LLMPostProcessingConfiguration> configuration(KnowledgeSource source, const State& state);
    static bool accepts(const WrittenMessage& message, const State& state);
    static WrittenMessage permitted(const WrittenMessage& message, const State& state);
    static bool measures(const WrittenMessage& message, const State& state);
    // The model of a consolidation pass: the companion's when it learns from writing, else the
    // one that learns dictations.
    static std::optional<LLMPostProcessingConfiguration> consolidationConfiguration(const State& state);
    // Whether the settings allow a with-and-without-notes check: rewriting with a model, learning
    // on and allowed to use notes, and a cloud connection verified.
    static bool canCheck(const State& state);

    // Seconds until a run is due for the messages; nothing when none is fresh.
    static std::optional<double> delayUntilDue(const std::vector<WrittenMessage>& messages, const QDateTime& now);
    static bool bringsLearningForward(const WrittenMessage& message);

    // The notes the batch's suggestions were written with first (those the store still holds and
    // the model may see), then the selected ones; each once, at most 40.
    static std::vector<KnowledgeEntry> withNotesBehindSuggestions(const std::vector<WrittenMessage>& batch,
                                                                  const std::vector<KnowledgeEntry>& selected,
                                                                  const KnowledgeStore& store, bool includesDictated);
    // The character budgets a local model's request is tried with, largest first, given the
    // system prompt's UTF-8 length.
    static std::vector<qsizetype> localBudgets(qsizetype promptBytes);
    static LocalLLMGenerationSettings learningSettings(bool disablesReasoning);
    // The app's name for a desktop-file id; nothing when none is installed under it.
    static std::optional<QString> installedAppName(const std::optional<QString>& bundleIdentifier);
    // The same, "An app" when none is installed under it: a learned message always names one.
    static QString appName(const std::optional<QString>& bundleIdentifier);

    // Rewrites a kept sample as a dictation is rewritten today, without its writing context.
    static QCoro::Task<Refined> refineWithService(LearningSample sample, RefinementGuidance guidance,
                                                  std::stop_token cancellation = {});
    // What a check scores for a rewrite: the rewrite and its notes, or the transcript with none
    // when the rewrite was refused, cut or did not fit. Throws the other failures.
    static Refined refined(const LLMPostProcessingResult& result, const QString& transcript);

signals:
    void isLearningChanged();
    void waitingCountChanged();
    void isCheckingChanged();
    void isConsolidatingChanged();
    // The waiting messages, or why learning waits, may have changed.
    void waitingChanged();

private:
    // What one run carries from its start to its end.
    struct Run {
        std::vector<WrittenMessage> messages;
        KnowledgeLearning::Prepared prepared;
        LLMPostProcessingConfiguration configuration;
        State state;
        qint64 generation = 0;
        qint64 queued = 0;
    };

    // What a consolidation pass carries from its start to its end.
    struct Consolidation {
        std::vector<KnowledgeConsolidation::Item> items;
        KnowledgeConsolidation::Prepared prepared;
        bool sweeps = false;
        LLMPostProcessingConfiguration configuration;
        State state;
        qint64 generation = 0;
    };
    // What a probation check carries: the trial and its two draft requests.
    struct Trial {
        KnowledgeProbationCheck::Item item;
        QString older;
        QString newer;
        LLMPostProcessingConfiguration configuration;
        State state;
        qint64 generation = 0;
    };
    // What a with-and-without-notes check carries.
    struct Check {
        std::vector<KnowledgeChecking::Item> items;
        State state;
        qint64 generation = 0;
    };

    // Runs a task's body while the service lives, logs an end by an unexpected error as `what`'s,
    // then the closing steps if the service is still there.
    static QCoro::Task<> guarded(QPointer<KnowledgeLearningService> self, QString what,
                                 std::function<QCoro::Task<>()> body, std::function<void()> closing);
    QCoro::Task<> run(Run run, std::stop_token cancellation);
    // The reply, or the failure of the first attempt.
    QCoro::Task<QString> ask(const Run& run, std::stop_token cancellation);
    void requeue(std::vector<WrittenMessage> messages, bool counting, qint64 queued);
    void afterRun();
    // Whether a task's answer may still be used: not stopped, and neither the settings nor the
    // notes changed since it started.
    bool isCurrent(const State& state, qint64 generation, const std::stop_token& cancellation) const;
    // Whether a task goes on after a model call: only with an answer that is still current. A call
    // that failed holds the next task of its kind back.
    bool goesOn(bool answered, bool failed, std::optional<QDateTime>& retryAfter, const State& state, qint64 generation,
                const std::stop_token& cancellation);
    // Holds the next review of a kind back after a failure.
    void holdBack(std::optional<QDateTime>& retryAfter);
    QCoro::Task<> consolidate(Consolidation pass, std::stop_token cancellation);
    QCoro::Task<> checkChange(Trial trial, std::stop_token cancellation);
    QCoro::Task<> check(Check check, std::stop_token cancellation);
    bool isCheckDue(const QDateTime& now) const;
    void setChecking(bool checking);
    void setConsolidating(bool consolidating);
    // The request for the batch within the model's budget; nothing when not even one message fits.
    std::optional<KnowledgeLearning::Prepared> prepare(const std::vector<WrittenMessage>& batch,
                                                       const LLMPostProcessingConfiguration& configuration,
                                                       const State& state, const QDateTime& now) const;
    // Arms the run timer, replacing the one before.
    void armRun(double seconds);
    // The newest 24 of the list.
    static void keepNewest(std::vector<WrittenMessage>& list);
    void scheduleRecentExpiry();
    void dropWaitingMessages();
    // Asks the run and the reviews in flight to stop; their handles stay until they end.
    void cancelTasks();
    void publishWaitingCount();
    void setLearning(bool learning);

    KnowledgeStore& store_;
    Complete complete_;
    Refine refine_;
    std::function<std::vector<LearningSample>()> loadSamples_;
    std::function<RefinementGuidance(const LearningSample&)> styleGuidance_;
    std::function<State()> loadState_;
    std::function<bool()> isLowPower_;
    std::function<void(const MeasuredMessage&)> measure_;
    std::function<void()> forgetMeasured_;
    std::function<QDateTime()> now_;
    Scheduler& scheduler_;

    bool isLearning_ = false;
    bool isChecking_ = false;
    bool isConsolidating_ = false;
    int waitingCount_ = 0;
    bool isDictating_ = false;
    std::vector<WrittenMessage> queue_;
    std::vector<WrittenMessage> recent_;
    // The run in flight: stopping it ends the model call.
    std::unique_ptr<std::stop_source> learnTask_;
    std::unique_ptr<Scheduler::Call> pendingRun_;
    std::unique_ptr<Scheduler::Call> recentExpiry_;
    // The review tasks, the check's timer and samples, and the times failed reviews wait for.
    std::unique_ptr<std::stop_source> checkTask_;
    std::unique_ptr<std::stop_source> consolidateTask_;
    std::unique_ptr<std::stop_source> probationTask_;
    std::unique_ptr<Scheduler::Call> pendingCheck_;
    QSet<QUuid> checkingHistoryIDs_;
    std::optional<QDateTime> consolidateRetryAfter_;
    std::optional<QDateTime> probationRetryAfter_;
    std::optional<QDateTime> checkRetryAfter_;
    qint64 queueGeneration_ = 0;
    QSet<QUuid> removedDuringRun_;
};
