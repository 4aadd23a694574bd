// The review runs that follow a learning run: the consolidation pass over contested and
// near-duplicate notes, and the probation check of a changed note. The with-and-without-notes
// check is in KnowledgeCheckRun.cpp.

#include "Services/Knowledge/KnowledgeLearningService.h"

#include "Models/LLMProvider.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/Knowledge/KnowledgeConsolidation.h"
#include "Services/Knowledge/KnowledgeConsolidationPrompt.h"
#include "Services/Knowledge/KnowledgeConsolidationReply.h"
#include "Services/Knowledge/KnowledgeProbationJudgment.h"
#include "Services/Knowledge/KnowledgeProbationPlan.h"
#include "Services/Knowledge/KnowledgeProbationPrompts.h"
#include "Services/Knowledge/KnowledgeProbationRequests.h"
#include "Services/Knowledge/KnowledgeReviewAttempt.h"
#include "Services/Knowledge/KnowledgeStore.h"

#include <QSet>
#include <algorithm>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds consolidationTimeout = 180s;
constexpr std::chrono::milliseconds probationTimeout = 120s;
// A failed review holds the next of its kind back this long.
constexpr qint64 retryMilliseconds = 10800LL * 1000;
constexpr qint64 sweepMilliseconds = 604800LL * 1000;

}

std::optional<LLMPostProcessingConfiguration> KnowledgeLearningService::consolidationConfiguration(const State& state)
{
    if (std::optional<LLMPostProcessingConfiguration> typed = configuration(KnowledgeSource::typed, state)) {
        return typed;
    }
    return configuration(KnowledgeSource::dictated, state);
}

bool KnowledgeLearningService::consolidateIfDue(bool force)
{
    const QDateTime now = now_();
    if (hasTask() || isDictating_) {
        return false;
    }
    if (!force && consolidateRetryAfter_ && now < *consolidateRetryAfter_) {
        return false;
    }
    // Noise needs no model, so it is cleared whether or not a pass can start.
    store_.dismissNoise(now);
    const State state = loadState_();
    const std::optional<LLMPostProcessingConfiguration> model = consolidationConfiguration(state);
    if (!model) {
        return false;
    }
    const bool cloud = isCloud(model->provider);
    if (!force && !cloud && isLowPower_()) {
        return false;
    }
    const bool includesDictated = !cloud || state.learning.allowsKnowledge(*model);
    const std::optional<QDateTime>& lastSweep = store_.base().lastMergeSweep;
    const bool sweeps = !lastSweep || lastSweep->msecsTo(now) >= sweepMilliseconds;
    std::vector<KnowledgeConsolidation::Item> items =
        KnowledgeConsolidation::plan(store_.base().entries, store_.index(), includesDictated, sweeps, now);
    std::optional<KnowledgeConsolidation::Prepared> prepared = KnowledgeConsolidation::input(items, now);
    if (!prepared) {
        if (sweeps) {
            store_.recordMergeSweep(now);
        }
        return false;
    }
    setConsolidating(true);
    consolidateTask_ = std::make_unique<std::stop_source>();
    guarded(
        QPointer(this), QStringLiteral("Knowledge consolidation"),
        [this,
         pass = Consolidation {std::move(items), std::move(*prepared), sweeps, *model, state, store_.generation()},
         token = consolidateTask_->get_token()]() mutable { return consolidate(std::move(pass), token); },
        [this] {
            consolidateTask_.reset();
            setConsolidating(false);
            if (!checkChangesIfDue(false)) {
                scheduleRun();
                scheduleCheck();
            }
        });
    return true;
}

QCoro::Task<> KnowledgeLearningService::consolidate(Consolidation pass, std::stop_token cancellation)
{
    const QPointer<KnowledgeLearningService> self(this);
    const Attempt<QString> reply =
        co_await attemptOf(complete_(KnowledgeConsolidation::systemPrompt(), pass.prepared.json, pass.configuration,
                                     learningSettings(false), consolidationTimeout, cancellation),
                           cancellation);
    if (!self
        || !goesOn(reply.value.has_value(), reply.failed, consolidateRetryAfter_, pass.state, pass.generation,
                   cancellation)) {
        co_return;
    }
    const std::optional<std::vector<KnowledgeConsolidation::Decision>> decisions =
        KnowledgeConsolidation::parse(*reply.value, pass.prepared);
    if (!decisions) {
        holdBack(consolidateRetryAfter_);
        co_return;
    }
    const QDateTime now = now_();
    const std::vector<KnowledgeConsolidation::Decision> valid =
        KnowledgeConsolidation::validated(*decisions, pass.items);
    QSet<QUuid> decided;
    for (const KnowledgeConsolidation::Decision& decision : valid) {
        for (const QUuid& id : KnowledgeConsolidation::ids(decision)) {
            decided.insert(id);
        }
    }
    // A possible duplicate may stay undecided; a real disagreement left open is asked again later.
    const bool unresolved =
        std::any_of(pass.items.begin(), pass.items.end(), [&decided](const KnowledgeConsolidation::Item& item) {
            return item.pattern != KnowledgeConsolidation::Pattern::similar && !decided.contains(item.entry.id);
        });
    if (unresolved) {
        holdBack(consolidateRetryAfter_);
    }
    store_.consolidate(valid, pass.items, now);
    if (pass.sweeps) {
        store_.recordMergeSweep(now);
    }
}

bool KnowledgeLearningService::goesOn(bool answered, bool failed, std::optional<QDateTime>& retryAfter,
                                      const State& state, qint64 generation, const std::stop_token& cancellation)
{
    if (failed) {
        holdBack(retryAfter);
    }
    return answered && isCurrent(state, generation, cancellation);
}

void KnowledgeLearningService::holdBack(std::optional<QDateTime>& retryAfter)
{
    retryAfter = now_().addMSecs(retryMilliseconds);
}

bool KnowledgeLearningService::checkChangesIfDue(bool force)
{
    const QDateTime now = now_();
    expire(now);
    if (hasTask() || isDictating_) {
        return false;
    }
    const State state = loadState_();
    const std::optional<LLMPostProcessingConfiguration> model = configuration(KnowledgeSource::typed, state);
    if (!model) {
        return false;
    }
    const bool cloud = isCloud(model->provider);
    if (!force && ((!cloud && isLowPower_()) || (probationRetryAfter_ && now < *probationRetryAfter_))) {
        return false;
    }
    const qsizetype checksToday = store_.probationChecksToday(now);
    const bool includesDictated = !cloud || state.learning.allowsKnowledge(*model);
    std::vector<WrittenMessage> messages;
    std::copy_if(recent_.begin(), recent_.end(), std::back_inserter(messages),
                 [&state](const WrittenMessage& message) { return accepts(message, state); });
    const std::optional<QString> writer = WritingSuggestions::writerName();
    const std::vector<KnowledgeEntry>& entries = store_.base().entries;
    std::optional<KnowledgeProbationCheck::Item> item =
        KnowledgeProbationCheck::plan(entries, messages, store_.index(), includesDictated, checksToday, writer, now);
    if (!item) {
        return false;
    }
    QString older = KnowledgeProbationCheck::draftInput(
        *item, KnowledgeProbationCheck::earlierNotes(*item, entries, includesDictated), writer);
    QString newer = KnowledgeProbationCheck::draftInput(*item, item->notes, writer);
    if (older.isEmpty() || newer.isEmpty()) {
        return false;
    }
    probationTask_ = std::make_unique<std::stop_source>();
    emit waitingChanged();
    guarded(
        QPointer(this), QStringLiteral("Knowledge probation check"),
        [this, trial = Trial {std::move(*item), std::move(older), std::move(newer), *model, state, store_.generation()},
         token = probationTask_->get_token()]() mutable { return checkChange(std::move(trial), token); },
        [this] {
            probationTask_.reset();
            emit waitingChanged();
            scheduleRun();
            scheduleCheck();
        });
    return true;
}

QCoro::Task<> KnowledgeLearningService::checkChange(Trial trial, std::stop_token cancellation)
{
    const QPointer<KnowledgeLearningService> self(this);
    // Each answer in turn; nothing when the check is to end, with the retry time set on a failure.
    const auto ask = [&](const QString& instructions, const QString& input) -> QCoro::Task<std::optional<QString>> {
        const Attempt<QString> answer =
            co_await attemptOf(complete_(instructions, input, trial.configuration, learningSettings(false),
                                         probationTimeout, cancellation),
                               cancellation);
        if (!self
            || !goesOn(answer.value.has_value(), answer.failed, probationRetryAfter_, trial.state, trial.generation,
                       cancellation)) {
            co_return std::nullopt;
        }
        co_return answer.value;
    };
    const auto judged = [&](const QString& input) -> QCoro::Task<std::optional<QString>> {
        const std::optional<QString> reply = co_await ask(KnowledgeProbationCheck::judgePrompt(), input);
        if (!reply) {
            co_return std::nullopt;
        }
        std::optional<QString> result = KnowledgeProbationCheck::parseJudgment(*reply);
        if (!result) {
            holdBack(probationRetryAfter_);
        }
        co_return result;
    };

    const std::optional<QString> olderDraft = co_await ask(KnowledgeProbationCheck::draftPrompt(), trial.older);
    if (!olderDraft) {
        co_return;
    }
    const std::optional<QString> newerDraft = co_await ask(KnowledgeProbationCheck::draftPrompt(), trial.newer);
    if (!newerDraft) {
        co_return;
    }
    const QString& sent = trial.item.message.written;
    const std::optional<QString> first =
        co_await judged(KnowledgeProbationCheck::judgeInput(sent, *olderDraft, *newerDraft));
    if (!first) {
        co_return;
    }
    const std::optional<QString> second =
        co_await judged(KnowledgeProbationCheck::judgeInput(sent, *newerDraft, *olderDraft));
    if (!second) {
        co_return;
    }
    store_.recordProbation(trial.item.entry.id, KnowledgeProbationCheck::verdict(*first, *second), now_());
}
