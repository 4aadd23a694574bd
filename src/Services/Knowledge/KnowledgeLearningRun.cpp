// One learning run: whether it may start, the batch and its notes, the request fitted to the
// model, the model call, and what becomes of the answer and of the messages.

#include "Services/Knowledge/KnowledgeLearningService.h"

#include "Models/LLMProvider.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/Knowledge/KnowledgeLearningPrompt.h"
#include "Services/Knowledge/KnowledgeLearningReply.h"
#include "Services/Knowledge/KnowledgeReviewAttempt.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/LLMPostProcessingError.h"
#include "Services/LLMPostProcessingService.h"
#include "Services/Learning/StyleLearningService.h"
#include "Utilities/AppLogger.h"
#include "Utilities/Cancellable.h"
#include "Utilities/DescribedError.h"
#include "Utilities/TextMetrics.h"

#include <QHash>
#include <algorithm>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds completionTimeout = 180s;
constexpr qint64 notesAsked = 40;
constexpr qint64 recentNotesAsked = 10;
constexpr std::size_t notesSent = 40;
constexpr qsizetype cloudBudget = 48000;
constexpr qsizetype cloudContextLimit = 4000;
// What a local model is sent at most, system prompt and request together, in UTF-8 bytes.
constexpr qsizetype localByteCeiling = 9984;
constexpr qsizetype localContextLimit = 1200;
constexpr qsizetype smallestLocalBudget = 1000;
constexpr double lowPowerRetry = 600;

const QString unreachable = QStringLiteral("Could not reach the model. ");
const QString unreadable = QStringLiteral("The model's last reply could not be read, so nothing was noted.");

bool isBadRequest(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const LLMPostProcessingError& error) {
        return error.errorCase() == LLMPostProcessingError::Case::requestFailed && error.statusCode() == 400;
    } catch (...) {
        return false;
    }
}

// What the index is asked about for a batch, in batch order; the app and kind of field only for a
// batch of one.
KnowledgeQuery learningQuery(const std::vector<WrittenMessage>& batch)
{
    const std::optional<QString> writer = WritingSuggestions::writerName();
    QStringList texts;
    QStringList windows;
    QStringList nearby;
    KnowledgeQuery query;
    for (const WrittenMessage& message : batch) {
        texts << message.written;
        for (const SuggestionOutcome& suggestion : message.suggestions) {
            texts << suggestion.sent.value_or(suggestion.suggested);
        }
        if (message.windowTitle) {
            windows << *message.windowTitle;
        }
        query.recipients << message.recipients.excluding(writer).all();
        nearby << message.context;
        query.place << message.appName << promptDescription(message.surface);
    }
    query.text = texts.join(QLatin1Char('\n'));
    query.window = windows.join(QLatin1Char('\n'));
    query.nearby = nearby.join(QLatin1Char('\n'));
    if (batch.size() == 1) {
        query.app = batch.front().appName;
        query.surface = batch.front().surface;
    }
    return query;
}

}

bool KnowledgeLearningService::runIfDue(bool force)
{
    const QDateTime now = now_();
    expire(now);
    if (hasTask() || isDictating_) {
        return false;
    }
    const State state = loadState_();
    std::erase_if(queue_, [&state](const WrittenMessage& message) { return !accepts(message, state); });
    publishWaitingCount();
    if (queue_.empty()) {
        return false;
    }
    const std::optional<LLMPostProcessingConfiguration> model = configuration(queue_.front().source, state);
    if (!model) {
        return false;
    }
    if (!force) {
        const std::optional<double> delay = delayUntilDue(queue_, now);
        if (delay && *delay > 0) {
            scheduleRun();
            return false;
        }
    }
    if (!isCloud(model->provider) && isLowPower_()) {
        armRun(lowPowerRetry);
        return false;
    }

    // One model per batch: it ends at the first message another configuration would learn.
    std::vector<WrittenMessage> batch;
    for (const WrittenMessage& message : queue_) {
        if (qsizetype(batch.size()) == largestBatch || configuration(message.source, state) != model) {
            break;
        }
        batch.push_back(permitted(message, state));
    }
    const std::optional<KnowledgeLearning::Prepared> prepared = prepare(batch, *model, state, now);
    if (!prepared) {
        // The queue never stalls on a message no request can hold.
        queue_.erase(queue_.begin());
        publishWaitingCount();
        scheduleRun();
        return false;
    }
    batch.resize(prepared->included);
    queue_.erase(queue_.begin(), queue_.begin() + prepared->included);
    publishWaitingCount();
    setLearning(true);

    Run run {std::move(batch), *prepared, *model, state, store_.generation(), queueGeneration_};
    learnTask_ = std::make_unique<std::stop_source>();
    guarded(
        QPointer(this), QStringLiteral("Knowledge learning run"),
        [this, run = std::move(run), token = learnTask_->get_token()]() mutable {
            return this->run(std::move(run), token);
        },
        [this] { afterRun(); });
    return true;
}

std::optional<KnowledgeLearning::Prepared>
KnowledgeLearningService::prepare(const std::vector<WrittenMessage>& batch,
                                  const LLMPostProcessingConfiguration& configuration, const State& state,
                                  const QDateTime& now) const
{
    const bool cloud = isCloud(configuration.provider);
    // Notes learned from dictation go to a cloud model only with the knowledge permission.
    const bool includesDictated = !cloud || state.learning.allowsKnowledge(configuration);
    const std::vector<KnowledgeEntry> selected =
        store_.index().select(learningQuery(batch), KnowledgePurpose::learning, notesAsked, KnowledgeIndex::noLimit,
                              recentNotesAsked, includesDictated, now);
    const std::vector<KnowledgeEntry> notes = withNotesBehindSuggestions(batch, selected, store_, includesDictated);
    const std::optional<QString> writer = WritingSuggestions::writerName();
    if (cloud) {
        return KnowledgeLearning::input(batch, notes, writer, cloudBudget, cloudContextLimit, includesDictated, now_());
    }
    const qsizetype promptBytes = TextMetrics::utf8Length(KnowledgeLearning::systemPrompt());
    for (const qsizetype budget : localBudgets(promptBytes)) {
        std::optional<KnowledgeLearning::Prepared> prepared =
            KnowledgeLearning::input(batch, notes, writer, budget, localContextLimit, includesDictated, now_());
        if (!prepared || promptBytes + TextMetrics::utf8Length(prepared->json) <= localByteCeiling) {
            return prepared;
        }
    }
    return std::nullopt;
}

std::vector<qsizetype> KnowledgeLearningService::localBudgets(qsizetype promptBytes)
{
    std::vector<qsizetype> budgets;
    for (qsizetype budget = localByteCeiling - promptBytes; budget >= smallestLocalBudget; budget = 3 * budget / 4) {
        budgets.push_back(budget);
    }
    return budgets;
}

std::vector<KnowledgeEntry>
KnowledgeLearningService::withNotesBehindSuggestions(const std::vector<WrittenMessage>& batch,
                                                     const std::vector<KnowledgeEntry>& selected,
                                                     const KnowledgeStore& store, bool includesDictated)
{
    QList<QUuid> behind;
    for (const WrittenMessage& message : batch) {
        for (const SuggestionOutcome& suggestion : message.suggestions) {
            for (const QUuid& id : suggestion.notes) {
                if (!behind.contains(id)) {
                    behind << id;
                }
            }
        }
    }
    std::vector<KnowledgeEntry> notes;
    for (const QUuid& id : behind) {
        std::optional<KnowledgeEntry> note = store.entry(id);
        if (note && (includesDictated || !note->learnedFromDictation)) {
            notes.push_back(std::move(*note));
        }
    }
    for (const KnowledgeEntry& note : selected) {
        if (!behind.contains(note.id)) {
            notes.push_back(note);
        }
    }
    if (notes.size() > notesSent) {
        notes.resize(notesSent);
    }
    return notes;
}

LocalLLMGenerationSettings KnowledgeLearningService::learningSettings(bool disablesReasoning)
{
    return {12288, 2048, disablesReasoning, QStringLiteral("1m"), 0.1, false};
}

void KnowledgeLearningService::armRun(double seconds)
{
    // Replacing the timer cancels it, so a dictation can always stop the one that waits.
    pendingRun_ = scheduler_.after(seconds, [self = QPointer(this)] {
        if (!self) {
            return;
        }
        self->pendingRun_.reset();
        self->runIfDue(false);
    });
}

QCoro::Task<> KnowledgeLearningService::guarded(QPointer<KnowledgeLearningService> self, QString what,
                                                std::function<QCoro::Task<>()> body, std::function<void()> closing)
{
    if (!self) {
        co_return;
    }
    try {
        co_await body();
    } catch (...) {
        // Tasks record their own failures; anything else is a fault, not a reason to stop learning.
        AppLogger::error(what + QStringLiteral(" ended unexpectedly"), describedError(std::current_exception()),
                         AppLogger::category("Learning"));
    }
    if (self) {
        closing();
    }
}

QCoro::Task<> KnowledgeLearningService::run(Run run, std::stop_token cancellation)
{
    // The service may go while the model works; every step after the await asks first.
    const QPointer<KnowledgeLearningService> self(this);
    std::optional<QString> reply;
    std::exception_ptr failure;
    try {
        reply = co_await ask(run, cancellation);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        if (cancellation.stop_requested() || isCancellation(failure)) {
            requeue(std::move(run.messages), false, run.queued);
            co_return;
        }
        if (loadState_() == run.state && store_.generation() == run.generation) {
            store_.recordFailure(unreachable + StyleLearningService::describe(failure), now_());
        }
        requeue(std::move(run.messages), true, run.queued);
        co_return;
    }
    const bool lostHistory =
        std::any_of(run.messages.begin(), run.messages.end(), [this](const WrittenMessage& message) {
            return message.historyID && removedDuringRun_.contains(*message.historyID);
        });
    if (lostHistory || cancellation.stop_requested() || loadState_() != run.state
        || store_.generation() != run.generation) {
        requeue(std::move(run.messages), false, run.queued);
        co_return;
    }
    if (const std::optional<KnowledgeLearning::Update> update = KnowledgeLearning::parse(*reply, run.prepared)) {
        store_.apply(*update, run.messages, now_());
    } else {
        store_.recordFailure(unreadable, now_());
    }
}

QCoro::Task<QString> KnowledgeLearningService::ask(const Run& run, std::stop_token cancellation)
{
    const QString& instructions = KnowledgeLearning::systemPrompt();
    std::exception_ptr first;
    try {
        co_return co_await cancellable(complete_(instructions, run.prepared.json, run.configuration,
                                                 learningSettings(false), completionTimeout, cancellation),
                                       cancellation);
    } catch (...) {
        first = std::current_exception();
    }
    // A stopped run may have lost its service; it touches nothing more.
    if (cancellation.stop_requested() || run.configuration.provider != LLMProvider::ollama || !isBadRequest(first)) {
        std::rethrow_exception(first);
    }
    // Some local models refuse the reasoning switch; the same request without it may pass.
    try {
        co_return co_await cancellable(complete_(instructions, run.prepared.json, run.configuration,
                                                 learningSettings(true), completionTimeout, cancellation),
                                       cancellation);
    } catch (...) {
    }
    std::rethrow_exception(first);
}

void KnowledgeLearningService::requeue(std::vector<WrittenMessage> messages, bool counting, qint64 queued)
{
    if (queued != queueGeneration_) {
        // The waiting messages were dropped during the run; these go with them.
        return;
    }
    const State state = loadState_();
    std::erase_if(messages, [&](WrittenMessage& message) {
        if (counting) {
            ++message.attempts;
        }
        return message.attempts > 1 || (message.historyID && removedDuringRun_.contains(*message.historyID))
            || !accepts(message, state);
    });
    queue_.insert(queue_.begin(), std::make_move_iterator(messages.begin()), std::make_move_iterator(messages.end()));
    keepNewest(queue_);
    expire(now_());
}

void KnowledgeLearningService::afterRun()
{
    learnTask_.reset();
    removedDuringRun_.clear();
    setLearning(false);
    if (!consolidateIfDue(false) && !checkChangesIfDue(false)) {
        scheduleRun();
        scheduleCheck();
    }
}

bool KnowledgeLearningService::hasTask() const
{
    return learnTask_ || checkTask_ || consolidateTask_ || probationTask_;
}

bool KnowledgeLearningService::isCurrent(const State& state, qint64 generation,
                                         const std::stop_token& cancellation) const
{
    return !cancellation.stop_requested() && loadState_() == state && store_.generation() == generation;
}

QCoro::Task<KnowledgeLearningService::Refined> KnowledgeLearningService::refineWithService(LearningSample sample,
                                                                                           RefinementGuidance guidance,
                                                                                           std::stop_token cancellation)
{
    const std::shared_ptr<const RefinementGuidance> given =
        guidance.isEmpty() ? nullptr : std::make_shared<const RefinementGuidance>(std::move(guidance));
    const LLMPostProcessingResult result = co_await LLMPostProcessingService::shared().process(
        sample.transcript, sample.bundleIdentifier, sample.scope.language, std::nullopt, false, given, cancellation);
    if (cancellation.stop_requested()) {
        throw CancellationError();
    }
    co_return refined(result, sample.transcript);
}

KnowledgeLearningService::Refined KnowledgeLearningService::refined(const LLMPostProcessingResult& result,
                                                                    const QString& transcript)
{
    QString text = StyleLearningService::refinedText(result, transcript);
    if (result.refined || !result.failure) {
        return {std::move(text), result.knowledgeUsed};
    }
    return {std::move(text), {}};
}
