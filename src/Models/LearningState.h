#pragma once

#include "Models/CorrectionStatsEntry.h"
#include "Models/LearnedItem.h"
#include "Models/LearningScope.h"
#include "Models/MeasuredStyle.h"
#include "Models/StyleExample.h"
#include "Models/StyleGuide.h"
#include "Models/StyleLearningRun.h"
#include "Models/StyleProfile.h"
#include "Utilities/Json.h"

#include <optional>
#include <vector>

// Everything learned from dictations, in one value: the whole learning document. The learning
// store owns the one live copy and keeps the lists within their limits; the value enforces none.
struct LearningState {
    static constexpr qint64 currentVersion = 1;

    // Carried as read, even when it is not the current version.
    qint64 version = currentVersion;
    std::vector<LearnedItem> items;
    // One per scope.
    std::vector<StyleProfile> profiles;
    // Oldest first.
    std::vector<StyleExample> examples;
    // One per followed dictation, oldest first.
    std::vector<CorrectionStatsEntry> stats;
    // At most one per scope.
    std::vector<StyleGuide> guides;
    // The latest run of each scope.
    std::vector<StyleLearningRun> runs;
    MeasuredStyle measured;

    // The first profile, guide, or run, whose scope is the same surface with the identical language text.
    std::optional<StyleProfile> profile(const LearningScope& scope) const;
    std::optional<StyleGuide> guide(const LearningScope& scope) const;
    std::optional<StyleLearningRun> run(const LearningScope& scope) const;

    bool operator==(const LearningState&) const = default;
};

// Lenient at the top: a missing or null version is 1 and a missing or null list is empty; an
// element that cannot be read is dropped alone, and a measured style that cannot be read is
// migrated from the profiles. Fails only for a value that is no object, a version that is no
// whole number, or a list key holding something other than an array.
void to_json(Json::json& j, const LearningState& state);
void from_json(const Json::json& j, LearningState& state);
