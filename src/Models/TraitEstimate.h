#pragma once

#include "Utilities/Json.h"

#include <QDateTime>

// The evidence for one habit in one learning scope: fading weights of the observations with and
// without it, both as of `updatedAt`.
struct TraitEstimate {
    double present = 0;
    double absent = 0;
    QDateTime updatedAt;

    TraitEstimate() = default;
    explicit TraitEstimate(const QDateTime& now)
        : updatedAt(now)
    {
    }

    double evidence() const { return present + absent; }
    // The share of observations with the habit, smoothed so that no evidence gives 0.5.
    double probability() const { return (present + 1) / (present + absent + 2); }

    bool operator==(const TraitEstimate&) const = default;
};

// All three keys are required when read.
void to_json(Json::json& j, const TraitEstimate& estimate);
void from_json(const Json::json& j, TraitEstimate& estimate);
