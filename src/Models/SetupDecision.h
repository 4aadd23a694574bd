#pragma once

// The two privacy decisions a user who never completed the setup guide makes before finishing
// it: how much is read around the field, and what is learned from.
enum class SetupDecision {
    reading,
    learning,
};
