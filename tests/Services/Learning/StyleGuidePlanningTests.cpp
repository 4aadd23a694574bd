#include "Services/Learning/StyleGuidePlanning.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using StyleGuideLearning::Cadence;
using StyleGuideLearning::Plan;

namespace {

const QDateTime planningNow(QDate(2026, 5, 4), QTime(12, 0), QTimeZone::utc());
const LearningScope englishChat(InterfaceSurface::chat, QStringLiteral("en"));
const LearningScope englishDocument(InterfaceSurface::document, QStringLiteral("en"));
const LearningScope norwegianChat(InterfaceSurface::chat, QStringLiteral("nb"));

// A kept sample whose rewrite matched what was kept, `hoursAgo` old.
LearningSample datedSample(const LearningScope& scope, int hoursAgo, bool fresh = true)
{
    LearningSample made;
    made.scope = scope;
    made.date = planningNow.addSecs(-3600 * hoursAgo);
    made.transcript = QStringLiteral("see you at noon");
    made.refined = QStringLiteral("See you at noon.");
    made.finished = QStringLiteral("See you at noon.");
    if (!fresh) {
        made.learnedAt = planningNow.addDays(-1);
    }
    return made;
}

std::vector<LearningSample> samples(const LearningScope& scope, int count, int fresh, int firstHoursAgo = 1)
{
    std::vector<LearningSample> made;
    for (int index = 0; index < count; ++index) {
        made.push_back(datedSample(scope, firstHoursAgo + index, index < fresh));
    }
    return made;
}

std::vector<LearningSample> joined(std::vector<LearningSample> first, const std::vector<LearningSample>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

LearningState withGuide(const LearningScope& scope)
{
    LearningState state;
    state.guides.push_back({scope, {QStringLiteral("Keep it short.")}, planningNow.addDays(-3), std::nullopt});
    return state;
}

LearningState withRun(LearningState state, const LearningScope& scope, qint64 secondsAgo,
                      StyleLearningOutcome outcome = StyleLearningOutcome::rejected)
{
    state.runs.push_back({scope, planningNow.addSecs(-secondsAgo), outcome, QString()});
    return state;
}

std::vector<QDateTime> dates(const std::vector<LearningSample>& list)
{
    std::vector<QDateTime> result;
    for (const LearningSample& each : list) {
        result.push_back(each.date);
    }
    return result;
}

std::vector<QDateTime> hoursAgo(std::initializer_list<int> hours)
{
    std::vector<QDateTime> result;
    for (const int each : hours) {
        result.push_back(planningNow.addSecs(-3600 * each));
    }
    return result;
}

}

TEST(StyleGuidePlanning, CadenceTakesTheFirstMatchingRow)
{
    struct Case {
        bool hasGuide;
        bool rejected;
        std::optional<StyleLearningOutcome> outcome;
        Cadence expected;
    };
    const Case cases[] = {
        {true, true, StyleLearningOutcome::failed, {3, 14'400}},
        {true, false, StyleLearningOutcome::failed, {6, 21'600}},
        {true, false, StyleLearningOutcome::rejected, {6, 72'000}},
        {true, false, std::nullopt, {6, 72'000}},
        {false, true, StyleLearningOutcome::failed, {3, 7'200}},
        {false, true, StyleLearningOutcome::updated, {3, 1'800}},
        {false, false, std::nullopt, {3, 1'800}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(StyleGuideLearning::cadence(testCase.hasGuide, testCase.rejected, testCase.outcome),
                  testCase.expected)
            << testCase.hasGuide << testCase.rejected;
    }
}

TEST(StyleGuidePlanning, RejectedRewrites)
{
    struct Case {
        const char* name;
        QString transcript;
        std::optional<QString> refined;
        QString finished;
        bool expected;
    };
    const QString eightWords = QStringLiteral("Can we move the review to Thursday morning?");
    const Case cases[] = {
        {"no rewrite", QStringLiteral("anything"), std::nullopt, QStringLiteral("Something else."), false},
        {"rewrite matched", QStringLiteral("see you"), QStringLiteral("See you."), QStringLiteral("See you."), false},
        {"transcript closer", QStringLiteral("See you at noon."), QStringLiteral("I will see you at twelve."),
         QStringLiteral("See you at noon."), true},
        {"both far, long kept text", QStringLiteral("can we move it"), QStringLiteral("Could the review move?"),
         eightWords, true},
        {"both far, short kept text", QStringLiteral("move it"), QStringLiteral("Could we move it?"),
         QStringLiteral("Can we move it Thursday?"), false},
        {"too long to score", QStringLiteral("x"), QStringList(601, QStringLiteral("word")).join(QLatin1Char(' ')),
         QStringLiteral("x"), false},
    };
    for (const Case& testCase : cases) {
        LearningSample kept = datedSample(englishChat, 1);
        kept.transcript = testCase.transcript;
        kept.refined = testCase.refined;
        kept.finished = testCase.finished;
        EXPECT_EQ(StyleGuideLearning::rejectsRewrite(kept, std::nullopt), testCase.expected) << testCase.name;
    }
}

TEST(StyleGuidePlanning, AScopeNeedsTwiceItsHeldOutMinimum)
{
    const LearningState guided = withGuide(englishChat);
    EXPECT_FALSE(StyleGuideLearning::plan(samples(englishChat, 5, 5), guided, planningNow, true));
    EXPECT_TRUE(StyleGuideLearning::plan(samples(englishChat, 6, 6), guided, planningNow, true));

    // Without a guide 4 suffice, as long as one more sample can be borrowed to show 3.
    EXPECT_FALSE(StyleGuideLearning::plan(samples(englishChat, 3, 3), {}, planningNow, false));
    EXPECT_FALSE(StyleGuideLearning::plan(samples(englishChat, 4, 4), {}, planningNow, false));
    const std::optional<Plan> planned = StyleGuideLearning::plan(
        joined(samples(englishChat, 4, 4), samples(englishDocument, 1, 0)), {}, planningNow, false);
    ASSERT_TRUE(planned);
    EXPECT_TRUE(planned->isFirstGuide);
    EXPECT_EQ(planned->training.size(), 2u);
    EXPECT_EQ(planned->heldOut.size(), 2u);
    EXPECT_EQ(planned->borrowed.size(), 1u);
}

TEST(StyleGuidePlanning, AScopeWaitsForItsIntervalUnlessForced)
{
    const std::vector<LearningSample> kept = samples(englishChat, 6, 6);
    EXPECT_FALSE(
        StyleGuideLearning::plan(kept, withRun(withGuide(englishChat), englishChat, 19 * 3600), planningNow, false));
    EXPECT_TRUE(
        StyleGuideLearning::plan(kept, withRun(withGuide(englishChat), englishChat, 19 * 3600), planningNow, true));
    EXPECT_TRUE(
        StyleGuideLearning::plan(kept, withRun(withGuide(englishChat), englishChat, 20 * 3600), planningNow, false));
    EXPECT_FALSE(StyleGuideLearning::plan(
        kept, withRun(withGuide(englishChat), englishChat, 5 * 3600, StyleLearningOutcome::failed), planningNow,
        false));
    EXPECT_TRUE(StyleGuideLearning::plan(
        kept, withRun(withGuide(englishChat), englishChat, 6 * 3600, StyleLearningOutcome::failed), planningNow,
        false));
}

TEST(StyleGuidePlanning, AFreshRejectedRewriteShortensTheWait)
{
    std::vector<LearningSample> kept = samples(englishChat, 6, 3);
    const LearningState state = withRun(withGuide(englishChat), englishChat, 4 * 3600);
    EXPECT_FALSE(StyleGuideLearning::plan(kept, state, planningNow, false));

    kept[1].refined = QStringLiteral("I shall see you when the clock strikes twelve.");
    EXPECT_TRUE(StyleGuideLearning::plan(kept, state, planningNow, false));
    EXPECT_FALSE(
        StyleGuideLearning::plan(kept, withRun(withGuide(englishChat), englishChat, 3 * 3600), planningNow, false));

    // Only a fresh sample's rejection counts.
    std::vector<LearningSample> learned = samples(englishChat, 6, 3);
    learned[4].refined = kept[1].refined;
    EXPECT_FALSE(StyleGuideLearning::plan(learned, state, planningNow, false));
}

TEST(StyleGuidePlanning, ForcingNeedsOneFreshSampleAndTheMinimum)
{
    const LearningState state = withRun(withGuide(englishChat), englishChat, 3600);
    EXPECT_FALSE(StyleGuideLearning::plan(samples(englishChat, 6, 1), state, planningNow, false));
    EXPECT_TRUE(StyleGuideLearning::plan(samples(englishChat, 6, 1), state, planningNow, true));
    EXPECT_FALSE(StyleGuideLearning::plan(samples(englishChat, 6, 0), state, planningNow, true));
    EXPECT_FALSE(StyleGuideLearning::plan(samples(englishChat, 5, 5), state, planningNow, true));
}

TEST(StyleGuidePlanning, HoldsOutTheSecondFourthSixthAndEighthNewest)
{
    std::vector<LearningSample> kept = samples(englishChat, 30, 30);
    std::reverse(kept.begin(), kept.end());
    const std::optional<Plan> planned = StyleGuideLearning::plan(kept, withGuide(englishChat), planningNow, false);
    ASSERT_TRUE(planned);
    EXPECT_FALSE(planned->isFirstGuide);
    EXPECT_EQ(dates(planned->heldOut), hoursAgo({2, 4, 6, 8}));
    std::vector<QDateTime> training = hoursAgo({1, 3, 5, 7});
    for (int hours = 9; hours <= 28; ++hours) {
        training.push_back(planningNow.addSecs(-3600 * hours));
    }
    EXPECT_EQ(dates(planned->training), training);
    EXPECT_TRUE(planned->borrowed.empty());
}

TEST(StyleGuidePlanning, BorrowsUpToEightMinusTrainingFromTheSameLanguage)
{
    const std::vector<LearningSample> others = joined(
        samples(norwegianChat, 9, 0), joined(samples(englishDocument, 7, 0, 40), samples(englishDocument, 1, 0, 2)));
    const std::optional<Plan> planned = StyleGuideLearning::plan(joined(samples(englishChat, 6, 6), others),
                                                                 withGuide(englishChat), planningNow, false);
    ASSERT_TRUE(planned);
    EXPECT_EQ(planned->training.size(), 3u);
    EXPECT_EQ(dates(planned->borrowed), hoursAgo({2, 40, 41, 42, 43}));

    const std::optional<Plan> alone =
        StyleGuideLearning::plan(samples(englishChat, 6, 6), withGuide(englishChat), planningNow, false);
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->borrowed.empty());

    const std::optional<Plan> enough =
        StyleGuideLearning::plan(joined(samples(englishChat, 12, 12), others), {}, planningNow, false);
    ASSERT_TRUE(enough);
    EXPECT_EQ(enough->training.size(), 8u);
    EXPECT_TRUE(enough->borrowed.empty());
}

TEST(StyleGuidePlanning, MoreFreshSamplesWin)
{
    const std::vector<LearningSample> chatSamples = samples(englishChat, 8, 6);
    const std::vector<LearningSample> documentSamples = samples(englishDocument, 8, 7);
    EXPECT_EQ(StyleGuideLearning::plan(joined(chatSamples, documentSamples), {}, planningNow, false)->scope,
              englishDocument);
    EXPECT_EQ(StyleGuideLearning::plan(joined(documentSamples, chatSamples), {}, planningNow, false)->scope,
              englishDocument);

    // On a tie the scope whose sample comes first wins.
    const std::vector<LearningSample> moreChat = samples(englishChat, 8, 7);
    EXPECT_EQ(StyleGuideLearning::plan(joined(moreChat, documentSamples), {}, planningNow, false)->scope, englishChat);
    EXPECT_EQ(StyleGuideLearning::plan(joined(documentSamples, moreChat), {}, planningNow, false)->scope,
              englishDocument);
}
