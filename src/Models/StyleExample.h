#pragma once

#include "Models/LearningScope.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// One dictated text and the text the user finally kept, shown to the rewriting model as an
// example of the scope's style. Identified by `id`.
struct StyleExample {
    QUuid id;
    LearningScope scope;
    std::optional<QUuid> historyID;
    // The transcript before any rewrite, trimmed.
    QString dictated;
    // The text the user kept, trimmed.
    QString finished;
    QDateTime date;

    StyleExample() = default;
    // A new example with a fresh identifier.
    StyleExample(LearningScope scope, std::optional<QUuid> historyID, QString dictated, QString finished,
                 const QDateTime& date);

    bool operator==(const StyleExample&) const = default;
};

// Every key but `historyID` is required when read; `historyID` is written only when present.
void to_json(Json::json& j, const StyleExample& example);
void from_json(const Json::json& j, StyleExample& example);
