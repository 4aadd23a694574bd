#pragma once

#include "Models/LearningScope.h"
#include "Models/StyleGuideCheck.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

// The style guide a language model wrote for one learning scope. Identified by its scope's
// identifier, which the scope's style profile shares.
struct StyleGuide {
    LearningScope scope;
    // Its bullet points in order; a stored guide has at least one.
    QStringList notes;
    QDateTime updatedAt;
    // Absent for a guide restored from the prompt history.
    std::optional<StyleGuideCheck> check;

    QString id() const { return scope.id(); }

    bool operator==(const StyleGuide&) const = default;
};

// Every key but `check` is required when read; `check` is written only when present, and one
// that is present but incomplete fails the guide.
void to_json(Json::json& j, const StyleGuide& guide);
void from_json(const Json::json& j, StyleGuide& guide);
