#pragma once

#include "Utilities/Json.h"

#include <QDateTime>

// A fading tally of how often a measured-style level's own habit predicted the next message
// (a win) or not (a loss), as of `updatedAt`.
struct LevelTrial {
    double wins = 0;
    double losses = 0;
    QDateTime updatedAt;

    LevelTrial() = default;
    explicit LevelTrial(const QDateTime& updatedAt, double wins = 0, double losses = 0)
        : wins(wins)
        , losses(losses)
        , updatedAt(updatedAt)
    {
    }

    // The tally as of a later moment; a moment that is not later changes nothing.
    LevelTrial faded(const QDateTime& to) const;
    double predictions() const { return wins + losses; }

    bool operator==(const LevelTrial&) const = default;
};

// All three keys are required when read.
void to_json(Json::json& j, const LevelTrial& trial);
void from_json(const Json::json& j, LevelTrial& trial);
