#include "Services/Fields/TextGrid.h"

#include <gtest/gtest.h>

namespace {

const QChar vertical(u'\u2502');
const QChar horizontal(u'\u2500');

QString rowsOf(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n'));
}

QString padded(const QString& text, qsizetype width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// A screen of `rows` rows split by a full-height divider at column 20: the left pane holds "left
// <row>", the right pane "right <row>"; with `closedRight` a second divider closes the right pane
// at column 41, and the screen goes on to column 50.
QString splitScreen(int rows, bool closedRight)
{
    QStringList lines;
    for (int row = 0; row < rows; ++row) {
        QString line =
            padded(QStringLiteral("left %1").arg(row), 20) + vertical + padded(QStringLiteral("right %1").arg(row), 20);
        if (closedRight) {
            line += vertical + padded(QStringLiteral("far %1").arg(row), 8);
        }
        lines.append(line);
    }
    return rowsOf(lines);
}

QStringList lineTexts(const TextGrid::Screen& screen)
{
    QStringList texts;
    for (const TextGrid::Screen::Line& line : screen.lines) {
        texts.append(line.text);
    }
    return texts;
}

}

TEST(TextGrid, RowsSplitAtLineFeedsAndUnwrittenCellsReadAsSpaces)
{
    const TextGrid::Screen screen = TextGrid::screen(QStringLiteral("a\nb\n"));
    EXPECT_EQ(lineTexts(screen), (QStringList {"a", "b", ""}));
    EXPECT_EQ(screen.text, QStringLiteral("a\nb\n"));
    EXPECT_EQ(screen.columns, std::nullopt);

    const QString withNul = QStringLiteral("ab") + QChar(u'\0') + QChar(u'\0') + QStringLiteral("cd\r");
    EXPECT_EQ(TextGrid::screen(withNul).text, QStringLiteral("ab  cd\r"));
}

TEST(TextGrid, RowsFilledToTheScreenWidthJoinTheirContinuation)
{
    // 24 rows, 20 of them exactly 80 units: the screen is 80 wide.
    const QString filler = QString(79, QLatin1Char('x')) + QLatin1Char(' ');
    QStringList rows(20, filler);
    rows[0] = QString(79, QLatin1Char('a')) + QLatin1Char('b'); // ends in a letter: wraps
    rows[1] = QStringLiteral("  continued");
    rows[4] = QString(79, QLatin1Char('c')) + QLatin1Char(' '); // ends in a space: does not wrap
    rows[5] = QStringLiteral("  own line");
    rows[8] = QString(79, QLatin1Char('d')) + vertical; // ends in a frame: does not wrap
    rows[9] = QStringLiteral("  own line too");
    rows << filler << filler << filler << QStringLiteral("short");
    const TextGrid::Screen screen = TextGrid::screen(rowsOf(rows));

    ASSERT_EQ(screen.lines.size(), 23);
    EXPECT_EQ(screen.lines[0].text, QString(79, QLatin1Char('a')) + QStringLiteral("b  continued"));
    EXPECT_EQ(screen.lines[0].row, 0);
    EXPECT_EQ(screen.lines[1].row, 2);
    EXPECT_EQ(screen.lines[3].text, QString(79, QLatin1Char('c')));
    EXPECT_EQ(screen.lines[4].text, QStringLiteral("own line"));
    EXPECT_EQ(screen.lines[4].row, 5);
    EXPECT_EQ(screen.lines[7].text, QString(79, QLatin1Char('d')));
    EXPECT_EQ(screen.lines[8].text, QStringLiteral("own line too"));
    // Every line's offset is where its text starts in the joined text.
    for (const TextGrid::Screen::Line& line : screen.lines) {
        EXPECT_EQ(screen.text.mid(line.offset, line.text.size()), line.text);
    }

    // Two rows are too few to tell a screen's width: nothing joins.
    const QString full = QString(10, QLatin1Char('y'));
    EXPECT_EQ(lineTexts(TextGrid::screen(rowsOf({full, full}))), (QStringList {full, full}));
}

TEST(TextGrid, APointBesideADividerCutsTheScreenToItsPane)
{
    const QString open = splitScreen(30, false);
    const TextGrid::Screen right = TextGrid::screen(open, TextGrid::Point {3, 25});
    EXPECT_EQ(right.columns, (TextGrid::Screen::Columns {21, TextGrid::Screen::Columns::openEnd}));
    EXPECT_EQ(right.lines.size(), 30);
    EXPECT_EQ(right.lines[3].text, QStringLiteral("right 3"));
    EXPECT_EQ(right.point(3), (TextGrid::Point {3, 21}));

    const TextGrid::Screen left = TextGrid::screen(open, TextGrid::Point {0, 0});
    EXPECT_EQ(left.columns, (TextGrid::Screen::Columns {0, 20}));
    EXPECT_EQ(left.lines[29].text, QStringLiteral("left 29"));

    // A pane closed on both sides wraps at its own width: the right pane's rows are 20 cells wide
    // and end in a letter once the text reaches the divider.
    QString closed = splitScreen(30, true);
    closed.replace(QStringLiteral("right 7") + QString(13, QLatin1Char(' ')), QStringLiteral("a long line that wra"));
    closed.replace(QStringLiteral("right 8"), QStringLiteral("ps here"));
    const TextGrid::Screen middle = TextGrid::screen(closed, TextGrid::Point {7, 30});
    EXPECT_EQ(middle.columns, (TextGrid::Screen::Columns {21, 41}));
    EXPECT_EQ(middle.lines[7].text, QStringLiteral("a long line that wraps here"));
    EXPECT_EQ(middle.lines[8].text, QStringLiteral("right 9"));
    EXPECT_EQ(middle.lines[8].row, 9);
}

TEST(TextGrid, ShortRunsAndSidesOfBoxesAreNoDividers)
{
    const QString tooShort = rowsOf({"ab" + QString(vertical) + "cd", "ab" + QString(vertical) + "cd", "abxcd"});
    EXPECT_EQ(TextGrid::excerpt(tooShort, 4), std::nullopt);
    EXPECT_EQ(TextGrid::screen(tooShort, TextGrid::Point {0, 4}).columns, std::nullopt);

    const QString box = rowsOf({QStringLiteral("\u250C\u2500\u2500\u2510 note"), QString(vertical) + "ab" + vertical,
                                QString(vertical) + "cd" + vertical, QString(vertical) + "ef" + vertical,
                                QStringLiteral("\u2514\u2500\u2500\u2518")});
    EXPECT_EQ(TextGrid::screen(box, TextGrid::Point {2, 2}).columns, std::nullopt);
}

TEST(TextGrid, HorizontalBordersCloseThePaneAboveAndBelow)
{
    // Right of a divider, a border of junctions and lines marks where the lower pane starts; a
    // row that begins with a corner is none, so the pane runs on to the last row.
    QStringList rows = splitScreen(12, false).split(QLatin1Char('\n'));
    rows[5] = padded(QStringLiteral("left 5"), 20) + QStringLiteral("\u251C") + QString(6, horizontal)
        + QStringLiteral("\u2524");
    rows[9] = padded(QStringLiteral("left 9"), 20) + vertical + QStringLiteral("\u250C") + QString(6, horizontal)
        + QStringLiteral("\u2510");
    const TextGrid::Screen lower = TextGrid::screen(rowsOf(rows), TextGrid::Point {7, 24});
    ASSERT_EQ(lower.lines.size(), 6);
    EXPECT_EQ(lower.lines.first().row, 6);
    EXPECT_EQ(lower.lines.last().row, 11);

    // Without dividers a rule must span nine tenths of the widest row.
    const QString text = QStringLiteral("first line of the screen");
    const QString wide = rowsOf({text, QString(22, horizontal), "after"});
    const TextGrid::Screen belowRule = TextGrid::screen(wide, TextGrid::Point {2, 1});
    EXPECT_EQ(lineTexts(belowRule), QStringList {"after"});
    EXPECT_EQ(belowRule.columns, (TextGrid::Screen::Columns {0, TextGrid::Screen::Columns::openEnd}));
    const QString narrow = rowsOf({text, QString(10, horizontal), "after"});
    EXPECT_EQ(TextGrid::screen(narrow, TextGrid::Point {2, 1}).columns, std::nullopt);
    EXPECT_EQ(TextGrid::excerpt(narrow, narrow.size()), std::nullopt);
}

TEST(TextGrid, TextWithoutBoxDrawingHasNoPanes)
{
    const QString plain = rowsOf({"$ ls", "notes.txt", "$ "});
    const TextGrid::Screen screen = TextGrid::screen(plain, TextGrid::Point {2, 2});
    EXPECT_EQ(lineTexts(screen), (QStringList {"$ ls", "notes.txt", "$"}));
    EXPECT_EQ(screen.columns, std::nullopt);
    EXPECT_EQ(TextGrid::excerpt(plain, plain.size()), std::nullopt);
    // A point outside the rows reads the whole text.
    EXPECT_EQ(TextGrid::screen(plain, TextGrid::Point {9, 0}), TextGrid::screen(plain));
}

TEST(TextGrid, PointOfAnOffsetCountsTheLineFeedsBeforeIt)
{
    const QString text = QStringLiteral("abc\nde\n");
    struct Case {
        qsizetype offset;
        std::optional<TextGrid::Point> point;
    };
    const std::vector<Case> cases = {
        {0, TextGrid::Point {0, 0}}, {3, TextGrid::Point {0, 3}}, {4, TextGrid::Point {1, 0}},
        {6, TextGrid::Point {1, 2}}, {7, TextGrid::Point {2, 0}}, {8, std::nullopt},
        {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextGrid::point(c.offset, text), c.point) << c.offset;
    }
}

TEST(TextGrid, LineContainingAnOffsetIsFoundByItsStart)
{
    const TextGrid::Screen screen = TextGrid::screen(QStringLiteral("one\ntwo\nthree\nfour"));
    ASSERT_EQ(screen.lines.size(), 4);
    EXPECT_EQ(screen.line(0), 0);
    EXPECT_EQ(screen.line(3), 0);
    EXPECT_EQ(screen.line(4), 1); // exactly at the second line's offset
    EXPECT_EQ(screen.line(8), 2);
    EXPECT_EQ(screen.line(14), 3);
    EXPECT_EQ(screen.line(500), 3);
    EXPECT_EQ(screen.line(-5), 0);
    EXPECT_EQ(TextGrid::screen(QStringLiteral("single")).line(3), 0);
    EXPECT_EQ(screen.point(4), std::nullopt);
    EXPECT_EQ(screen.point(2), (TextGrid::Point {2, 0}));
}

TEST(TextGrid, ExcerptKeepsToTheCursorsPane)
{
    QString text = splitScreen(4, false);
    text.replace(QStringLiteral("right 3") + QString(13, QLatin1Char(' ')), QStringLiteral("$ git st"));
    // Cursor at the end of the text, in the right pane.
    const auto atEnd = TextGrid::excerpt(text, text.size());
    ASSERT_TRUE(atEnd.has_value());
    EXPECT_EQ(atEnd->before, QStringLiteral("right 0\nright 1\nright 2\n$ git st"));
    EXPECT_EQ(atEnd->after, QString());

    // In the middle of the left pane: the rest of the row stops at the divider.
    const qsizetype secondRow = text.indexOf(QStringLiteral("left 1"));
    const auto inLeft = TextGrid::excerpt(text, secondRow + 2);
    ASSERT_TRUE(inLeft.has_value());
    EXPECT_EQ(inLeft->before, QStringLiteral("left 0\nle"));
    EXPECT_EQ(inLeft->after, QStringLiteral("ft 1\nleft 2\nleft 3"));

    EXPECT_EQ(TextGrid::excerpt(text, -1), std::nullopt);
    EXPECT_EQ(TextGrid::excerpt(text, text.size() + 1), std::nullopt);
}
