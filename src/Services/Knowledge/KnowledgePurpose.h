#pragma once

// What a selection of notes is for; each asks the index for notes a little differently.
enum class KnowledgePurpose {
    // Rewriting a dictation, and the check that rewrites with and without notes: never goals, and
    // general notes on wording only when something mentions them or they hold everywhere.
    rewriting,
    // Typing suggestions, replies and drafts: what the people and projects mentioned are known
    // for counts too.
    suggesting,
    // A knowledge learning run, which has to see the notes it might change: doubtful ones,
    // overridden ones and scoped ones whose place or person is elsewhere.
    learning,
};
