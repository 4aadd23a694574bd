// The with-and-without-notes check: when it is armed and due, which settings allow it, and the
// run that rewrites kept dictations with and without their notes, tries a changed note against
// its earlier wording, and keeps the outcome.

#include "Services/Knowledge/KnowledgeLearningService.h"

#include "Models/LLMProvider.h"
#include "Services/Knowledge/KnowledgeChecking.h"
#include "Services/Knowledge/KnowledgeGuidance.h"
#include "Services/Knowledge/KnowledgeProbationPlan.h"
#include "Services/Knowledge/KnowledgeReviewAttempt.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/StyleGuideEvaluation.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

constexpr double checkDelay = 300;
constexpr qint64 checkIntervalMilliseconds = 72000LL * 1000;
constexpr std::size_t fewestItems = 2;

// The sample's guidance with the notes as its knowledge lines.
RefinementGuidance withNotes(RefinementGuidance guidance, const std::vector<KnowledgeEntry>& notes)
{
    guidance.knowledge = KnowledgeGuidance::lines(notes);
    guidance.knowledgeIDs.clear();
    for (const KnowledgeEntry& note : KnowledgeGuidance::ordered(notes)) {
        guidance.knowledgeIDs.push_back(note.id);
    }
    guidance.knowledgeSection = &KnowledgeGuidance::section;
    return guidance;
}

// A rewrite's score against what the writer kept; nothing for one that cannot be scored, which
// would otherwise turn the check's means into values the document cannot hold.
std::optional<double> scored(const QString& text, const QString& finished)
{
    const std::optional<double> score = StyleGuideLearning::score(text, finished);
    return score && std::isfinite(*score) ? score : std::nullopt;
}

bool uses(const std::vector<QUuid>& used, const KnowledgeEntry& note)
{
    return std::find(used.begin(), used.end(), note.id) != used.end();
}

}

bool KnowledgeLearningService::canCheck(const State& state)
{
    const LLMPostProcessingConfiguration& rewriting = state.rewriting;
    return rewriting.hasSelectedRefinementModel() && state.learning.isEnabled(rewriting)
        && state.learning.allowsKnowledge(rewriting)
        && (!isCloud(rewriting.provider) || rewriting.isCloudConnectionVerified);
}

bool KnowledgeLearningService::isCheckDue(const QDateTime& now) const
{
    if (checkRetryAfter_ && now < *checkRetryAfter_) {
        return false;
    }
    const std::optional<KnowledgeCheck>& last = store_.base().lastCheck;
    return !last || last->date.msecsTo(now) >= checkIntervalMilliseconds;
}

void KnowledgeLearningService::scheduleCheck()
{
    if (hasTask() || isDictating_ || !isCheckDue(now_())) {
        return;
    }
    // Replacing the timer cancels the one before, so the wait starts again from the latest call.
    pendingCheck_ = scheduler_.after(checkDelay, [self = QPointer(this)] {
        if (!self) {
            return;
        }
        self->pendingCheck_.reset();
        self->checkIfDue(false);
    });
}

bool KnowledgeLearningService::checkIfDue(bool force)
{
    const QDateTime now = now_();
    if (hasTask() || isDictating_) {
        return false;
    }
    if (!force && !isCheckDue(now)) {
        return false;
    }
    const State state = loadState_();
    if (!canCheck(state)) {
        return false;
    }
    const bool cloud = isCloud(state.rewriting.provider);
    if (!force && !cloud && isLowPower_()) {
        return false;
    }
    std::vector<KnowledgeChecking::Item> items =
        KnowledgeChecking::plan(loadSamples_(), store_.index(), cloud, installedAppName, now);
    if (items.size() < fewestItems) {
        return false;
    }
    setChecking(true);
    for (const KnowledgeChecking::Item& item : items) {
        if (item.sample.historyID) {
            checkingHistoryIDs_.insert(*item.sample.historyID);
        }
    }
    checkTask_ = std::make_unique<std::stop_source>();
    guarded(
        QPointer(this), QStringLiteral("Knowledge check"),
        [this, check = Check {std::move(items), state, store_.generation()},
         token = checkTask_->get_token()]() mutable { return this->check(std::move(check), token); },
        [this] {
            checkTask_.reset();
            checkingHistoryIDs_.clear();
            setChecking(false);
            scheduleRun();
        });
    return true;
}

QCoro::Task<> KnowledgeLearningService::check(Check check, std::stop_token cancellation)
{
    const QPointer<KnowledgeLearningService> self(this);
    // One rewrite; nothing when the check is to end, with the retry time set on a failure.
    const auto rewrite = [&](const LearningSample& sample,
                             RefinementGuidance guidance) -> QCoro::Task<std::optional<Refined>> {
        const Attempt<Refined> attempt =
            co_await attemptOf(refine_(sample, std::move(guidance), cancellation), cancellation);
        if (!self
            || !goesOn(attempt.value.has_value(), attempt.failed, checkRetryAfter_, check.state, check.generation,
                       cancellation)) {
            co_return std::nullopt;
        }
        co_return attempt.value;
    };

    const std::vector<KnowledgeEntry> entries = store_.base().entries;
    QHash<QUuid, int> tally;
    std::vector<KnowledgeChecking::Item> scoredItems;
    std::vector<double> withoutScores;
    std::vector<double> withScores;
    for (const KnowledgeChecking::Item& item : check.items) {
        const LearningSample& sample = item.sample;
        const RefinementGuidance guidance = styleGuidance_(sample);
        const std::optional<Refined> with = co_await rewrite(sample, withNotes(guidance, item.entries));
        if (!with) {
            co_return;
        }
        const std::optional<double> withScore = scored(with->text, sample.finished);
        if (with->knowledgeUsed.empty() || !withScore) {
            continue;
        }
        const std::optional<Refined> without = co_await rewrite(sample, guidance);
        if (!without) {
            co_return;
        }
        const std::optional<double> withoutScore = scored(without->text, sample.finished);
        if (!withoutScore) {
            continue;
        }
        KnowledgeChecking::Item used = item;
        std::erase_if(used.entries, [&with](const KnowledgeEntry& note) { return !uses(with->knowledgeUsed, note); });
        scoredItems.push_back(std::move(used));
        withScores.push_back(*withScore);
        withoutScores.push_back(*withoutScore);

        // At most one note of a sample is tried against its earlier wording.
        const auto trial = std::find_if(item.entries.begin(), item.entries.end(), [&with](const KnowledgeEntry& note) {
            return uses(with->knowledgeUsed, note) && note.probation;
        });
        if (trial == item.entries.end()) {
            continue;
        }
        const std::vector<KnowledgeEntry> earlier =
            KnowledgeProbationCheck::earlier(item.entries, *trial, entries, true);
        const std::optional<Refined> before = co_await rewrite(sample, withNotes(guidance, earlier));
        if (!before) {
            co_return;
        }
        const std::optional<double> beforeScore = scored(before->text, sample.finished);
        if (before->knowledgeUsed.empty() || !beforeScore) {
            continue;
        }
        switch (KnowledgeChecking::probationVerdict(*beforeScore, *withScore)) {
        case KnowledgeProbationCheck::Verdict::newer: ++tally[trial->id]; break;
        case KnowledgeProbationCheck::Verdict::earlier: --tally[trial->id]; break;
        case KnowledgeProbationCheck::Verdict::even: break;
        }
    }
    if (!isCurrent(check.state, check.generation, cancellation)) {
        co_return;
    }
    const KnowledgeChecking::Outcome outcome =
        KnowledgeChecking::outcome(scoredItems, withoutScores, withScores, now_());
    QHash<QUuid, KnowledgeProbationCheck::Verdict> verdicts;
    for (auto note = tally.cbegin(); note != tally.cend(); ++note) {
        if (note.value() != 0) {
            verdicts.insert(note.key(),
                            note.value() > 0 ? KnowledgeProbationCheck::Verdict::newer
                                             : KnowledgeProbationCheck::Verdict::earlier);
        }
    }
    store_.recordCheck(outcome.check, outcome.helped, outcome.misled, verdicts, now_());
}
