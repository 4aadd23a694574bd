#pragma once

#include "Services/Knowledge/KnowledgeConsolidationPattern.h"
#include "Services/Knowledge/KnowledgeEntry.h"

#include <vector>

namespace KnowledgeConsolidation {

// One note as a review pass shows it to the model. Applying the pass reads only `entry`: its id
// and the disagreements it had when the pass was planned.
struct Item {
    // A copy of the note, without the disagreements the pass may not show.
    KnowledgeEntry entry;
    Pattern pattern = Pattern::similar;
    std::vector<KnowledgeEntry> similar; // at most 3 possible duplicates, most confirmed first

    bool operator==(const Item&) const = default;
};

}
