#include "Models/WritingContextSnapshot.h"
#include "Utilities/TextMetrics.h"

#include <gtest/gtest.h>

namespace {

WritingContextSnapshot snapshot(const QString& before, const QString& after = {}, const QString& nearby = {},
                                const QString& title = {})
{
    return WritingContextSnapshot {QUuid::createUuid(), before, after, nearby, title, {}};
}

QString repeated(const QString& piece, int count)
{
    QString text;
    for (int index = 0; index < count; ++index) {
        text += piece;
    }
    return text;
}

}

TEST(WritingContextSnapshot, ShareGivesShortTextsWholeAndTheRestToLongerOnes)
{
    struct Case {
        const char* what;
        qsizetype total;
        std::vector<qsizetype> lengths;
        std::vector<qsizetype> expected;
    };
    const std::vector<Case> cases = {
        {"worked example", 100, {10, 1000, 30}, {10, 60, 30}},
        {"negative total", -5, {3}, {0}},
        {"nothing to share among", 50, {}, {}},
        {"all fit", 100, {10, 20}, {10, 20}},
        {"equal lengths split evenly, rounding down", 10, {100, 100, 100}, {3, 3, 4}},
        {"empty texts get nothing", 10, {0, 50}, {0, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WritingContextSnapshot::share(c.total, c.lengths), c.expected) << c.what;
    }
}

TEST(WritingContextSnapshot, WhisperPromptJoinsTheTextAroundTheCursor)
{
    EXPECT_EQ(snapshot({}, {}, {}, "Inbox").whisperPrompt(), std::nullopt) << "the title is not used";
    EXPECT_EQ(snapshot("Hello", "world").whisperPrompt(), "Hello world");
    EXPECT_EQ(snapshot("  \n", {}, "\t").whisperPrompt(), std::nullopt);
    EXPECT_EQ(snapshot({}, {}, "nearby").whisperPrompt(), "nearby");

    // Cuts count user-visible characters: a family emoji is one of them.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const QString before = "x" + repeated(family, 240);
    const auto prompt = snapshot(before, repeated("a", 200), repeated("n", 150)).whisperPrompt();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(*prompt, repeated(family, 240) + " " + repeated("a", 160) + " " + repeated("n", 140));
}

TEST(WritingContextSnapshot, EmptinessIgnoresTitleAndRecipients)
{
    WritingContextSnapshot titled = snapshot({}, {}, {}, "Inbox");
    titled.recipients.add("Ann Lee", false);
    EXPECT_TRUE(titled.isEmpty());
    EXPECT_FALSE(snapshot({}, "after").isEmpty());
}

TEST(WritingContextSnapshot, RefinementReferenceFitsTheBudget)
{
    const QString before = repeated("b", 500);
    EXPECT_EQ(snapshot(before).refinementReference(100), "");
    EXPECT_EQ(snapshot({}, {}, {}, "Title only").refinementReference(1000), "");
    EXPECT_EQ(snapshot(before).refinementReference(400), "Before cursor:\n" + repeated("b", 300));

    // Headers come first and take their room; the after-cursor text keeps its start.
    WritingContextSnapshot full =
        snapshot(repeated("b", 50), "after text" + repeated("a", 500), repeated("n", 20), "  Re: plans  ");
    full.recipients.add("Ann Lee", false);
    full.recipients.add("Cy", true);
    const QString reference = full.refinementReference(300);
    const QString window = "Window: Re: plans";
    const QString recipients = "To: Ann Lee; Cc: Cy";
    const qsizetype left = 200 - (window.size() + 2) - (recipients.size() + 2);
    const qsizetype afterShare = left - 50 - 20;
    EXPECT_EQ(reference,
              window + "\n\n" + recipients + "\n\nBefore cursor:\n" + repeated("b", 50) + "\n\nAfter cursor:\n"
                  + ("after text" + repeated("a", 500)).left(afterShare) + "\n\nNearby visible text:\n"
                  + repeated("n", 20));
    EXPECT_LE(TextMetrics::graphemeCount(reference), 300);
}

TEST(WritingContextSnapshot, LongHeadersAreNeverShortenedToFit)
{
    const QString title = repeated("t", 500);
    const QString reference = snapshot("before", {}, {}, title).refinementReference(150);
    EXPECT_EQ(reference, "Window: " + repeated("t", 160) + "\n\nBefore cursor:\n");
}
