#pragma once

#include "Models/LearningScope.h"
#include "Models/StyleTrait.h"
#include "Models/TraitEstimate.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <optional>

// How the user shapes text in one learning scope: one estimate per observed habit, and how often
// rewrites were kept or undone. Identified by its scope's identifier, which the scope's style
// guide shares.
struct StyleProfile {
    LearningScope scope;
    // Keyed by the habit's stored name; a habit never observed has no key. Keys that name no
    // habit are kept as read.
    std::map<QString, TraitEstimate> traits;
    // Fading counts as of `updatedAt`.
    double refinementKept = 0;
    double refinementUndone = 0;
    QDateTime updatedAt;

    StyleProfile() = default;
    StyleProfile(LearningScope scope, const QDateTime& now);

    QString id() const { return scope.id(); }
    std::optional<TraitEstimate> estimate(StyleTrait trait) const;

    bool operator==(const StyleProfile&) const = default;
};

// All five keys are required when read; an estimate that cannot be read fails the profile.
void to_json(Json::json& j, const StyleProfile& profile);
void from_json(const Json::json& j, StyleProfile& profile);
