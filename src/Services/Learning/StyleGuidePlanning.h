#pragma once

#include "Models/LearningSample.h"
#include "Models/LearningScope.h"
#include "Models/LearningState.h"
#include "Models/StyleLearningOutcome.h"
#include "Models/StyleProfile.h"

#include <QDateTime>
#include <optional>
#include <vector>

// When a learning scope is due for a new style guide, and which kept samples the run shows the
// model, which it holds back to judge the result, and which it borrows from other kinds of field
// of the same language. Pure functions, any thread.
namespace StyleGuideLearning {

// The samples of one style-guide run, each list newest first.
struct Plan {
    LearningScope scope;
    // At most 24.
    std::vector<LearningSample> training;
    // At most 4: the 2nd, 4th, 6th and 8th newest.
    std::vector<LearningSample> heldOut;
    // At most 8 minus the training samples.
    std::vector<LearningSample> borrowed;
    // The scope has no guide, or one without bullets.
    bool isFirstGuide = true;

    bool operator==(const Plan&) const = default;
};

// How many fresh samples, and how many seconds since its latest run, a scope needs.
struct Cadence {
    qsizetype newSamples = 0;
    qint64 interval = 0;

    bool operator==(const Cadence&) const = default;
};

// A fresh sample with a rejected rewrite shortens the wait for a scope with a guide; a failed
// latest run lengthens it.
Cadence cadence(bool hasGuide, bool rejectedRewrite, std::optional<StyleLearningOutcome> lastOutcome);

// Whether the sample's rewrite, with the profile's settled style applied, was worse than the
// plain transcript by more than one edit per hundred words, or plainly far from a longer kept
// text. A sample without a rewrite, or one too long to score, is no rejection.
bool rejectsRewrite(const LearningSample& sample, const std::optional<StyleProfile>& profile);

// The due scope with the most fresh samples, or nothing. `force` asks for a run now: one fresh
// sample is enough and the wait since the latest run does not apply; the sample minimum does.
// Scopes are visited in the order of their first sample, so the earlier of two equal ones wins.
std::optional<Plan> plan(const std::vector<LearningSample>& samples, const LearningState& state, const QDateTime& now,
                         bool force);

}
