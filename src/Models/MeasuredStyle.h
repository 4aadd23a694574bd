#pragma once

#include "Models/MeasuredLevel.h"
#include "Models/StyleContext.h"
#include "Models/StyleProfile.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <vector>

// How the user writes, counted without any language model at three kinds of level: all writing,
// each kind of field and each person written to. Style learning does the counting; this value
// holds the counts and the phrase candidates seen once and not yet counted.
struct MeasuredStyle {
    // Where a phrase candidate was seen, so a later sighting can promote it at those levels.
    struct CandidateSighting {
        // The trait key of the greeting or sign-off the phrase belongs to.
        QString key;
        // In the order of the message's chain of levels.
        std::vector<StyleContext> places;

        bool operator==(const CandidateSighting&) const = default;
    };

    // At most one per context; lookups take the first.
    std::vector<MeasuredLevel> levels;
    // Candidate key to when the candidate was seen.
    std::map<QString, QDateTime> candidates;
    std::map<QString, CandidateSighting> candidatePlaces;
    // Set once the user has forgotten every counted habit.
    bool cleared = false;

    bool isEmpty() const { return levels.empty(); }
    // The first level of the context, if any.
    std::optional<MeasuredLevel> level(const StyleContext& context) const;

    // Keeps only places of existing levels, in their order, and only sightings that still have a
    // place and a candidate. Called after levels, candidates or counts were removed.
    void tidyCandidatePlaces();
    // Every place `from` becomes `to`, in its position; nothing is added, removed or merged.
    void moveCandidatePlaces(const StyleContext& from, const StyleContext& to);

    // The measured style older per-scope style profiles stand for: their habit estimates counted
    // at the scope's kind of field and at all writing, the language as measured style names it.
    static MeasuredStyle migrating(const std::vector<StyleProfile>& profiles);

    bool operator==(const MeasuredStyle&) const = default;
};

// Both keys are required when read.
void to_json(Json::json& j, const MeasuredStyle::CandidateSighting& sighting);
void from_json(const Json::json& j, MeasuredStyle::CandidateSighting& sighting);

// Reading never fails for a bad member: each takes its default, and a level that cannot be read
// is dropped alone. Only a value that is no object fails.
void to_json(Json::json& j, const MeasuredStyle& style);
void from_json(const Json::json& j, MeasuredStyle& style);
