#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LearningSample.h"
#include "Models/LearningScope.h"
#include "Models/LearningSettings.h"
#include "Models/LocalLLMGenerationSettings.h"
#include "Models/StyleLearningOutcome.h"
#include "Models/WritingContextSettings.h"
#include "Services/LLMPostProcessingResult.h"
#include "Services/Learning/CorrectionHandOn.h"
#include "Services/Learning/RefinementGuidance.h"
#include "Services/Learning/StyleGuidePlanning.h"
#include "Utilities/Scheduler.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class LearningStore;

// Decides when a style-guide run may start and runs at most one at a time: the learning model
// revises the guide of the scope that is most due, the revised guide is tried on held-out
// dictations, and it is kept only when rewrites with it come closer to what the user kept. Every
// run ends with a recorded outcome, unless the world changed under it (a dictation began, the
// settings or the scope's style changed): then it ends without a trace.
//
//     service.scheduleCheck(120);         // launch; 90 after a followed dictation
//     service.dictationStarted();         // holds runs back and cancels the one in progress
//     service.dictationEnded();
//     if (!service.runIfDue(true)) { ... service.isDictating() tells why ... }   // "Learn now"
//
// Main thread only. The run gives up the thread only while it waits for a model; a dictation
// never waits behind it, because cancelling aborts the call in flight.
class StyleLearningService : public QObject, public StyleCheckScheduling {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY runningScopeChanged)

public:
    // One completion by the learning model: instructions, input, configuration, settings.
    using Complete = std::function<QCoro::Task<QString>(QString, QString, LLMPostProcessingConfiguration,
                                                        LocalLLMGenerationSettings, std::stop_token)>;
    // One rewrite of a kept dictation with the given guidance, and whether its context may go along.
    using Refine = std::function<QCoro::Task<QString>(LearningSample, RefinementGuidance, bool, std::stop_token)>;

    // What the service works with; an empty member takes the app's own.
    struct Collaborators {
        Complete complete; // the rewriting service's completion, bounded by 300 s
        Refine refine; // refineWithService
        std::function<LLMPostProcessingConfiguration()> loadConfiguration;
        std::function<LearningSettings()> loadSettings;
        std::function<WritingContextSettings()> loadWritingContext;
        std::function<bool()> isLowPower; // the power profile, read at each call
        std::function<QDateTime()> now;
        Scheduler* scheduler = nullptr;
    };

    explicit StyleLearningService(LearningStore& store, QObject* parent = nullptr);
    StyleLearningService(LearningStore& store, Collaborators collaborators, QObject* parent = nullptr);
    ~StyleLearningService() override;
    static StyleLearningService& shared();

    // StyleCheckScheduling. A delay of zero or less checks on the next turn of the event loop.
    void scheduleCheck(double seconds) override;
    void dictationStarted() override;
    void dictationEnded() override;

    // Starts a run when one may start and a scope is due; true when it started. `force` skips the
    // quiet period after a dictation, the low-power refusal and the wait between runs.
    bool runIfDue(bool force);
    // Cancels the run in progress; a scheduled check stays.
    void cancel();

    bool isRunning() const { return task_ != nullptr; }
    const std::optional<LearningScope>& runningScope() const { return runningScope_; }
    bool isDictating() const { return isDictating_; }
    bool hasPendingCheck() const { return pending_ != nullptr; }

    // Rewrites the sample as a dictation would be rewritten today, with the guidance, and answers
    // its refinedText. Throws CancellationError once stopped.
    static QCoro::Task<QString> refineWithService(LearningSample sample, RefinementGuidance guidance,
                                                  bool includesContext, std::stop_token cancellation);

    // The text a rewrite is scored by: the rewrite, or the transcript when the rewrite service
    // refused or cut the reply or the input did not fit. Throws the other failures.
    static QString refinedText(const LLMPostProcessingResult& result, const QString& transcript);
    // The user-facing sentence of a failed model call; "The request failed." for an error without one.
    static QString describe(const std::exception_ptr& error);
    // One decimal place, whatever the locale.
    static QString rate(double value);

signals:
    void runningScopeChanged();

private:
    // The settings a run was planned under.
    struct Basis {
        LLMPostProcessingConfiguration configuration;
        LearningSettings settings;
        WritingContextSettings writingContext;
        qint64 generation = 0;
    };

    // The run's state, passed from the planning to the run.
    struct RunSetup {
        StyleGuideLearning::Plan plan;
        LLMPostProcessingConfiguration learning;
        LLMPostProcessingConfiguration refinement;
        bool includesContext = false;
        Basis basis;
    };

    static QCoro::Task<> runTask(QPointer<StyleLearningService> self, RunSetup setup, std::stop_token cancellation);
    QCoro::Task<> run(RunSetup setup, std::stop_token cancellation);
    // The model call of step 8, with the one retry a local server in standard mode earns; nothing
    // when the run went stale or failed (the failure then recorded).
    QCoro::Task<std::optional<QString>> askModel(const RunSetup& setup, QString instructions, QString input,
                                                 LocalLLMGenerationSettings settings, std::stop_token cancellation,
                                                 QPointer<StyleLearningService> self);
    bool isCurrent(const Basis& basis, const std::stop_token& cancellation) const;
    std::optional<QString> fittedInput(const QStringList& guide, const StyleGuideLearning::Plan& plan,
                                       const QString& instructions, const LocalLLMGenerationSettings& settings,
                                       bool isCloud, bool includesContext) const;
    void finish(const LearningScope& scope, StyleLearningOutcome outcome, const QString& detail,
                const QSet<QUuid>& ready);
    // Context only where it may be used: allowed at all and the app not excluded.
    static StyleGuideLearning::Plan permitted(StyleGuideLearning::Plan plan, bool includesContext,
                                              const WritingContextSettings& writingContext);
    void setRunningScope(std::optional<LearningScope> scope);

    LearningStore& store_;
    Complete complete_;
    Refine refine_;
    std::function<LLMPostProcessingConfiguration()> loadConfiguration_;
    std::function<LearningSettings()> loadSettings_;
    std::function<WritingContextSettings()> loadWritingContext_;
    std::function<bool()> isLowPower_;
    std::function<QDateTime()> now_;
    Scheduler& scheduler_;

    std::optional<LearningScope> runningScope_;
    // The run in progress: stopping it aborts the model call in flight.
    std::unique_ptr<std::stop_source> task_;
    std::unique_ptr<Scheduler::Call> pending_;
    std::optional<QDateTime> lastDictation_;
    bool isDictating_ = false;
    // A check was refused and is owed.
    bool wantsCheck_ = false;
};
