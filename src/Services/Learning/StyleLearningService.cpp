// When style-guide runs start and what follows them; the run itself is in
// StyleLearningServiceRun.cpp.

#include "Services/Learning/StyleLearningService.h"

#include "Models/LLMProvider.h"
#include "Platform/Desktop/PowerProfiles.h"
#include "Services/LLMPostProcessingService.h"
#include "Services/Learning/LearningStore.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DescribedError.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;

// A check waits this long after a dictation started or ended, so learning never competes with
// the user's next dictation.
constexpr double quietSeconds = 90;
// After a run the next due scope gets its turn this much later.
constexpr double followUpSeconds = 30;
constexpr std::chrono::milliseconds completionTimeout = 300s;

StyleLearningService::Complete standardComplete()
{
    return [](QString instructions, QString input, LLMPostProcessingConfiguration configuration,
              LocalLLMGenerationSettings settings, std::stop_token cancellation) {
        return LLMPostProcessingService::shared().complete(std::move(instructions), std::move(input),
                                                           std::move(configuration), std::move(settings),
                                                           completionTimeout, std::move(cancellation));
    };
}

}

StyleLearningService::StyleLearningService(LearningStore& store, QObject* parent)
    : StyleLearningService(store, Collaborators {}, parent)
{
}

StyleLearningService::StyleLearningService(LearningStore& store, Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , store_(store)
    , complete_(collaborators.complete ? std::move(collaborators.complete) : standardComplete())
    , refine_(collaborators.refine ? std::move(collaborators.refine) : Refine(&refineWithService))
    , loadConfiguration_(collaborators.loadConfiguration
                             ? std::move(collaborators.loadConfiguration)
                             : [] { return LLMPostProcessingConfiguration::load(AppEnvironment::defaults()); })
    , loadSettings_(collaborators.loadSettings ? std::move(collaborators.loadSettings)
                                               : [] { return LearningSettings::load(AppEnvironment::defaults()); })
    , loadWritingContext_(collaborators.loadWritingContext
                              ? std::move(collaborators.loadWritingContext)
                              : [] { return WritingContextSettings::load(AppEnvironment::defaults()); })
    , isLowPower_(collaborators.isLowPower ? std::move(collaborators.isLowPower)
                                           : [] { return PowerProfiles().isLowPower(); })
    , now_(collaborators.now ? std::move(collaborators.now) : [] { return QDateTime::currentDateTimeUtc(); })
    , scheduler_(collaborators.scheduler ? *collaborators.scheduler : Scheduler::standard())
{
}

StyleLearningService::~StyleLearningService()
{
    // The run notices at its next await and ends without touching the service.
    if (task_) {
        task_->request_stop();
    }
}

StyleLearningService& StyleLearningService::shared()
{
    static auto* service = new StyleLearningService(LearningStore::shared());
    return *service;
}

void StyleLearningService::scheduleCheck(double seconds)
{
    pending_.reset();
    pending_ = scheduler_.after(seconds, [self = QPointer(this)] {
        if (!self) {
            return;
        }
        self->pending_.reset();
        self->runIfDue(false);
    });
}

void StyleLearningService::dictationStarted()
{
    isDictating_ = true;
    lastDictation_ = now_();
    pending_.reset();
    // The run ends at its next staleness test, and its end clears the task.
    cancel();
}

void StyleLearningService::dictationEnded()
{
    if (!isDictating_) {
        return;
    }
    isDictating_ = false;
    lastDictation_ = now_();
    if (wantsCheck_) {
        wantsCheck_ = false;
        scheduleCheck(quietSeconds);
    }
}

bool StyleLearningService::runIfDue(bool force)
{
    if (task_) {
        wantsCheck_ = true;
        return false;
    }
    if (isDictating_) {
        if (!force) {
            wantsCheck_ = true;
        }
        return false;
    }
    const QDateTime now = now_();
    if (!force && lastDictation_) {
        const double elapsed = double(lastDictation_->msecsTo(now)) / 1000;
        if (elapsed < quietSeconds) {
            scheduleCheck(quietSeconds - elapsed + 1);
            return false;
        }
    }

    const LLMPostProcessingConfiguration configuration = loadConfiguration_();
    const LearningSettings settings = loadSettings_();
    const std::optional<LLMPostProcessingConfiguration> learning = settings.learningConfiguration(configuration);
    if (!learning || !settings.allowsStyleLearning(*learning)) {
        return false;
    }
    if (!force && !isCloud(learning->provider) && isLowPower_()) {
        return false;
    }

    store_.expireContext(now);
    std::optional<StyleGuideLearning::Plan> plan =
        StyleGuideLearning::plan(store_.samples().samples, store_.state(), now, force);
    if (!plan) {
        return false;
    }
    const WritingContextSettings writingContext = loadWritingContext_();
    const bool includesContext = settings.allowsContextLearning(configuration, writingContext);

    RunSetup setup {
        permitted(std::move(*plan), includesContext, writingContext),
        *learning,
        configuration,
        includesContext,
        Basis {configuration, settings, writingContext, store_.styleGeneration()},
    };
    task_ = std::make_unique<std::stop_source>();
    setRunningScope(setup.plan.scope);
    runTask(QPointer(this), std::move(setup), task_->get_token());
    return true;
}

void StyleLearningService::cancel()
{
    if (task_) {
        task_->request_stop();
    }
}

QCoro::Task<> StyleLearningService::runTask(QPointer<StyleLearningService> self, RunSetup setup,
                                            std::stop_token cancellation)
{
    if (!self) {
        co_return;
    }
    try {
        co_await self->run(std::move(setup), cancellation);
    } catch (...) {
        // The run records its own failures; anything else is a fault, not a reason to stop checking.
        AppLogger::error(QStringLiteral("Style learning run ended unexpectedly"),
                         describedError(std::current_exception()), AppLogger::category("Learning"));
    }
    if (!self) {
        co_return;
    }
    const bool cancelled = cancellation.stop_requested();
    self->task_.reset();
    self->setRunningScope(std::nullopt);
    if (self->isDictating_) {
        // The check follows the dictation's end.
        self->wantsCheck_ = true;
    } else if (!cancelled || self->wantsCheck_) {
        self->wantsCheck_ = false;
        self->scheduleCheck(followUpSeconds);
    }
}

bool StyleLearningService::isCurrent(const Basis& basis, const std::stop_token& cancellation) const
{
    return !cancellation.stop_requested() && store_.styleGeneration() == basis.generation
        && loadConfiguration_() == basis.configuration && loadSettings_() == basis.settings
        && loadWritingContext_() == basis.writingContext;
}

StyleGuideLearning::Plan StyleLearningService::permitted(StyleGuideLearning::Plan plan, bool includesContext,
                                                         const WritingContextSettings& writingContext)
{
    for (auto* samples : {&plan.training, &plan.heldOut}) {
        for (LearningSample& sample : *samples) {
            if (!includesContext || writingContext.excludes(sample.bundleIdentifier)) {
                sample.context.reset();
            }
        }
    }
    for (LearningSample& sample : plan.borrowed) {
        sample.context.reset();
    }
    return plan;
}

void StyleLearningService::setRunningScope(std::optional<LearningScope> scope)
{
    if (runningScope_ == scope) {
        return;
    }
    runningScope_ = std::move(scope);
    emit runningScopeChanged();
}
