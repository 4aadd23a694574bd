#pragma once

// How putting text into another app's field ended, whichever way it was put there.
enum class WritingInsertionResult {
    // Nothing was written: the caller may paste instead, or leave the text on the clipboard.
    notAttempted,
    // Written and read back in the field.
    inserted,
    // Handed to the app (a paste keystroke went out) where it cannot be read back.
    submitted,
    // Written but not read back in time: the text may be there, so it is not put there again.
    uncertain,
};
