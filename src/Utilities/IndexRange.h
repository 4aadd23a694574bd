#pragma once

#include <QtGlobal>

// A half-open range [start, end) of positions: characters of a text or items of a list.
struct IndexRange {
    qsizetype start = 0;
    qsizetype end = 0;

    qsizetype size() const { return end - start; }
    bool isEmpty() const { return end <= start; }

    bool operator==(const IndexRange&) const = default;
};
