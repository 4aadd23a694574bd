#pragma once

// Trials of changed notes: drafts written with a note's earlier and its current wording, compared
// with what the writer sent.
namespace KnowledgeProbationCheck {

// Which wording's drafts came out closer to what the writer sent.
enum class Verdict {
    newer, // the current wording: counts for the change
    earlier, // the wording before the change: counts against it
    even, // no consistent answer
};

}
