// One style-guide run: the revised guide from the learning model, its trial on held-out
// dictations, and the outcome recorded for the scope.

#include "Services/Learning/StyleLearningService.h"

#include "Models/LLMProvider.h"
#include "Services/HTTPTransportError.h"
#include "Services/LLMPostProcessingError.h"
#include "Services/LLMPostProcessingService.h"
#include "Services/Learning/LearnedStyle.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/StyleGuideEvaluation.h"
#include "Services/Learning/StyleGuideReply.h"
#include "Services/Learning/StyleGuideRequest.h"
#include "Utilities/Cancellable.h"

namespace {

using Error = LLMPostProcessingError;

constexpr qsizetype cloudBudget = 80000;
constexpr qsizetype cloudContextLimit = 1500;
constexpr qsizetype localContextLimit = 400;
// What a local request keeps free besides the reply, as the rewrite service counts it.
constexpr qsizetype localReserve = 256;
constexpr qsizetype evidenceContextLimit = 1500;
// A separate learning model is loaded for this one run, not kept beside the rewriting model.
const QString separateModelKeepAlive = QStringLiteral("1m");

const QString tooLong = QStringLiteral("Recent dictations are too long for the learning model's context.");
const QString unreachable = QStringLiteral("Could not reach the learning model. ");
const QString unusable = QStringLiteral("The learning model's reply was not a usable style guide.");
const QString fits = QStringLiteral("Your recent edits fit the current guide.");
const QString uncheckable = QStringLiteral("Could not check the new guide. ");

QSet<QUuid> readySet(const StyleGuideLearning::Plan& plan)
{
    QSet<QUuid> ready;
    for (const auto* samples : {&plan.training, &plan.heldOut}) {
        for (const LearningSample& sample : *samples) {
            ready.insert(sample.id);
        }
    }
    return ready;
}

QStringList evidence(const StyleGuideLearning::Plan& plan)
{
    QStringList texts;
    for (const auto* samples : {&plan.training, &plan.borrowed}) {
        for (const LearningSample& sample : *samples) {
            const std::optional<QString> context =
                sample.context ? StyleGuideLearning::contextText(*sample.context, evidenceContextLimit) : std::nullopt;
            texts << sample.transcript << sample.refined.value_or(QString()) << sample.finished
                  << context.value_or(QString());
        }
    }
    return texts;
}

bool isRefusedInStandardMode(const std::exception_ptr& failure, const LLMPostProcessingConfiguration& learning)
{
    if (learning.provider != LLMProvider::ollama || learning.refinementMode != LocalLLMRefinementMode::standard) {
        return false;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return error.errorCase() == Error::Case::requestFailed && error.statusCode() == 400;
    } catch (...) {
        return false;
    }
}

QString updatedDetail(const StyleGuideLearning::Comparison& comparison)
{
    return QStringLiteral("On %1 recent dictations, rewriting came closer to what you kept: %2 to %3 word edits per "
                          "100 words.")
        .arg(comparison.samples)
        .arg(StyleLearningService::rate(comparison.before), StyleLearningService::rate(comparison.after));
}

QString rejectedDetail(const StyleGuideLearning::Comparison& comparison)
{
    return QStringLiteral("A revised guide was tried on %1 recent dictations but did not come closer to what you "
                          "kept, so the current one stays.")
        .arg(comparison.samples);
}

}

QCoro::Task<> StyleLearningService::run(RunSetup setup, std::stop_token cancellation)
{
    // The service may go while the run waits; every test after an await asks first.
    const QPointer<StyleLearningService> self(this);
    const Basis basis = setup.basis;
    const auto stale = [self, this, basis, cancellation] { return !self || !isCurrent(basis, cancellation); };
    const StyleGuideLearning::Plan& plan = setup.plan;

    const QSet<QUuid> ready = readySet(plan);
    const std::optional<StyleGuide> guide = store_.state().guide(plan.scope);
    const QStringList currentNotes = guide ? guide->notes : QStringList();
    const QString instructions = StyleGuideLearning::instructions(plan.scope.surface);
    const QString keepAlive = setup.learning.model == setup.refinement.model
        ? generationSettings(setup.refinement.refinementMode).keepAlive
        : separateModelKeepAlive;
    const LocalLLMGenerationSettings settings =
        StyleGuideLearning::generationSettings(setup.learning.refinementMode, keepAlive);

    const std::optional<QString> input = fittedInput(currentNotes, plan, instructions, settings,
                                                     isCloud(setup.learning.provider), setup.includesContext);
    if (!input) {
        finish(plan.scope, StyleLearningOutcome::failed, tooLong, ready);
        co_return;
    }
    if (stale()) {
        co_return;
    }
    const std::optional<QString> answer = co_await askModel(setup, instructions, *input, settings, cancellation, self);
    if (!answer) {
        co_return;
    }

    const std::optional<QStringList> notes = StyleGuideLearning::parse(*answer, evidence(plan));
    if (!notes) {
        finish(plan.scope, StyleLearningOutcome::failed, unusable, ready);
        co_return;
    }
    if (StyleGuideLearning::sameNotes(*notes, currentNotes)) {
        finish(plan.scope, StyleLearningOutcome::unchanged, fits, ready);
        co_return;
    }

    const std::optional<StyleProfile> profile = store_.profile(plan.scope);
    std::vector<double> before;
    std::vector<double> after;
    for (const LearningSample& sample : plan.heldOut) {
        const RefinementGuidance base = store_.guidance(plan.scope, sample.transcript, plan.heldOut);
        RefinementGuidance revised = base;
        revised.guide = *notes;

        std::optional<QString> without;
        if (!sample.context && sample.refinementFingerprint
            && *sample.refinementFingerprint
                == StyleGuideLearning::fingerprint(setup.refinement, sample.bundleIdentifier, sample.scope.language,
                                                   &base)) {
            without = sample.refined.value_or(sample.transcript);
        }
        std::optional<QString> with;
        std::exception_ptr failure;
        try {
            if (!without) {
                if (stale()) {
                    co_return;
                }
                without =
                    co_await cancellable(refine_(sample, base, setup.includesContext, cancellation), cancellation);
            }
            if (stale()) {
                co_return;
            }
            with = co_await cancellable(refine_(sample, revised, setup.includesContext, cancellation), cancellation);
        } catch (...) {
            failure = std::current_exception();
        }
        if (stale()) {
            co_return;
        }
        if (failure) {
            finish(plan.scope, StyleLearningOutcome::failed, uncheckable + describe(failure), {});
            co_return;
        }
        // The scope's settled habits, applied as they would be to a real dictation.
        const std::optional<double> scoreWithout =
            StyleGuideLearning::score(LearnedStyle::apply(*without, profile).text, sample.finished);
        const std::optional<double> scoreWith =
            StyleGuideLearning::score(LearnedStyle::apply(*with, profile).text, sample.finished);
        // A pair too long to score on either side says nothing about the guide.
        if (scoreWithout && scoreWith) {
            before.push_back(*scoreWithout);
            after.push_back(*scoreWith);
        }
    }

    if (stale()) {
        co_return;
    }
    const StyleGuideLearning::Comparison comparison = StyleGuideLearning::compare(before, after);
    if (StyleGuideLearning::accepts(comparison, plan.isFirstGuide)) {
        store_.setGuide(*notes, StyleGuideCheck {comparison.samples, comparison.before, comparison.after}, plan.scope,
                        now_());
        finish(plan.scope, StyleLearningOutcome::updated, updatedDetail(comparison), ready);
    } else {
        finish(plan.scope, StyleLearningOutcome::rejected, rejectedDetail(comparison), ready);
    }
}

QCoro::Task<std::optional<QString>> StyleLearningService::askModel(const RunSetup& setup, QString instructions,
                                                                   QString input, LocalLLMGenerationSettings settings,
                                                                   std::stop_token cancellation,
                                                                   QPointer<StyleLearningService> self)
{
    std::exception_ptr failure;
    for (bool retried = false;; retried = true) {
        try {
            co_return co_await cancellable(complete_(instructions, input, setup.learning, settings, cancellation),
                                           cancellation);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || !isCurrent(setup.basis, cancellation)) {
            co_return std::nullopt;
        }
        if (retried || !isRefusedInStandardMode(failure, setup.learning)) {
            break;
        }
        // Some local models refuse the reasoning switch; the same request without it may pass.
        settings.disablesReasoning = true;
    }
    finish(setup.plan.scope, StyleLearningOutcome::failed, unreachable + describe(failure), {});
    co_return std::nullopt;
}

std::optional<QString> StyleLearningService::fittedInput(const QStringList& guide, const StyleGuideLearning::Plan& plan,
                                                         const QString& instructions,
                                                         const LocalLLMGenerationSettings& settings, bool isCloud,
                                                         bool includesContext) const
{
    if (isCloud) {
        return StyleGuideLearning::input(guide, plan.training, plan.borrowed, includesContext, cloudBudget,
                                         cloudContextLimit);
    }
    qsizetype budget = qsizetype(settings.maximumContextTokens) - qsizetype(settings.maximumOutputTokens) - localReserve
        - instructions.toUtf8().size();
    while (budget >= 1) {
        std::optional<QString> input =
            StyleGuideLearning::input(guide, plan.training, plan.borrowed, includesContext, budget, localContextLimit);
        if (!input || LLMPostProcessingService::inputFitsContext(*input, instructions, settings)) {
            return input;
        }
        budget = budget * 3 / 4;
    }
    return std::nullopt;
}

void StyleLearningService::finish(const LearningScope& scope, StyleLearningOutcome outcome, const QString& detail,
                                  const QSet<QUuid>& ready)
{
    const QDateTime now = now_();
    store_.markLearned(ready, now);
    store_.recordRun(StyleLearningRun {scope, now, outcome, detail});
}

QString StyleLearningService::rate(double value)
{
    return QString::asprintf("%.1f", value);
}

QString StyleLearningService::describe(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error& failure) {
        return failure.errorDescription();
    } catch (const HTTPTransportError& failure) {
        // As a rewrite reports a transfer that brought back no reply.
        return Error(failure.timedOut() ? Error::Case::timedOut : Error::Case::unavailable).errorDescription();
    } catch (...) {
        return QStringLiteral("The request failed.");
    }
}

QCoro::Task<QString> StyleLearningService::refineWithService(LearningSample sample, RefinementGuidance guidance,
                                                             bool includesContext, std::stop_token cancellation)
{
    std::optional<WritingContextSnapshot> snapshot;
    if (includesContext && sample.context) {
        const SampleContext& context = *sample.context;
        snapshot = WritingContextSnapshot {
            QUuid::createUuid(), context.before, context.after, context.nearby, context.window.value_or(QString()),
            MessageRecipients {}};
    }
    const std::shared_ptr<const RefinementGuidance> given =
        guidance.isEmpty() ? nullptr : std::make_shared<const RefinementGuidance>(std::move(guidance));
    const LLMPostProcessingResult result = co_await LLMPostProcessingService::shared().process(
        sample.transcript, sample.bundleIdentifier, sample.scope.language, snapshot, false, given, cancellation);
    if (cancellation.stop_requested()) {
        throw CancellationError();
    }
    co_return refinedText(result, sample.transcript);
}

QString StyleLearningService::refinedText(const LLMPostProcessingResult& result, const QString& transcript)
{
    if (result.refined || !result.failure) {
        return result.text;
    }
    switch (result.failure->errorCase()) {
    case Error::Case::rejectedOutput:
    case Error::Case::truncatedOutput:
    case Error::Case::inputExceedsContext: return transcript;
    default: throw *result.failure;
    }
}
