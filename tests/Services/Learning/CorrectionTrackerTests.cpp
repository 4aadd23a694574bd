#include "Services/Fields/TextGrid.h"
#include "Services/Learning/CorrectionTracker.h"
#include "Services/Learning/LearningTestValues.h"

#include <gtest/gtest.h>

namespace {

using Step = CorrectionTracker::Step;

// The ten words with the first `changed` of them replaced.
QString withChangedWords(int changed)
{
    QStringList words = tenWords.split(QLatin1Char(' '));
    for (int index = 0; index < changed; ++index) {
        words[index] = QStringLiteral("x%1").arg(index);
    }
    return words.join(QLatin1Char(' '));
}

CorrectionTracker anchoredOn(const QString& window, qsizetype start, std::optional<qsizetype> count,
                             bool clearingSends = false)
{
    CorrectionTracker tracker = CorrectionTracker::pasted(tenWords, clearingSends);
    EXPECT_TRUE(tracker.anchorPaste(window, start, count));
    return tracker;
}

}

TEST(CorrectionTrackerTest, ThePasteWindowReachesBackOverThePasteFromTheCaret)
{
    const struct {
        const char* name;
        std::optional<TextRange> selection;
        std::optional<qsizetype> count;
        qsizetype pastedLength;
        bool widened;
        std::optional<TextRange> window;
    } cases[] {
        {"widened, short field", TextRange {10, 0}, 3000, 50, true, TextRange {0, 3000}},
        {"widened, long field", TextRange {5000, 0}, 10000, 200, true, TextRange {3600, 2800}},
        {"widened, long field, no selection", std::nullopt, 10000, 200, true, std::nullopt},
        {"caret near the end", TextRange {500, 0}, 550, 100, false, TextRange {280, 270}},
        {"caret, no count", TextRange {500, 0}, std::nullopt, 100, false, TextRange {280, 340}},
        {"no selection, 4000", std::nullopt, 4000, 100, false, TextRange {0, 4000}},
        {"no selection, 4001", std::nullopt, 4001, 100, false, std::nullopt},
        {"no selection, no count", std::nullopt, std::nullopt, 100, false, std::nullopt},
        {"empty field", TextRange {0, 0}, 0, 100, false, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CorrectionTracker tracker = CorrectionTracker::pasted(QString(testCase.pastedLength, QLatin1Char('a')), false);
        EXPECT_EQ(tracker.pasteWindow(testCase.selection, testCase.count, testCase.widened), testCase.window);
    }
}

TEST(CorrectionTrackerTest, TheFollowWindowWidensAsTheFieldsLengthDrifts)
{
    const struct {
        const char* name;
        std::optional<qsizetype> baseline;
        std::optional<qsizetype> count;
        std::optional<TextRange> window;
    } cases[] {
        {"drift of 100", 2000, 2100, TextRange {660, 730}},
        {"no count", 2000, std::nullopt, TextRange {760, 530}},
        {"drift of 10000", 2000, 12000, TextRange {0, 5050}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CorrectionTracker tracker = CorrectionTracker::pasted(tenWords, false);
        tracker.anchor = 1000;
        tracker.length = 50;
        tracker.baselineCount = testCase.baseline;
        EXPECT_EQ(tracker.followWindow(testCase.count), testCase.window);
    }
    CorrectionTracker far = CorrectionTracker::pasted(tenWords, false);
    far.anchor = 9000;
    far.length = 50;
    far.baselineCount = 20000;
    EXPECT_EQ(far.followWindow(30000), (TextRange {5000, 8000})) << "margin 4000, cut to 8000 units";
    EXPECT_EQ(CorrectionTracker::pasted(tenWords, false).followWindow(100), std::nullopt) << "not anchored";
}

TEST(CorrectionTrackerTest, AnchorsOnTheWordsEvenAfterCharactersOutsideTheBasicPlane)
{
    // Each emoji is two UTF-16 units, so the paste begins at unit 15, not at character 13.
    const QString window = QStringLiteral("Hi 😀😀 there: ") + tenWords + QStringLiteral(" and more");
    ASSERT_EQ(window.indexOf(QLatin1String("one")), 15);
    CorrectionTracker tracker = CorrectionTracker::pasted(tenWords, false);

    ASSERT_TRUE(tracker.anchorPaste(window, 100, 500));

    EXPECT_EQ(tracker.anchor, 115);
    EXPECT_EQ(tracker.length, tenWords.size());
    EXPECT_EQ(tracker.anchored, tenWords);
    EXPECT_EQ(tracker.baselineCount, 500);
    EXPECT_EQ(tracker.followWindow(500), (TextRange {0, 115 + tenWords.size() + 240}));
    EXPECT_EQ(tracker.observe(window, 100, 500, false, false), Step::found());
    EXPECT_EQ(tracker.latest, tenWords);
}

TEST(CorrectionTrackerTest, AnchoringNeedsNineInTenWordsAndFollowingHalf)
{
    CorrectionTracker strict = CorrectionTracker::pasted(tenWords, false);
    EXPECT_FALSE(strict.anchorPaste(withChangedWords(2), 0, 100));
    EXPECT_FALSE(strict.anchor.has_value());
    EXPECT_TRUE(strict.anchorPaste(withChangedWords(1), 0, 100));

    for (const auto& [changed, isFound] : {std::pair {5, true}, std::pair {6, false}}) {
        SCOPED_TRACE(changed);
        CorrectionTracker tracker = anchoredOn(tenWords, 0, 100);
        EXPECT_EQ(tracker.observe(withChangedWords(changed), 0, 100, false, false).kind == Step::Kind::found, isFound);
        EXPECT_EQ(tracker.recognizes(withChangedWords(changed), 0), isFound);
    }
}

TEST(CorrectionTrackerTest, AReadingSettlesWhenVouchedForOrReadTwice)
{
    CorrectionTracker tracker = anchoredOn(tenWords, 0, 60);
    const QString edited = withChangedWords(1);

    EXPECT_EQ(tracker.observe(edited, 0, 60, false, false), Step::found());
    EXPECT_EQ(tracker.latest, edited);
    EXPECT_EQ(tracker.settled, std::nullopt);
    EXPECT_EQ(tracker.observe(edited, 0, 60, false, false), Step::found());
    EXPECT_EQ(tracker.settled, edited);
    EXPECT_TRUE(tracker.hasSettledEdit());

    const QString again = withChangedWords(2);
    EXPECT_EQ(tracker.observe(again, 0, 60, false, true), Step::found());
    EXPECT_EQ(tracker.settled, again);

    const QString third = withChangedWords(3);
    EXPECT_EQ(tracker.checkpoint(third, 0, 60), Step::found());
    EXPECT_EQ(tracker.settled, third);
}

TEST(CorrectionTrackerTest, ALostSpanEndsWithWhatTheRulesKeep)
{
    const QString edited = withChangedWords(1);
    const struct {
        const char* name;
        bool clearingSends;
        bool isEdited;
        bool quiet;
        std::optional<qsizetype> count;
        std::optional<QString> finalText;
    } cases[] {
        {"cleared, sends, unedited", true, false, false, 0, tenWords},
        {"cleared, does not send, unedited", false, false, false, 0, std::nullopt},
        {"cleared, does not send, edited", false, true, false, 0, edited},
        {"80 % of the paste left", false, true, false, 920, std::nullopt},
        {"less than 80 % left", false, true, false, 921, edited},
        {"no count", false, true, false, std::nullopt, edited},
        {"quiet adopts the latest", false, false, true, 990, tenWords},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        CorrectionTracker tracker = CorrectionTracker::pasted(QString(100, QLatin1Char('a')), testCase.clearingSends);
        tracker.anchor = 0;
        tracker.baselineCount = 1000;
        tracker.anchored = tenWords;
        tracker.latest = tenWords;
        tracker.settled = testCase.isEdited ? edited : tenWords;
        if (testCase.quiet) {
            tracker.settled.reset();
        }
        EXPECT_EQ(tracker.observe(QStringLiteral("nothing alike"), 0, testCase.count, testCase.quiet, false),
                  Step::ended(testCase.finalText));
    }
}

TEST(CorrectionTrackerTest, AnotherPasteMovesTheSpanOnlyWhenItLandsBefore)
{
    CorrectionTracker tracker = anchoredOn(tenWords, 100, 500);
    const qsizetype end = 100 + tenWords.size();
    EXPECT_FALSE(tracker.contains(100));
    EXPECT_TRUE(tracker.contains(101));
    EXPECT_FALSE(tracker.contains(end));

    tracker.accountForInsertion(end + 5, 20);
    EXPECT_EQ(tracker.anchor, 100);
    EXPECT_EQ(tracker.baselineCount, 520);
    tracker.accountForInsertion(100, 30);
    EXPECT_EQ(tracker.anchor, 130);
    EXPECT_EQ(tracker.baselineCount, 550);
}

TEST(CorrectionTrackerTest, AWrappedScreenLineIsRejoinedAndALineBreakIsKept)
{
    // The dictation wrapped after "five", the rest indented by the shell; the screen keeps the
    // line break but not the indent.
    const TextGrid::Screen screen = TextGrid::screen(
        QStringLiteral("$ first\n$ second\n$ third\n$ one two three four five\n   six seven eight nine ten\n$ "));
    CorrectionTracker tracker = CorrectionTracker::pasted(tenWords, false);

    ASSERT_TRUE(tracker.anchorPaste(screen, std::nullopt));

    EXPECT_EQ(tracker.anchored, tenWords);
    EXPECT_EQ(tracker.screenLine, 3);
    EXPECT_EQ(tracker.linesAbove, (QStringList {"$ first", "$ second", "$ third"}));
    EXPECT_EQ(tracker.screenPoint, (TextGrid::Point {3, 0}));

    CorrectionTracker multiline =
        CorrectionTracker::pasted(QStringLiteral("one two three four five\nsix seven eight nine ten"), false);
    ASSERT_TRUE(multiline.anchorPaste(screen, std::nullopt));
    EXPECT_EQ(multiline.anchored, QStringLiteral("one two three four five\nsix seven eight nine ten"));
}

TEST(CorrectionTrackerTest, ASpanDeletedUnderUnchangedLinesIsRemovedInPlace)
{
    const TextGrid::Screen before =
        TextGrid::screen(QStringLiteral("$ first\n$ second\n") + tenWords + QStringLiteral("\n$ "));
    CorrectionTracker tracker = CorrectionTracker::pasted(tenWords, false);
    ASSERT_TRUE(tracker.anchorPaste(before, std::nullopt));
    tracker.settled = tenWords;

    EXPECT_EQ(tracker.observe(TextGrid::screen(QStringLiteral("$ first\n$ second\n$ ")), false, false),
              Step::ended(std::nullopt));
    EXPECT_EQ(tracker.observe(TextGrid::screen(QStringLiteral("$ other\n$ lines\n$ ")), false, false),
              Step::ended(tenWords));

    // A match on the first line has nothing above it, so it is never taken as removed in place.
    CorrectionTracker top = CorrectionTracker::pasted(tenWords, false);
    ASSERT_TRUE(top.anchorPaste(TextGrid::screen(tenWords + QStringLiteral("\n$ ")), std::nullopt));
    EXPECT_TRUE(top.linesAbove.isEmpty());
    top.settled = tenWords;
    EXPECT_EQ(top.observe(TextGrid::screen(QStringLiteral("$ ")), false, false), Step::ended(tenWords));
}

TEST(CorrectionTrackerTest, ALongScreenIsSearchedInABlockOfLinesAroundTheCaret)
{
    // 1300 words in 130 lines; the paste on line 5 lies outside the 1200-word block around the
    // last line (lines 10 to 129) but inside the one around line 8 (lines 0 to 119).
    QStringList lines;
    for (int line = 0; line < 130; ++line) {
        lines.append(line == 5 ? tenWords : QStringLiteral("w%1 a b c d e f g h i").arg(line));
    }
    const TextGrid::Screen screen = TextGrid::screen(lines.join(QLatin1Char('\n')));
    CorrectionTracker tracker = CorrectionTracker::pasted(tenWords, false);

    EXPECT_FALSE(tracker.anchorPaste(screen, std::nullopt));
    ASSERT_TRUE(tracker.anchorPaste(screen, 8));
    EXPECT_EQ(tracker.screenLine, 5);
    EXPECT_EQ(tracker.anchor, screen.lines.at(5).offset);
}

TEST(CorrectionTrackerTest, APasteOfMoreThanSixHundredWordsIsNeverFound)
{
    QStringList words;
    for (int index = 0; index < 601; ++index) {
        words.append(QStringLiteral("w%1").arg(index));
    }
    const QString text = words.join(QLatin1Char(' '));
    CorrectionTracker tracker = CorrectionTracker::pasted(text, false);
    EXPECT_FALSE(tracker.anchorPaste(text, 0, text.size()));
}
