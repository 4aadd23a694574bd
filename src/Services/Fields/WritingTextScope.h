#pragma once

// Where the text of a reading of the focused field came from: the field itself over the
// accessibility interface, the visible region of its window read off the screen, or screen text
// taken as context only.
enum class WritingTextScope {
    field,
    visibleRegion,
    screenContext,
};
