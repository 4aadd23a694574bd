#include "Views/Screens/History/HistoryCardText.h"
#include "Views/Screens/History/HistoryComparisonText.h"

#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <limits>

namespace {

using VersionKind = HistoryVersion::Kind;

HistoryItem historyItemWith(std::optional<HistoryStages> stages, const QString& transcript)
{
    HistoryItem item;
    item.id = QUuid::createUuid();
    item.transcript = transcript;
    item.stages = std::move(stages);
    return item;
}

HistoryStages sampleStages(const QString& heard, const QString& transcript,
                           std::optional<QString> refined = std::nullopt,
                           std::optional<QString> finished = std::nullopt)
{
    HistoryStages made;
    made.heard = heard;
    made.transcript = transcript;
    made.refined = std::move(refined);
    made.finished = std::move(finished);
    return made;
}

std::vector<VersionKind> kinds(const std::vector<HistoryVersion>& versions)
{
    std::vector<VersionKind> found;
    for (const HistoryVersion& version : versions) {
        found.push_back(version.kind);
    }
    return found;
}

}

TEST(HistoryCardTextTest, TheVersionsOfAnItemByKind)
{
    struct Case {
        const char* name;
        HistoryItem item;
        std::vector<VersionKind> expected;
    };
    const Case cases[] = {
        {"no stages: the pasted transcript alone",
         historyItemWith(std::nullopt, QStringLiteral("hello there")),
         {VersionKind::pasted}},
        {"every stage differs",
         historyItemWith(sampleStages(QStringLiteral("helo"), QStringLiteral("hello"), QStringLiteral("Hello!"),
                                      QStringLiteral("Hello, friend!")),
                         QStringLiteral("Hello!.")),
         {VersionKind::heard, VersionKind::corrected, VersionKind::rewritten, VersionKind::pasted,
          VersionKind::finished}},
        {"a pasted text of the rewrite's words is left out, the final text stays",
         historyItemWith(sampleStages(QStringLiteral("helo"), QStringLiteral("hello"), QStringLiteral("Hello"),
                                      QStringLiteral("Hello")),
                         QStringLiteral("Hello")),
         {VersionKind::heard, VersionKind::corrected, VersionKind::rewritten, VersionKind::finished}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(kinds(testCase.item.versions()), testCase.expected) << testCase.name;
    }
}

TEST(HistoryCardTextTest, TheFinalTextIsComparedWithThePastedTranscriptEvenWhenThatVersionWasLeftOut)
{
    const HistoryItem item = historyItemWith(
        sampleStages(QStringLiteral("helo"), QStringLiteral("hello"), std::nullopt, QStringLiteral("hello you")),
        QStringLiteral("hello"));
    const auto versions = item.versions();
    ASSERT_EQ(kinds(versions),
              (std::vector<VersionKind> {VersionKind::heard, VersionKind::corrected, VersionKind::finished}));
    const auto source = item.comparisonSource(versions.back(), versions);
    ASSERT_TRUE(source);
    EXPECT_EQ(*source, (HistoryVersion {VersionKind::pasted, QStringLiteral("hello")}));
}

TEST(HistoryCardTextTest, PreviewWordsAndShownVersion)
{
    const HistoryItem plain = historyItemWith(std::nullopt, QStringLiteral("as pasted"));
    EXPECT_EQ(HistoryCardText::previewText(plain), QStringLiteral("as pasted"));
    EXPECT_EQ(HistoryCardText::previewAccessibleName(plain), QStringLiteral("Pasted text: as pasted"));
    const HistoryItem emptyFinal = historyItemWith(
        sampleStages(QStringLiteral("a"), QStringLiteral("a"), std::nullopt, QString()), QStringLiteral("a"));
    EXPECT_EQ(HistoryCardText::previewText(emptyFinal), QString());
    EXPECT_EQ(HistoryCardText::previewAccessibleName(emptyFinal), QStringLiteral("Final text: "));

    const std::pair<QString, int> counts[] = {
        {QStringLiteral("one  two\nthree "), 3},
        {QString(), 0},
        {QStringLiteral("\n word\t"), 1},
        {QStringLiteral("   "), 0},
    };
    for (const auto& [text, count] : counts) {
        EXPECT_EQ(HistoryCardText::wordCount(text), count) << text.toStdString();
    }
    EXPECT_EQ(HistoryCardText::wordsLabel(1), QStringLiteral("1 words"));

    const std::vector<HistoryVersion> versions {{VersionKind::heard, QStringLiteral("h")},
                                                {VersionKind::pasted, QStringLiteral("p")},
                                                {VersionKind::finished, QStringLiteral("f")}};
    EXPECT_EQ(HistoryCardText::shownVersion(versions, std::nullopt)->kind, VersionKind::finished);
    EXPECT_EQ(HistoryCardText::shownVersion(versions, VersionKind::heard)->kind, VersionKind::heard);
    EXPECT_EQ(HistoryCardText::shownVersion(versions, VersionKind::rewritten)->kind, VersionKind::finished)
        << "missing: the last";
    EXPECT_FALSE(HistoryCardText::shownVersion({}, VersionKind::heard));

    EXPECT_EQ(HistoryCardText::copyLabel(versions, versions[0]), QStringLiteral("Copy Heard"));
    EXPECT_EQ(HistoryCardText::copyLabel(versions, versions[2]), QStringLiteral("Copy Final"));
    EXPECT_EQ(HistoryCardText::copyLabel({versions[1]}, versions[1]), QStringLiteral("Copy"));
}

TEST(HistoryCardTextTest, ShortDurations)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0s"},
        {59.9, "59s"},
        {60, "1m"},
        {119, "1m"},
        {120, "2m"},
        {7200, "120m"},
        {std::numeric_limits<double>::quiet_NaN(), "0s"},
        {std::numeric_limits<double>::infinity(), "0s"},
        {-std::numeric_limits<double>::infinity(), "0s"},
        {1e300, "0s"},
    };
    for (const auto& [seconds, shown] : cases) {
        EXPECT_EQ(HistoryCardText::formatDurationShort(seconds), QString::fromLatin1(shown)) << seconds;
    }
}

TEST(HistoryCardTextTest, CountLineAndDeletionMessage)
{
    EXPECT_EQ(HistoryCardText::countLine(1), QStringLiteral("1 dictation"));
    EXPECT_EQ(HistoryCardText::countLine(2), QStringLiteral("2 dictations"));
    EXPECT_EQ(HistoryCardText::countLine(1000), QStringLiteral("1000 dictations"));

    QTemporaryFile recording;
    ASSERT_TRUE(recording.open());
    HistoryItem item = historyItemWith(std::nullopt, QStringLiteral("x"));
    EXPECT_FALSE(HistoryCardText::recordingExists(item));
    item.audioFileURL = QUrl::fromLocalFile(recording.fileName());
    EXPECT_TRUE(HistoryCardText::recordingExists(item));
    EXPECT_EQ(HistoryCardText::deletionMessage(true),
              QStringLiteral("The dictation and its recording are removed from History."));
    item.audioFileURL = QUrl::fromLocalFile(recording.fileName() + QStringLiteral("-gone"));
    EXPECT_FALSE(HistoryCardText::recordingExists(item));
    EXPECT_EQ(HistoryCardText::deletionMessage(false), QStringLiteral("The dictation is removed from History."));
}

TEST(HistoryComparisonTextTest, SummaryOfAComparison)
{
    const auto compare = [](const char* earlier, const char* later) {
        return HistoryDiff::compare(QString::fromUtf8(earlier), QString::fromUtf8(later));
    };
    EXPECT_EQ(HistoryComparisonText::summary(compare("same words", "same words")), QStringLiteral("No changes"));
    EXPECT_EQ(HistoryComparisonText::summary(compare("see you soon", "see you later")),
              QStringLiteral("1 word added, 1 word removed"));
    EXPECT_EQ(HistoryComparisonText::summary(compare("one two three four", "one four")),
              QStringLiteral("0 words added, 2 words removed"));

    QStringList words;
    for (int index = 0; index < 601; ++index) {
        words.append(QStringLiteral("w%1").arg(index));
    }
    const QString tooLong = words.join(QLatin1Char(' '));
    EXPECT_EQ(HistoryComparisonText::summary(HistoryDiff::compare(tooLong, QStringLiteral("short"))),
              QStringLiteral("Too long to compare word by word."));
    words.removeLast();
    EXPECT_TRUE(HistoryDiff::compare(words.join(QLatin1Char(' ')), words.join(QLatin1Char(' '))))
        << "600 words a side are compared";
}

TEST(HistoryComparisonTextTest, TheComparisonReadAloud)
{
    const auto comparison =
        HistoryDiff::compare(QStringLiteral("see you soon today"), QStringLiteral("see you later today"));
    ASSERT_TRUE(comparison);
    EXPECT_EQ(HistoryComparisonText::spoken(*comparison, QStringLiteral("Pasted")),
              QStringLiteral("Changes from Pasted, see you, removed: soon, added: later, today"));
    EXPECT_EQ(HistoryComparisonText::spoken(HistoryDiff::Comparison {}, QStringLiteral("Heard")),
              QStringLiteral("Changes from Heard"));
}
