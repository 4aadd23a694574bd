#pragma once

#include "Utilities/Json.h"

// The held-out check that let a style guide in: mean word edits per 100 words between rewrites
// and the kept texts, without and with the guide. Lower is closer.
struct StyleGuideCheck {
    qint64 samples = 0;
    double before = 0;
    double after = 0;

    bool operator==(const StyleGuideCheck&) const = default;
};

// All three keys are required when read.
void to_json(Json::json& j, const StyleGuideCheck& check);
void from_json(const Json::json& j, StyleGuideCheck& check);
