#pragma once

#include <QtGlobal>

// A range of another app's text as (location, length) in UTF-16 units; a bare caret has length 0.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};
