#include "Services/Fields/TextGrid.h"

#include "Services/Fields/TextGridPane.h"

#include <algorithm>

namespace TextGrid {

namespace {

bool isBlankOrFrame(QChar unit)
{
    return unit == QLatin1Char(' ') || unit == QLatin1Char('\t') || isFrame(unit);
}

// The row's units from `from` to `to`, both clamped to the row.
QString segment(const QString& row, qsizetype from, qsizetype to)
{
    const qsizetype start = std::clamp<qsizetype>(from, 0, row.size());
    const qsizetype end = std::clamp<qsizetype>(to, start, row.size());
    return row.mid(start, end - start);
}

QString withoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t'))) {
        text.chop(1);
    }
    return text;
}

// The width at which long lines wrap: the pane's width when it is closed on both sides, else the
// length most rows share exactly (a full screen's rows are padded to its width).
std::optional<qsizetype> wrapWidth(const QStringList& rows, const std::optional<Screen::Columns>& columns)
{
    if (columns && columns->upper != Screen::Columns::openEnd) {
        return columns->upper - columns->lower;
    }
    if (rows.size() < 3) {
        return std::nullopt;
    }
    qsizetype longest = 0;
    for (const QString& row : rows) {
        longest = std::max(longest, row.size());
    }
    if (longest < 1) {
        return std::nullopt;
    }
    const auto full =
        std::count_if(rows.begin(), rows.end(), [&](const QString& row) { return row.size() == longest; });
    if (full * 4 >= rows.size() * 3) {
        return longest;
    }
    return std::nullopt;
}

bool wrapsAtEdge(const QString& row, std::optional<qsizetype> width)
{
    return width && row.size() >= *width && !row.isEmpty() && !isBlankOrFrame(row.back());
}

QString cleaned(const QString& row, bool keepsLeadingSpace)
{
    qsizetype end = row.size();
    while (end > 0 && isBlankOrFrame(row.at(end - 1))) {
        --end;
    }
    qsizetype start = 0;
    while (!keepsLeadingSpace && start < end && isBlankOrFrame(row.at(start))) {
        ++start;
    }
    return row.mid(start, end - start);
}

}

Screen screen(const QString& text, std::optional<Point> point)
{
    const QStringList allRows = rows(text);
    QStringList kept = allRows;
    qsizetype firstRow = 0;
    Screen result;
    if (const std::optional<Pane> found = point ? pane(allRows, point->row, point->column) : std::nullopt) {
        kept.clear();
        for (qsizetype row = found->top; row <= found->bottom; ++row) {
            kept.append(segment(allRows.at(row), found->columns.lower, found->columns.upper));
        }
        firstRow = found->top;
        result.columns = found->columns;
    }

    const std::optional<qsizetype> width = wrapWidth(kept, result.columns);
    bool continues = false;
    for (qsizetype index = 0; index < kept.size(); ++index) {
        const QString& row = kept.at(index);
        const QString lineText = cleaned(row, continues);
        if (continues && !result.lines.isEmpty()) {
            result.lines.last().text += lineText;
        } else {
            result.lines.append(Screen::Line {0, firstRow + index, lineText});
        }
        continues = wrapsAtEdge(row, width);
    }

    QStringList texts;
    qsizetype offset = 0;
    for (Screen::Line& line : result.lines) {
        line.offset = offset;
        offset += line.text.size() + 1;
        texts.append(line.text);
    }
    result.text = texts.join(QLatin1Char('\n'));
    return result;
}

std::optional<Point> point(qsizetype offset, const QString& text)
{
    if (offset < 0 || offset > text.size()) {
        return std::nullopt;
    }
    const QStringView before = QStringView(text).left(offset);
    const qsizetype lastFeed = before.lastIndexOf(QLatin1Char('\n'));
    return Point {before.count(QLatin1Char('\n')), offset - (lastFeed + 1)};
}

std::optional<Excerpt> excerpt(const QString& text, qsizetype cursor)
{
    if (cursor < 0 || cursor > text.size()) {
        return std::nullopt;
    }
    const QStringList allRows = rows(text);
    qsizetype cursorRow = 0;
    qsizetype rowStart = 0;
    for (qsizetype row = 0; row < allRows.size(); ++row) {
        if (cursor <= rowStart + allRows.at(row).size()) {
            cursorRow = row;
            break;
        }
        rowStart += allRows.at(row).size() + 1;
    }
    const qsizetype cursorColumn = cursor - rowStart;
    const std::optional<Pane> found = pane(allRows, cursorRow, cursorColumn);
    if (!found) {
        return std::nullopt;
    }
    const Screen::Columns columns = found->columns;
    const QString& row = allRows.at(cursorRow);

    QStringList before;
    for (qsizetype above = found->top; above < cursorRow; ++above) {
        before.append(withoutTrailingBlanks(segment(allRows.at(above), columns.lower, columns.upper)));
    }
    before.append(segment(row, columns.lower, cursorColumn));

    QStringList after {withoutTrailingBlanks(segment(row, cursorColumn, columns.upper))};
    for (qsizetype below = cursorRow + 1; below <= found->bottom; ++below) {
        after.append(withoutTrailingBlanks(segment(allRows.at(below), columns.lower, columns.upper)));
    }
    return Excerpt {before.join(QLatin1Char('\n')), after.join(QLatin1Char('\n'))};
}

}
