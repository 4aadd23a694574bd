#include "Theme/AppFonts.h"
#include "Views/Overlays/ScreenDraftLineLayout.h"

#include <gtest/gtest.h>

namespace {

// Six characters, then a thumbs-up with a skin tone (one character of four UTF-16 units), then
// five more; twelve characters in all.
const QString mixed = QStringLiteral("na\u00EFve \U0001F44D\U0001F3FD caf\u00E9");
constexpr qsizetype mixedCount = 12;
constexpr qsizetype thumbsUp = 6;

class ScreenDraftLineLayoutTest : public testing::Test {
protected:
    void SetUp() override { AppFonts::registerBundledFonts(); }

    // A point inside the character at that offset, at a fraction of its width from its left edge.
    static QPointF inside(const ScreenDraftLineLayout& line, qsizetype character, qreal fraction)
    {
        const QRectF left = *line.caretRect(character);
        const QRectF right = *line.caretRect(character + 1);
        return {left.x() + fraction * (right.x() - left.x()), left.center().y()};
    }
};

TEST_F(ScreenDraftLineLayoutTest, AClickMarksThePlaceOnTheNearerSideOfACharacter)
{
    const ScreenDraftLineLayout line(mixed, 400);
    const std::vector<std::tuple<const char*, qsizetype, qreal, qsizetype>> rows = {
        {"first letter, left half", 0, 0.25, 0},
        {"first letter, right half", 0, 0.75, 1},
        {"ï, left half", 2, 0.25, 2},
        {"ï, right half", 2, 0.75, 3},
        {"emoji, left half", thumbsUp, 0.25, thumbsUp},
        {"emoji, right half", thumbsUp, 0.75, thumbsUp + 1},
        {"é, right half", mixedCount - 1, 0.75, mixedCount},
    };
    for (const auto& [name, character, fraction, place] : rows) {
        EXPECT_EQ(line.character(inside(line, character, fraction)), place) << name;
    }
    const qreal middle = line.caretRect(0)->center().y();
    EXPECT_EQ(line.character({399, middle}), mixedCount) << "past the end";
    EXPECT_EQ(line.character({-20, middle}), 0) << "before the start";
    EXPECT_EQ(line.character({399, 300}), mixedCount) << "below the only line";
}

TEST_F(ScreenDraftLineLayoutTest, AnEmptyLineHasNoCaretAndEveryClickIsItsStart)
{
    const ScreenDraftLineLayout line(QString(), 400);
    EXPECT_EQ(line.caretRect(0), std::nullopt);
    EXPECT_EQ(line.character({0, 0}), 0);
    EXPECT_EQ(line.character({200, 10}), 0);
    EXPECT_EQ(line.fittingHeight(), 22);
}

TEST_F(ScreenDraftLineLayoutTest, TheCaretStandsBetweenCharactersAndIsKeptInsideTheText)
{
    const ScreenDraftLineLayout line(mixed, 400);
    const QRectF start = *line.caretRect(0);
    const QRectF end = *line.caretRect(mixedCount);
    EXPECT_DOUBLE_EQ(start.x(), 0);
    EXPECT_DOUBLE_EQ(start.y(), 2) << "the text is drawn 2 points below the top";
    EXPECT_DOUBLE_EQ(start.width(), 1.5);
    EXPECT_GT(start.height(), 10);
    EXPECT_EQ(line.caretRect(-3), start) << "negative";
    EXPECT_EQ(line.caretRect(mixedCount + 5), end) << "beyond the end";
    EXPECT_GT(line.caretRect(thumbsUp + 1)->x(), line.caretRect(thumbsUp)->x() + 4) << "the emoji has its width";
    for (qsizetype place = 1; place <= mixedCount; ++place) {
        EXPECT_GT(line.caretRect(place)->x(), line.caretRect(place - 1)->x()) << place;
    }
    EXPECT_GE(line.fittingHeight(), 22);
    EXPECT_EQ(line.fittingHeight(), std::ceil(start.height()) + 4);
}

TEST_F(ScreenDraftLineLayoutTest, ANarrowLineWrapsAndItsLowerLinesTakeClicks)
{
    const ScreenDraftLineLayout line(mixed, 60);
    const QRectF start = *line.caretRect(0);
    const QRectF end = *line.caretRect(mixedCount);
    ASSERT_GT(end.y(), start.y()) << "wrapped";
    EXPECT_GE(line.fittingHeight(), std::ceil(end.bottom() - 2) + 4);
    EXPECT_EQ(line.character({200, end.center().y()}), mixedCount) << "past the end of the last line";
    qsizetype lastLineStart = mixedCount;
    while (lastLineStart > 0 && line.caretRect(lastLineStart - 1)->y() == end.y()) {
        --lastLineStart;
    }
    EXPECT_GT(lastLineStart, 0);
    EXPECT_EQ(line.character({-5, end.center().y()}), lastLineStart) << "the start of the last line";
}

}
