#pragma once

#include "Models/LearningSample.h"
#include "Services/Knowledge/KnowledgeEntry.h"

#include <vector>

namespace KnowledgeChecking {

// One kept dictation of a with-and-without-notes check and the notes its rewrite "with notes" is
// given, in the index's order; never without notes.
struct Item {
    LearningSample sample;
    std::vector<KnowledgeEntry> entries;

    bool operator==(const Item&) const = default;
};

}
