#include "EnglishInUtc.h"
#include "Views/Screens/Knowledge/StyleScopeCardText.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

TraitEstimate estimate(double present, double absent)
{
    TraitEstimate result;
    result.present = present;
    result.absent = absent;
    return result;
}

LearningSample sample(bool learned, bool withContext)
{
    LearningSample result;
    if (learned) {
        result.learnedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
    }
    if (withContext) {
        result.context = SampleContext(QStringLiteral("before"), QString(), QString(), std::nullopt,
                                       QDateTime(QDate(2026, 3, 20), QTime(9, 0), QTimeZone::utc()));
    }
    return result;
}

class StyleScopeCardTextTest : public testing::Test {
protected:
    EnglishInUtc english;
    const QDateTime now = QDateTime(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());
};

}

TEST_F(StyleScopeCardTextTest, AHabitSaysHowOftenItShowsAndWhatTarvikDoesWithIt)
{
    struct Case {
        StyleTrait trait;
        double present;
        double absent;
        const char* text;
    };
    const Case cases[] = {
        // 3/0: settled for rewriting, not yet for applying; rewriting has no note for a capital.
        {StyleTrait::finalPeriod, 3, 0, "80% of the time · passed to rewriting"},
        {StyleTrait::initialCapital, 3, 0, "80% of the time · still learning"},
        {StyleTrait::bulletLists, 3, 0, "80% of the time · passed to rewriting"},
        // 5/0: applied for the two habits learned style edits, never for structure.
        {StyleTrait::finalPeriod, 5, 0, "86% of the time · applied automatically"},
        {StyleTrait::initialCapital, 5, 0, "86% of the time · applied automatically"},
        {StyleTrait::bulletLists, 5, 0, "86% of the time · passed to rewriting"},
        // 0/6: 12.5 % rounds up; a missing full stop is applied, a missing capital only told.
        {StyleTrait::finalPeriod, 0, 6, "13% of the time · applied automatically"},
        {StyleTrait::initialCapital, 0, 6, "13% of the time · passed to rewriting"},
        {StyleTrait::paragraphBreaks, 0, 6, "13% of the time · passed to rewriting"},
        // Too little evidence, or no lean either way.
        {StyleTrait::finalPeriod, 2, 0, "75% of the time · still learning"},
        {StyleTrait::paragraphBreaks, 2, 0, "75% of the time · still learning"},
        {StyleTrait::finalPeriod, 3, 3, "50% of the time · still learning"},
        {StyleTrait::initialCapital, 3, 3, "50% of the time · still learning"},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(StyleScopeCardText::habitDescription(testCase.trait, estimate(testCase.present, testCase.absent)),
                  QString::fromUtf8(testCase.text))
            << toRaw(testCase.trait).toStdString() << " " << testCase.present << "/" << testCase.absent;
    }
}

TEST_F(StyleScopeCardTextTest, AGuideSaysHowItCameAbout)
{
    StyleGuide guide;
    guide.notes = {QStringLiteral("Keep it short.")};
    guide.updatedAt = now.addDays(-1);
    guide.check = StyleGuideCheck {4, 12.5, 8};
    EXPECT_EQ(StyleScopeCardText::guideFooter(guide, now),
              "Written by your learning model yesterday. On 4 recent dictations it cut your edits from 12.5 to 8.0 "
              "words per 100.");
    guide.check.reset();
    guide.updatedAt = now.addDays(-3);
    EXPECT_EQ(StyleScopeCardText::guideFooter(guide, now), "Restored 3 days ago.");

    const StyleLearningRun run {{},
                                now.addSecs(-2 * 3600),
                                StyleLearningOutcome::unchanged,
                                QStringLiteral("Your recent edits fit the current guide.")};
    EXPECT_EQ(StyleScopeCardText::runDescription(run, now),
              "Your recent edits fit the current guide. Checked 2 hours ago.");
    EXPECT_EQ(StyleScopeCardText::icon(StyleLearningOutcome::failed), "exclamationmark.circle");
}

TEST_F(StyleScopeCardTextTest, TheStorageParagraphCountsWhatIsKept)
{
    struct Case {
        const char* why;
        std::vector<LearningSample> samples;
        qsizetype examples;
        std::optional<QString> text;
    };
    const QString closing = QStringLiteral(" Deleting a dictation in History removes what was kept from it.");
    const std::vector<Case> cases = {
        {"nothing kept", {}, 0, std::nullopt},
        {"one example", {}, 1, "1 short example kept for local rewriting." + closing},
        {"one sample learned from", {sample(true, false)}, 0, "1 finished dictation kept for learning." + closing},
        {"one context",
         {sample(true, true), sample(true, false)},
         0,
         "2 finished dictations kept for learning. 1 includes text near the cursor, deleted once learned from or "
         "after 14 days."
             + closing},
        {"all of it",
         {sample(false, true), sample(true, true), sample(true, false)},
         2,
         "3 finished dictations kept for learning, 1 not yet learned from. 2 include text near the cursor, deleted "
         "once learned from or after 14 days. 2 short examples kept for local rewriting."
             + closing},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(StyleScopeCardText::storageDescription(testCase.samples, testCase.examples), testCase.text)
            << testCase.why;
    }
}
