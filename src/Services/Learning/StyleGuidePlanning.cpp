#include "Services/Learning/StyleGuidePlanning.h"

#include "Services/Learning/LearnedStyle.h"
#include "Services/Learning/StyleGuideEvaluation.h"
#include "Services/Learning/StyleGuideRequest.h"
#include "Utilities/TextDiff.h"

#include <QHash>
#include <algorithm>

namespace StyleGuideLearning {

namespace {

constexpr qsizetype trainingLimit = 24;
constexpr qsizetype heldOutLimit = 4;
// Below this many own samples the model also sees some from other kinds of field.
constexpr qsizetype borrowingBelow = 8;
// A rewrite this far from a kept text of more than `plainlyFarWords` words missed, whatever the
// transcript scored.
constexpr double plainlyFarScore = 25;
constexpr qsizetype plainlyFarWords = 7;

struct Candidate {
    Plan plan;
    qsizetype fresh = 0;
};

std::vector<LearningSample> newestFirst(std::vector<LearningSample> samples)
{
    std::stable_sort(samples.begin(), samples.end(),
                     [](const LearningSample& left, const LearningSample& right) { return left.date > right.date; });
    return samples;
}

// The samples of each scope, scopes in the order their first sample appears.
std::vector<std::pair<LearningScope, std::vector<LearningSample>>> byScope(const std::vector<LearningSample>& samples)
{
    std::vector<std::pair<LearningScope, std::vector<LearningSample>>> groups;
    QHash<LearningScope, std::size_t> positions;
    for (const LearningSample& sample : samples) {
        const auto found = positions.constFind(sample.scope);
        if (found == positions.constEnd()) {
            positions.insert(sample.scope, groups.size());
            groups.push_back({sample.scope, {sample}});
        } else {
            groups[*found].second.push_back(sample);
        }
    }
    return groups;
}

std::vector<LearningSample> borrowable(const std::vector<LearningSample>& samples, const LearningScope& scope,
                                       qsizetype count)
{
    std::vector<LearningSample> others;
    std::copy_if(samples.begin(), samples.end(), std::back_inserter(others), [&](const LearningSample& sample) {
        return sample.scope != scope && sample.scope.language == scope.language;
    });
    others = newestFirst(std::move(others));
    others.resize(std::min<std::size_t>(others.size(), std::size_t(std::max<qsizetype>(count, 0))));
    return others;
}

std::optional<Candidate> candidate(const LearningScope& scope, const std::vector<LearningSample>& scopeSamples,
                                   const std::vector<LearningSample>& allSamples, const LearningState& state,
                                   const QDateTime& now, bool force)
{
    std::vector<const LearningSample*> freshSamples;
    for (const LearningSample& sample : scopeSamples) {
        if (!sample.learnedAt) {
            freshSamples.push_back(&sample);
        }
    }
    const qsizetype fresh = qsizetype(freshSamples.size());
    const std::optional<StyleProfile> profile = state.profile(scope);
    const std::optional<StyleLearningRun> latestRun = state.run(scope);
    const std::optional<StyleGuide> guide = state.guide(scope);
    const bool isFirstGuide = !guide || guide->notes.isEmpty();

    const bool rejected = std::any_of(freshSamples.begin(), freshSamples.end(),
                                      [&](const LearningSample* sample) { return rejectsRewrite(*sample, profile); });
    const Cadence due = cadence(!isFirstGuide, rejected, latestRun ? std::optional(latestRun->outcome) : std::nullopt);
    if (fresh < (force ? 1 : due.newSamples)) {
        return std::nullopt;
    }
    const qsizetype heldOutMinimum = isFirstGuide ? 2 : 3;
    if (qsizetype(scopeSamples.size()) < 2 * heldOutMinimum) {
        return std::nullopt;
    }
    if (!force && latestRun && latestRun->date.msecsTo(now) < due.interval * 1000) {
        return std::nullopt;
    }

    Plan plan {scope, {}, {}, {}, isFirstGuide};
    const std::vector<LearningSample> ordered = newestFirst(scopeSamples);
    for (std::size_t position = 0; position < ordered.size(); ++position) {
        if (position % 2 == 1 && qsizetype(plan.heldOut.size()) < heldOutLimit) {
            plan.heldOut.push_back(ordered[position]);
        } else if (qsizetype(plan.training.size()) < trainingLimit) {
            plan.training.push_back(ordered[position]);
        }
    }
    const qsizetype training = qsizetype(plan.training.size());
    if (training < borrowingBelow) {
        plan.borrowed = borrowable(allSamples, scope, borrowingBelow - training);
    }
    if (qsizetype(plan.heldOut.size()) < heldOutMinimum || training + qsizetype(plan.borrowed.size()) < shownMinimum) {
        return std::nullopt;
    }
    return Candidate {std::move(plan), fresh};
}

}

Cadence cadence(bool hasGuide, bool rejectedRewrite, std::optional<StyleLearningOutcome> lastOutcome)
{
    const bool failed = lastOutcome == StyleLearningOutcome::failed;
    if (hasGuide) {
        if (rejectedRewrite) {
            return {3, 4 * 3600};
        }
        return failed ? Cadence {6, 6 * 3600} : Cadence {6, 20 * 3600};
    }
    return failed ? Cadence {3, 2 * 3600} : Cadence {3, 30 * 60};
}

bool rejectsRewrite(const LearningSample& sample, const std::optional<StyleProfile>& profile)
{
    if (!sample.refined) {
        return false;
    }
    const std::optional<double> rewriteScore =
        score(LearnedStyle::apply(*sample.refined, profile).text, sample.finished);
    if (!rewriteScore || *rewriteScore <= 0) {
        return false;
    }
    const std::optional<double> transcriptScore =
        score(LearnedStyle::apply(sample.transcript, profile).text, sample.finished);
    if (!transcriptScore) {
        return false;
    }
    return *transcriptScore + 1 < *rewriteScore
        || (*rewriteScore >= plainlyFarScore
            && qsizetype(TextDiff::tokenize(sample.finished).size()) > plainlyFarWords);
}

std::optional<Plan> plan(const std::vector<LearningSample>& samples, const LearningState& state, const QDateTime& now,
                         bool force)
{
    std::optional<Candidate> chosen;
    for (const auto& [scope, scopeSamples] : byScope(samples)) {
        std::optional<Candidate> next = candidate(scope, scopeSamples, samples, state, now, force);
        if (next && (!chosen || next->fresh > chosen->fresh)) {
            chosen = std::move(next);
        }
    }
    return chosen ? std::optional(std::move(chosen->plan)) : std::nullopt;
}

}
