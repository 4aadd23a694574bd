#pragma once

#include <QtGlobal>

namespace TextGrid {

// A cell of a terminal's screen text. `row` counts every line feed of the text from 0; `column`
// is the UTF-16 offset within that row, one unit per screen cell.
struct Point {
    qsizetype row = 0;
    qsizetype column = 0;

    bool operator==(const Point&) const = default;
};

}
