#include "Services/Fields/ScreenDraftChoice.h"
#include "Services/Fields/ScreenDraftLayout.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Line = ScreenText::Line;

// Lines of height 20, 30 points apart, all at the same left edge: one passage.
ScreenDraftLayout stacked(const QStringList& texts)
{
    std::vector<Line> lines;
    for (qsizetype index = 0; index < texts.size(); ++index) {
        lines.push_back(Line {texts.at(index), QRectF(100, 100 + 30 * index, 300, 20)});
    }
    return ScreenDraftLayout(lines);
}

std::vector<QStringList> passageTexts(const ScreenDraftLayout& layout)
{
    std::vector<QStringList> passages;
    for (const ScreenDraftLayout::Passage& passage : layout.passages()) {
        QStringList texts;
        for (const qsizetype index : passage) {
            texts.append(layout.lines().at(index).text);
        }
        passages.push_back(texts);
    }
    return passages;
}

std::string described(const std::vector<QStringList>& passages)
{
    QStringList parts;
    for (const QStringList& passage : passages) {
        parts.append(QStringLiteral("[") + passage.join(QStringLiteral(", ")) + QStringLiteral("]"));
    }
    return parts.join(QLatin1Char(' ')).toStdString();
}

struct PassageCase {
    const char* name;
    std::vector<Line> lines;
    std::vector<QStringList> expected;
};

const QRectF upper(100, 100, 300, 20);

}

TEST(ScreenDraftLayoutTest, GroupsLinesStandingOneBelowTheOtherIntoPassages)
{
    const std::vector<PassageCase> cases {
        {"0.9 line heights below and 2 to the right",
         {{"upper", upper}, {"lower", QRectF(140, 138, 300, 20)}},
         {{"upper", "lower"}}},
        {"a larger gap", {{"upper", upper}, {"lower", QRectF(100, 138.5, 300, 20)}}, {{"upper"}, {"lower"}}},
        {"an overlap of 0.15 line heights",
         {{"upper", upper}, {"lower", QRectF(100, 117, 300, 20)}},
         {{"upper", "lower"}}},
        {"a larger overlap", {{"upper", upper}, {"lower", QRectF(100, 116.5, 300, 20)}}, {{"upper"}, {"lower"}}},
        {"further right", {{"upper", upper}, {"lower", QRectF(140.5, 130, 300, 20)}}, {{"upper"}, {"lower"}}},
        {"further left", {{"upper", upper}, {"lower", QRectF(59.5, 130, 300, 20)}}, {{"upper"}, {"lower"}}},
        {"small lines may still differ by 12 points",
         {{"upper", QRectF(100, 100, 50, 4)}, {"lower", QRectF(112, 106, 50, 4)}},
         {{"upper", "lower"}}},
        {"but not by more",
         {{"upper", QRectF(100, 100, 50, 4)}, {"lower", QRectF(112.5, 106, 50, 4)}},
         {{"upper"}, {"lower"}}},
        {"lines without height never join",
         {{"first", QRectF(100, 100, 50, 0)}, {"second", QRectF(100, 100, 60, 0)}},
         {{"first"}, {"second"}}},
        {"a line under two columns starts its own passage, which goes on",
         {{"left", QRectF(0, 100, 200, 20)},
          {"right", QRectF(35, 100, 200, 20)},
          {"under both", QRectF(20, 125, 200, 20)},
          {"next", QRectF(20, 150, 200, 20)}},
         {{"left"}, {"right"}, {"under both", "next"}}},
        {"a passage goes on below a line of another",
         {{"first", QRectF(0, 100, 200, 20)},
          {"aside", QRectF(400, 100, 200, 20)},
          {"second", QRectF(0, 130, 200, 20)},
          {"third", QRectF(0, 160, 200, 20)}},
         {{"first", "second", "third"}, {"aside"}}},
        {"in reading order whatever the order given, without empty lines",
         {{"lower", QRectF(100, 130, 300, 20)}, {"", QRectF(100, 115, 300, 20)}, {"upper", upper}},
         {{"upper", "lower"}}},
        {"no lines", {}, {}},
    };
    for (const PassageCase& example : cases) {
        const ScreenDraftLayout layout(example.lines);
        EXPECT_EQ(passageTexts(layout), example.expected) << example.name << ": " << described(passageTexts(layout));
    }
}

TEST(ScreenDraftLayoutTest, ProposesTheEndOfTheLineADraftMostLikelyContinues)
{
    struct PreferredCase {
        const char* name;
        QStringList lines;
        std::optional<ScreenDraftPosition> expected;
    };
    const std::vector<PreferredCase> cases {
        {"a two-word line then one open five-word line",
         {"Dear Anna,", "I wanted to ask whether"},
         ScreenDraftPosition {1, 23}},
        {"two open lines: the last of three words or more",
         {"We met on Monday and", "then we talked about", "Best wishes"},
         ScreenDraftPosition {1, 20}},
        {"only closed lines: the last of three words or more",
         {"The meeting is at noon.", "Please bring these items:", "Thanks"},
         ScreenDraftPosition {1, 25}},
        {"question, exclamation and ellipsis close a line too",
         {"and then we went home", "Did you see it?", "That was great!", "We are nearly there\u2026", "Cheers"},
         ScreenDraftPosition {0, 21}},
        {"only one- and two-word lines: the last line", {"Hello", "Thanks a"}, ScreenDraftPosition {1, 8}},
        {"characters as the user sees them", {"Going to the beach \U0001F3D6\uFE0F"}, ScreenDraftPosition {0, 20}},
        {"no lines", {}, std::nullopt},
    };
    for (const PreferredCase& example : cases) {
        EXPECT_EQ(stacked(example.lines).preferred(), example.expected) << example.name;
    }
}

TEST(ScreenDraftLayoutTest, MovesAPlaceByLinesToTheirEndsAndByCharactersWithinTheLine)
{
    // Character counts 15, 6 and 12.
    const ScreenDraftLayout layout = stacked({"First line here", "Second", "Third line \U0001F642"});
    struct MoveCase {
        const char* name;
        ScreenDraftPosition from;
        qsizetype lines;
        qsizetype characters;
        ScreenDraftPosition expected;
    };
    const std::vector<MoveCase> cases {
        {"down from mid-line lands at the next line's end", {0, 5}, 1, 0, {1, 6}},
        {"a line step ignores the character step", {0, 5}, 1, -3, {1, 6}},
        {"up from the first line stays on it, at its end", {0, 3}, -1, 0, {0, 15}},
        {"down from the last line stays on it, at its end", {2, 3}, 1, 0, {2, 12}},
        {"left at 0 stays", {1, 0}, 0, -1, {1, 0}},
        {"right at the end stays", {1, 6}, 0, 1, {1, 6}},
        {"right counts whole characters", {2, 11}, 0, 1, {2, 12}},
        {"a place outside the layout comes back inside", {7, 20}, 0, 0, {2, 12}},
    };
    for (const MoveCase& example : cases) {
        EXPECT_EQ(layout.moving(example.from, example.lines, example.characters), example.expected) << example.name;
    }
    EXPECT_EQ(ScreenDraftLayout().moving({3, 4}, 1, 1), (ScreenDraftPosition {3, 4}));
}

TEST(ScreenDraftLayoutTest, GivesThePassageTextAroundAPlace)
{
    const ScreenDraftLayout layout(std::vector<Line> {
        {"Dear Anna,", QRectF(100, 100, 300, 20)},
        {"thanks for the notes", QRectF(100, 125, 300, 20)},
        {"from Monday.", QRectF(100, 150, 300, 20)},
        {"P.S. call me", QRectF(100, 300, 300, 20)},
        {"Hi \U0001F44B\U0001F3FD there", QRectF(600, 300, 100, 20)},
    });
    using Source = ScreenDraftInsertion::Source;
    struct InsertionCase {
        const char* name;
        ScreenDraftPosition position;
        std::optional<ScreenDraftInsertion> expected;
    };
    const std::vector<InsertionCase> cases {
        {"one past the line's end", {1, 21}, std::nullopt},
        {"before the line's start", {1, -1}, std::nullopt},
        {"no such line", {5, 0}, std::nullopt},
        {"a line's end with lines after",
         {1, 20},
         ScreenDraftInsertion {"Dear Anna, thanks for the notes", " from Monday.", Source::confirmedScreen}},
        {"a line's start after other lines",
         {1, 0},
         ScreenDraftInsertion {"Dear Anna, ", "thanks for the notes from Monday.", Source::confirmedScreen}},
        {"the last line's end",
         {2, 12},
         ScreenDraftInsertion {"Dear Anna, thanks for the notes from Monday.", "", Source::confirmedScreen}},
        {"only the place's own passage", {3, 4}, ScreenDraftInsertion {"P.S.", " call me", Source::confirmedScreen}},
        {"characters as the user sees them",
         {4, 4},
         ScreenDraftInsertion {"Hi \U0001F44B\U0001F3FD", " there", Source::confirmedScreen}},
    };
    for (const InsertionCase& example : cases) {
        EXPECT_EQ(layout.insertion(example.position), example.expected) << example.name;
    }
}

TEST(ScreenDraftLayoutTest, AChoiceInsertsAtItsPosition)
{
    const ScreenDraftLayout layout = stacked({"We met on Monday and", "then we talked"});
    const ScreenDraftChoice choice {layout, {0, 6}};
    EXPECT_EQ(choice.insertion(), layout.insertion({0, 6}));
    EXPECT_EQ(choice.insertion()->before, "We met");
    EXPECT_FALSE((ScreenDraftChoice {layout, {1, 15}}).insertion());
    EXPECT_NE(choice, (ScreenDraftChoice {layout, {0, 7}}));
}
