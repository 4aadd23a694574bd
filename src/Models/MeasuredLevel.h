#pragma once

#include "Models/LevelTrial.h"
#include "Models/StyleContext.h"
#include "Models/TraitCounts.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

// The measured habits of one place: counts and trials per trait key (`key(trait, language)`).
// Identified by its context.
struct MeasuredLevel {
    StyleContext context;
    // The display name of a person level's person.
    std::optional<QString> name;
    // Name keys under which this person has been seen.
    QStringList names;
    std::map<QString, TraitCounts> traits;
    std::map<QString, LevelTrial> trials;
    // The latest values seen per trait key, oldest first.
    std::map<QString, QStringList> latest;
    qint64 messages = 0;
    // When a message was last counted here.
    QDateTime lastSeen;

    MeasuredLevel() = default;
    MeasuredLevel(StyleContext context, std::optional<QString> name, const QDateTime& lastSeen);

    const StyleContext& id() const { return context; }

    bool operator==(const MeasuredLevel&) const = default;
};

// `context` and `lastSeen` must be readable and `name`, when present, a string, or the level
// cannot be read; any other member that cannot be read as a whole takes its default.
void to_json(Json::json& j, const MeasuredLevel& level);
void from_json(const Json::json& j, MeasuredLevel& level);
