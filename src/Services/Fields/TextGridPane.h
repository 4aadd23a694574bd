#pragma once

#include "Services/Fields/TextGridScreen.h"

#include <QStringList>
#include <optional>

// Finding the pane of a terminal screen that holds a cell: panes are separated by vertical
// dividers of box-drawing characters and by horizontal borders. Used by `TextGrid` only.
namespace TextGrid {

struct Pane {
    qsizetype top = 0; // first row
    qsizetype bottom = 0; // last row, inclusive
    Screen::Columns columns;
};

// The rows of a screen text, split at line feeds only; cells never written (NUL) read as spaces.
QStringList rows(const QString& text);

// Box drawing and block elements, which frame panes rather than hold text.
bool isFrame(QChar unit);

// The pane that holds the cell; nothing when the cell is outside the rows or the text shows no
// panes. A column equal to the row's length (just past its end) is inside.
std::optional<Pane> pane(const QStringList& rows, qsizetype line, qsizetype column);

}
