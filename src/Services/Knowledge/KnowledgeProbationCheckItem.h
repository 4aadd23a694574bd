#pragma once

#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/WrittenMessage.h"

#include <vector>

namespace KnowledgeProbationCheck {

// One trial: the changed note, a message the writer typed since the change for which the note
// matters, and the notes the index selects for that message, in its order, the note among them.
struct Item {
    KnowledgeEntry entry;
    WrittenMessage message;
    std::vector<KnowledgeEntry> notes;

    bool operator==(const Item&) const = default;
};

}
