#pragma once

#include "Models/LearningSample.h"
#include "Utilities/Json.h"

#include <vector>

// The kept samples document. Read strictly: one sample that cannot be read makes the whole
// document unreadable, and its owner starts afresh.
struct LearningSamples {
    static constexpr qint64 currentVersion = 1;

    qint64 version = currentVersion;
    // Oldest first; new samples are appended.
    std::vector<LearningSample> samples;

    bool operator==(const LearningSamples&) const = default;
};

// Both keys are required when read.
void to_json(Json::json& j, const LearningSamples& document);
void from_json(const Json::json& j, LearningSamples& document);
