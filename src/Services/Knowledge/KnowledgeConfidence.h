#pragma once

// How far a note is trusted, in rising order of trust except for the last: a doubtful note was
// contradicted by later writing. Computed from a note whenever it is needed and never stored, so
// it has no raw value; the screens and model requests word it themselves.
enum class KnowledgeConfidence {
    tentative,
    likely,
    established,
    doubtful,
};
