#pragma once

// The outcome of one accessibility write of text into a field.
enum class WritingInsertionAttempt {
    notAttempted,
    written,
    uncertain,
};
