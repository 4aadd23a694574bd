#pragma once

#include "Utilities/Json.h"

#include <optional>

struct SuggestionOutcome;

// A running quality tally of the suggestions written with a note: the scores since the note last
// changed, and those from before that change. When the mean has fallen by 0.3 or more across the
// change, the change made the note worse and the note is in doubt.
struct KnowledgeSignal {
    struct Tally {
        double total = 0; // the sum of the scores
        qint64 drafts = 0; // how many scores

        // Absent for a tally without drafts.
        std::optional<double> mean() const;

        bool operator==(const Tally&) const = default;
    };

    Tally current; // since the note's last change
    Tally previous; // before the last change that had any scores

    // Both tallies hold 3 or more drafts and the current mean is at least 0.3 below the previous.
    bool hasDropped() const;

    // A suggestion taken scores 1, or 0.5 when it was changed before sending; one removed after
    // being taken scores 0, and so does one turned down or unused that the writer had asked for.
    // A suggestion offered unasked and not taken says nothing.
    static std::optional<double> score(const SuggestionOutcome& outcome);

    void record(double score);
    // The note changed: a current tally with drafts becomes the previous one, and a new one starts.
    void changed();

    bool operator==(const KnowledgeSignal&) const = default;
};

// Every key always written. A tally missing either key fails to read; a signal reads a zero tally
// in its place.
void to_json(Json::json& j, const KnowledgeSignal::Tally& tally);
void from_json(const Json::json& j, KnowledgeSignal::Tally& tally);
void to_json(Json::json& j, const KnowledgeSignal& signal);
void from_json(const Json::json& j, KnowledgeSignal& signal);
