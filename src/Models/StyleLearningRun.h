#pragma once

#include "Models/LearningScope.h"
#include "Models/StyleLearningOutcome.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>

// The latest style-learning run of one scope; found by its scope, it has no identity of its own.
struct StyleLearningRun {
    LearningScope scope;
    // When the run ended.
    QDateTime date;
    StyleLearningOutcome outcome = StyleLearningOutcome::failed;
    // The sentence shown to the user about the run.
    QString detail;

    bool operator==(const StyleLearningRun&) const = default;
};

// All four keys are required when read.
void to_json(Json::json& j, const StyleLearningRun& run);
void from_json(const Json::json& j, StyleLearningRun& run);
