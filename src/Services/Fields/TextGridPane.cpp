#include "Services/Fields/TextGridPane.h"

#include <algorithm>

namespace TextGrid {

namespace {

bool inRange(char16_t unit, char16_t first, char16_t last)
{
    return unit >= first && unit <= last;
}

bool isVertical(char16_t unit)
{
    switch (unit) {
    case 0x2502:
    case 0x2503:
    case 0x2551:
    case 0x2506:
    case 0x2507:
    case 0x250A:
    case 0x250B:
    case 0x254E:
    case 0x254F: return true;
    default: return false;
    }
}

bool isHorizontal(char16_t unit)
{
    switch (unit) {
    case 0x2500:
    case 0x2501:
    case 0x2550:
    case 0x2504:
    case 0x2505:
    case 0x2508:
    case 0x2509:
    case 0x254C:
    case 0x254D: return true;
    default: return false;
    }
}

bool isJunction(char16_t unit)
{
    return inRange(unit, 0x251C, 0x254B) || inRange(unit, 0x255E, 0x256C);
}

bool isRule(char16_t unit)
{
    return isHorizontal(unit) || isJunction(unit);
}

bool isCorner(char16_t unit)
{
    return inRange(unit, 0x250C, 0x251B) || inRange(unit, 0x2552, 0x255D) || inRange(unit, 0x256D, 0x2570);
}

// A line or a junction whose vertical stroke goes both up and down.
bool runsVertically(std::optional<char16_t> unit)
{
    if (!unit) {
        return false;
    }
    const char16_t u = *unit;
    return isVertical(u) || inRange(u, 0x251C, 0x252B) || inRange(u, 0x253C, 0x254B) || inRange(u, 0x255E, 0x2563)
        || inRange(u, 0x256A, 0x256C);
}

std::optional<char16_t> character(const QStringList& rows, qsizetype row, qsizetype column)
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size()) {
        return std::nullopt;
    }
    return rows.at(row).at(column).unicode();
}

struct Run {
    qsizetype top = 0;
    qsizetype bottom = 0;
};

// The rows of a divider passing through the cell: a vertical run of at least 3 rows that is not
// the side of a drawn box (no corner directly above or below it).
std::optional<Run> divider(const QStringList& rows, qsizetype column, qsizetype through)
{
    if (!runsVertically(character(rows, through, column))) {
        return std::nullopt;
    }
    Run run {through, through};
    while (run.top > 0 && runsVertically(character(rows, run.top - 1, column))) {
        --run.top;
    }
    while (run.bottom + 1 < rows.size() && runsVertically(character(rows, run.bottom + 1, column))) {
        ++run.bottom;
    }
    if (run.bottom - run.top + 1 < 3) {
        return std::nullopt;
    }
    const std::optional<char16_t> above = character(rows, run.top - 1, column);
    const std::optional<char16_t> below = character(rows, run.bottom + 1, column);
    if ((above && isCorner(*above)) || (below && isCorner(*below))) {
        return std::nullopt;
    }
    return run;
}

qsizetype trimmedLength(const QString& row)
{
    qsizetype length = row.size();
    while (length > 0 && row.at(length - 1) == QLatin1Char(' ')) {
        --length;
    }
    return length;
}

// A horizontal rule across the pane's columns; without dividers it must also span nine tenths of
// the widest row, so a short underline in the text is not taken for a border.
bool isBorder(const QString& row, Screen::Columns columns, std::optional<qsizetype> fullWidth)
{
    const qsizetype lower = std::clamp<qsizetype>(columns.lower, 0, row.size());
    const qsizetype upper = std::clamp<qsizetype>(columns.upper, lower, row.size());
    const QString span = row.mid(lower, trimmedLength(row.mid(lower, upper - lower)));
    if (span.isEmpty() || !isRule(span.front().unicode()) || !isRule(span.back().unicode())) {
        return false;
    }
    qsizetype rules = 0;
    for (const QChar unit : span) {
        if (isCorner(unit.unicode())) {
            return false;
        }
        rules += isRule(unit.unicode()) ? 1 : 0;
    }
    if (rules < 3) {
        return false;
    }
    return !fullWidth || span.size() * 10 >= *fullWidth * 9;
}

}

QStringList rows(const QString& text)
{
    QStringList rows = text.split(QLatin1Char('\n'));
    for (QString& row : rows) {
        row.replace(QChar(u'\0'), QLatin1Char(' '));
    }
    return rows;
}

bool isFrame(QChar unit)
{
    return inRange(unit.unicode(), 0x2500, 0x259F);
}

std::optional<Pane> pane(const QStringList& rows, qsizetype line, qsizetype column)
{
    if (line < 0 || line >= rows.size() || column < 0 || column > rows.at(line).size()) {
        return std::nullopt;
    }
    const qsizetype rowLength = rows.at(line).size();
    const qsizetype last = rows.size() - 1;

    std::optional<qsizetype> leftColumn;
    std::optional<Run> left;
    for (qsizetype candidate = column - 1; candidate >= 0 && !left; --candidate) {
        if ((left = divider(rows, candidate, line))) {
            leftColumn = candidate;
        }
    }
    std::optional<qsizetype> rightColumn;
    std::optional<Run> right;
    for (qsizetype candidate = column; candidate < rowLength && !right; ++candidate) {
        if ((right = divider(rows, candidate, line))) {
            rightColumn = candidate;
        }
    }

    Pane found;
    std::optional<qsizetype> fullWidth;
    if (left && right) {
        found = Pane {
            std::max(left->top, right->top), std::min(left->bottom, right->bottom), {*leftColumn + 1, *rightColumn}};
    } else if (left) {
        found = Pane {left->top, std::min(left->bottom, last), {*leftColumn + 1, Screen::Columns::openEnd}};
    } else if (right) {
        found = Pane {std::max<qsizetype>(right->top, 0), std::min(right->bottom, last), {0, *rightColumn}};
    } else {
        found = Pane {0, last, {0, Screen::Columns::openEnd}};
        qsizetype widest = 0;
        for (const QString& row : rows) {
            widest = std::max(widest, trimmedLength(row));
        }
        fullWidth = widest;
    }

    const qsizetype dividedTop = found.top;
    const qsizetype dividedBottom = found.bottom;
    for (qsizetype row = line - 1; row >= dividedTop; --row) {
        if (isBorder(rows.at(row), found.columns, fullWidth)) {
            found.top = row + 1;
            break;
        }
    }
    for (qsizetype row = line + 1; row <= dividedBottom; ++row) {
        if (isBorder(rows.at(row), found.columns, fullWidth)) {
            found.bottom = row - 1;
            break;
        }
    }
    if (!left && !right && found.top == 0 && found.bottom == last) {
        return std::nullopt;
    }
    found.bottom = std::max(found.top, found.bottom);
    return found;
}

}
