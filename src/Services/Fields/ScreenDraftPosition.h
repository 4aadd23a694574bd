#pragma once

#include <QtGlobal>

// A place in a screen-draft layout: a line and a count of characters, as the user sees them,
// from the start of that line's text.
struct ScreenDraftPosition {
    qsizetype line = 0;
    qsizetype character = 0;

    bool operator==(const ScreenDraftPosition&) const = default;
};
