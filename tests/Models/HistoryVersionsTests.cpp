#include "Models/DictationFollowing.h"
#include "Models/HistoryDiff.h"
#include "Models/HistoryItem.h"

#include <gtest/gtest.h>

namespace {

using Kind = HistoryVersion::Kind;
using Segment = HistoryDiff::Segment;

HistoryItem itemWith(const QString& pasted, std::optional<HistoryStages> stages)
{
    HistoryItem item;
    item.id = QUuid::createUuid();
    item.date = QDateTime::currentDateTimeUtc();
    item.transcript = pasted;
    item.stages = std::move(stages);
    return item;
}

HistoryStages stages(const QString& heard, const QString& corrected, std::optional<QString> refined = std::nullopt,
                     std::optional<QString> finished = std::nullopt)
{
    return HistoryStages {heard, corrected, std::move(refined), {}, std::nullopt, std::move(finished), std::nullopt};
}

std::vector<Kind> kindsOf(const std::vector<HistoryVersion>& versions)
{
    std::vector<Kind> kinds;
    for (const HistoryVersion& version : versions) {
        kinds.push_back(version.kind);
    }
    return kinds;
}

QString words(int count)
{
    QStringList text;
    for (int index = 0; index < count; ++index) {
        text.append(QStringLiteral("word"));
    }
    return text.join(QLatin1Char(' '));
}

}

TEST(HistoryVersions, OnlyStagesThatChangedTheWordsAreShown)
{
    EXPECT_EQ(itemWith("Pasted text.", std::nullopt).versions(),
              (std::vector<HistoryVersion> {{Kind::pasted, "Pasted text."}}));

    // Spacing alone is no change; the final text is shown even when its words equal the pasted ones.
    const HistoryItem spacing =
        itemWith("hello there friend", stages("hello there", "hello  there", " hello\tthere ", "hello there friend"));
    EXPECT_EQ(spacing.versions(),
              (std::vector<HistoryVersion> {
                  {Kind::heard, "hello there"},
                  {Kind::pasted, "hello there friend"},
                  {Kind::finished, "hello there friend"},
              }));

    // An empty heard text is still the first version; a rewrite of only spaces is not shown.
    const HistoryItem blank = itemWith("Hi.", stages("", "hi", "   "));
    EXPECT_EQ(kindsOf(blank.versions()), (std::vector<Kind> {Kind::heard, Kind::corrected, Kind::pasted}));

    // A line break is a change of its own; case and punctuation are changes too.
    const HistoryItem lineBreak =
        itemWith("Dear Ann,\nthanks", stages("dear ann thanks", "Dear Ann, thanks", "Dear Ann,\nthanks"));
    EXPECT_EQ(kindsOf(lineBreak.versions()), (std::vector<Kind> {Kind::heard, Kind::corrected, Kind::rewritten}));
    EXPECT_EQ(lineBreak.versions().back().text, "Dear Ann,\nthanks") << "texts are kept untrimmed";
}

TEST(HistoryVersions, EachVersionIsComparedWithTheOneShownBeforeIt)
{
    // The corrected text equals the heard one and is left out, as is the pasted text.
    const HistoryItem item =
        itemWith("Send it today", stages("send it today", "send it today", "Send it today", "Send it tomorrow"));
    const auto versions = item.versions();
    ASSERT_EQ(kindsOf(versions), (std::vector<Kind> {Kind::heard, Kind::rewritten, Kind::finished}));

    EXPECT_FALSE(item.comparisonSource(versions[0], versions));
    EXPECT_EQ(item.comparisonSource(versions[1], versions), versions[0]);
    EXPECT_EQ(item.comparisonSource(versions[2], versions), (HistoryVersion {Kind::pasted, "Send it today"}))
        << "the final text is compared with what was pasted, even when that version was left out";
    EXPECT_FALSE(item.comparisonSource({Kind::corrected, "send it today"}, versions));
}

TEST(HistoryVersions, PlaceNamesTheKindOfFieldAndTheApp)
{
    HistoryItem item = itemWith("x", std::nullopt);
    EXPECT_FALSE(item.placeDescription());
    item.applicationName = QStringLiteral("Thunderbird");
    EXPECT_EQ(item.placeDescription(), "Entered in Thunderbird");
    item.surfaceName = QStringLiteral("chat");
    EXPECT_EQ(item.placeDescription(), "Chat or message box in Thunderbird");
    item.applicationName.reset();
    EXPECT_EQ(item.placeDescription(), "Chat or message box");
    item.surfaceName = QStringLiteral("hologram");
    EXPECT_FALSE(item.placeDescription());
}

TEST(HistoryVersions, FollowingSummaryDependsOnWhetherAFinalTextWasKept)
{
    HistoryItem item = itemWith("x", stages("x", "x"));
    EXPECT_FALSE(item.followingSummary());
    item.stages->following = QStringLiteral("timeLimit");
    EXPECT_EQ(item.followingSummary(), "Nothing was learned in the ten minutes Tarvik followed it.");
    item.stages->finished = QStringLiteral("y");
    EXPECT_EQ(item.followingSummary(), "Tarvik followed your edits for ten minutes.");
    for (const char* unknown : {"TimeLimit", "gaveUp", ""}) {
        item.stages->following = QString::fromLatin1(unknown);
        EXPECT_FALSE(item.followingSummary()) << unknown;
    }

    for (const DictationFollowing reason : allDictationFollowings) {
        EXPECT_EQ(fromRaw<DictationFollowing>(toRaw(reason)), reason);
        EXPECT_TRUE(summary(reason, true).startsWith("Tarvik followed your edits")) << toRaw(reason).toStdString();
        EXPECT_TRUE(summary(reason, false).startsWith("Nothing was learned")) << toRaw(reason).toStdString();
    }
    EXPECT_EQ(summary(DictationFollowing::anotherPaste, false),
              "Nothing was learned: more text was pasted into the field before an edit settled.");
    EXPECT_EQ(Json::json(DictationFollowing::tooManyFields), "tooManyFields");
}

TEST(HistoryDiff, ComparesWordByWordInReadingOrder)
{
    const struct {
        const char* earlier;
        const char* later;
        std::vector<Segment> segments;
        int added;
        int removed;
    } cases[] = {
        {"the cat sat",
         "the dog sat down",
         {{"the ", Segment::Kind::same},
          {"cat ", Segment::Kind::removed},
          {"dog ", Segment::Kind::added},
          {"sat ", Segment::Kind::same},
          {"down", Segment::Kind::added}},
         2,
         1},
        {"the cat sat", "the cat", {{"the cat", Segment::Kind::same}, {" sat", Segment::Kind::removed}}, 0, 1},
        {"same words", "same words", {{"same words", Segment::Kind::same}}, 0, 0},
        {"", "", {}, 0, 0},
        // Consecutive removed words read as words; the later text keeps its own spacing.
        {"one two three four",
         "  one\n\nfour ",
         {{"one\n\n", Segment::Kind::same}, {"two three ", Segment::Kind::removed}, {"four", Segment::Kind::same}},
         0,
         2},
        {"Cat", "cat", {{"Cat ", Segment::Kind::removed}, {"cat", Segment::Kind::added}}, 1, 1},
        {"", "new words", {{"new words", Segment::Kind::added}}, 2, 0},
    };
    for (const auto& example : cases) {
        const auto comparison = HistoryDiff::compare(example.earlier, example.later);
        ASSERT_TRUE(comparison) << example.earlier;
        EXPECT_EQ(comparison->segments, example.segments) << example.earlier << " → " << example.later;
        EXPECT_EQ(comparison->addedCount, example.added) << example.earlier;
        EXPECT_EQ(comparison->removedCount, example.removed) << example.earlier;
    }
}

TEST(HistoryDiff, TooLongTextsHaveNoComparison)
{
    EXPECT_FALSE(HistoryDiff::compare(words(601), QStringLiteral("word")));
    EXPECT_FALSE(HistoryDiff::compare(QString(), words(601)));
    EXPECT_TRUE(HistoryDiff::compare(words(600), words(600)));
}

TEST(HistoryDiff, SameWordsIgnoresSpacingButNotLineBreaksCaseOrPunctuation)
{
    EXPECT_TRUE(HistoryDiff::sameWords("a  b\tc ", " a b c"));
    EXPECT_TRUE(HistoryDiff::sameWords(QStringLiteral("caf\u00E9"), QStringLiteral("cafe\u0301")));
    EXPECT_FALSE(HistoryDiff::sameWords("a b", "a\nb"));
    EXPECT_FALSE(HistoryDiff::sameWords("a b", "A b"));
    EXPECT_FALSE(HistoryDiff::sameWords("a b", "a b."));
    EXPECT_FALSE(HistoryDiff::sameWords("a b", "a b c"));
}
