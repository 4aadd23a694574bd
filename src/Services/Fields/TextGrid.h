#pragma once

#include "Services/Fields/TextGridExcerpt.h"
#include "Services/Fields/TextGridPoint.h"
#include "Services/Fields/TextGridScreen.h"

#include <QString>
#include <optional>

// A terminal shows its screen as one text: fixed-width rows separated by line feeds, unwritten
// cells as NUL, long lines wrapped at the screen's edge, and at times several panes divided by
// box-drawing lines. These read such a text as logical lines and panes. Offsets, columns and
// lengths count UTF-16 units, one per screen cell. Pure functions: any thread may call them.
namespace TextGrid {

// The logical lines of the screen, wrapped rows joined again; cut to the pane that holds `point`
// when one does, else the whole text.
Screen screen(const QString& text, std::optional<Point> point = std::nullopt);

// The cell of a UTF-16 offset; the offset of a line's end gives the column just past its last
// character. Nothing for an offset outside the text.
std::optional<Point> point(qsizetype offset, const QString& text);

// The text before and after the cursor within the cursor's pane; nothing for a cursor outside
// the text or a text that shows no panes.
std::optional<Excerpt> excerpt(const QString& text, qsizetype cursor);

}
