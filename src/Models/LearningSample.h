#pragma once

#include "Models/LearningScope.h"
#include "Models/SampleContext.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// One rewritten dictation kept beside the text the user finally kept, so style learning can
// write a style guide from real pairs and check it against them. Identified by `id`; its texts
// never change once kept.
struct LearningSample {
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> historyID;
    // When the followed dictation was taken in.
    QDateTime date;
    LearningScope scope;
    std::optional<QString> bundleIdentifier;
    // The dictation's transcript, trimmed.
    QString transcript;
    // The rewrite, unchanged.
    std::optional<QString> refined;
    // The text the user kept, trimmed.
    QString finished;
    // Which rewriting setup produced `refined`.
    std::optional<QString> refinementFingerprint;
    std::optional<SampleContext> context;
    // When a style-guide run last used the sample.
    std::optional<QDateTime> learnedAt;

    bool operator==(const LearningSample&) const = default;
};

// `id`, `date`, `scope`, `transcript` and `finished` are required when read; the optionals are
// written only when present. Reading is strict: a wrong type anywhere fails the sample.
void to_json(Json::json& j, const LearningSample& sample);
void from_json(const Json::json& j, LearningSample& sample);
