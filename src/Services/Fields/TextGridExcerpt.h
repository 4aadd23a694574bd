#pragma once

#include <QString>

namespace TextGrid {

// The text of one pane around a cursor: `before` ends at the cursor, `after` starts there; rows
// are joined with line feeds.
struct Excerpt {
    QString before;
    QString after;

    bool operator==(const Excerpt&) const = default;
};

}
