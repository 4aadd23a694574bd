#pragma once

#include "Services/Fields/TextGridPoint.h"

#include <QList>
#include <QString>
#include <limits>
#include <optional>

namespace TextGrid {

// A terminal's screen as logical lines: rows that were wrapped at the screen's edge are joined
// again, and the screen may be cut to the pane that holds a given cell.
struct Screen {
    struct Line {
        qsizetype offset = 0; // UTF-16 offset of the line's first character in `text`
        qsizetype row = 0; // grid row of the whole text where the line begins
        QString text;

        bool operator==(const Line&) const = default;
    };

    // A half-open range of columns; `openEnd` as the upper bound reaches the end of every row.
    struct Columns {
        static constexpr qsizetype openEnd = std::numeric_limits<qsizetype>::max();

        qsizetype lower = 0;
        qsizetype upper = openEnd;

        bool operator==(const Columns&) const = default;
    };

    QString text; // the lines joined with line feeds
    QList<Line> lines;
    std::optional<Columns> columns; // the pane's columns; none when the screen covers whole rows

    // The index of the line that holds the UTF-16 offset of `text` (0 for an offset before the
    // second line). Binary search: callers map many offsets.
    qsizetype line(qsizetype containingOffset) const;
    // Where the line begins on the grid; nothing for an index outside `lines`.
    std::optional<Point> point(qsizetype ofLine) const;

    bool operator==(const Screen&) const = default;
};

}
