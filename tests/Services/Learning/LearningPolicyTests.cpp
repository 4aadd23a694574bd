#include "Services/Learning/LearningPolicy.h"

#include <gtest/gtest.h>

using LearningPolicy::isLearnable;
using LearningPolicy::looksLikeTerm;

TEST(LearningPolicy, EvidenceHalvesEveryFortyFiveDays)
{
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
    EXPECT_DOUBLE_EQ(LearningPolicy::decay(1.0, start, start.addSecs(3'888'000)), 0.5);
    EXPECT_DOUBLE_EQ(LearningPolicy::decay(3.0, start, start.addSecs(2 * 3'888'000)), 0.75);
    EXPECT_DOUBLE_EQ(LearningPolicy::decay(2.0, start, start), 2.0);
    EXPECT_DOUBLE_EQ(LearningPolicy::decay(2.0, start, start.addSecs(-86'400)), 2.0);
}

TEST(LearningPolicy, DayKeyIsTheCalendarDayInTheTimeZone)
{
    const QTimeZone oslo("Europe/Oslo");
    ASSERT_TRUE(oslo.isValid());
    const QDateTime lateEvening(QDate(2025, 3, 6), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(LearningPolicy::dayKey(lateEvening, QCalendar(), QTimeZone::utc()), "2025-03-06");
    // Half past midnight in Oslo is already the next day there.
    EXPECT_EQ(LearningPolicy::dayKey(lateEvening, QCalendar(), oslo), "2025-03-07");
    EXPECT_EQ(LearningPolicy::dayKey(QDateTime(QDate(12, 1, 2), QTime(0, 0), QTimeZone::utc()), QCalendar(),
                                     QTimeZone::utc()),
              "0012-01-02");
    EXPECT_EQ(LearningPolicy::dayKey(QDateTime(), QCalendar(), QTimeZone::utc()), "0000-00-00");
}

TEST(LearningPolicy, LearnabilityRulesApplyInOrder)
{
    struct Case {
        const char* what;
        QString heard;
        QString written;
        bool learnable;
    };
    const std::vector<Case> cases = {
        {"a plain mishearing", "teh", "the", true},
        {"heard folds to two characters", "it", "item", false},
        {"heard length counts folded characters", "i.t", "item", false},
        {"written folds to one character", "teh", "a", false},
        {"written folds to two characters", "teh", "an", true},
        {"four heard words", "one two three four", "one", false},
        {"empty pieces between spaces are no words", "one  two", "onto", true},
        {"three heard words", "one two three", "onto", true},
        {"line break in the written text", "teh", "the\ncat", false},
        {"paragraph separator in the written text", "teh", "the\u2029cat", false},
        {"heard only digits", "2024", "twenty", false},
        {"written only digits", "twenty", "2024", false},
        {"digits with letters", "covid 19", "COVID-19", true},
        {"heard only other number forms", "ⅫⅫ½", "twelve", false},
        {"written web address", "my site", "www.example.com", false},
        {"written mail address", "john at home", "john@home.no", false},
        {"heard address", "http://x", "link", false},
        {"only common words heard", "and the for", "Andover", false},
        {"one word is not common", "and then some", "handsome", true},
        {"a common word", "the", "tea", false},
        {"common words compare exactly", "The", "Thé", true},
        {"heard of spaces only", "   ", "the", false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(isLearnable(testCase.heard, testCase.written), testCase.learnable) << testCase.what;
    }
}

TEST(LearningPolicy, TermsHaveCapitalsNumbersOrInnerMarks)
{
    struct Case {
        QString written;
        bool term;
    };
    const std::vector<Case> cases = {
        {"iPhone", true},
        {"covid19", true},
        {"e-mail", true},
        {"C#", true},
        {"node.js", true},
        {"snake_case", true},
        {"c++", true},
        {"c+", false},
        {"a+b", true},
        {"Ålesund", true},
        {"-ing", false},
        {"ing-", false},
        {"hello world", false},
        {"x", false},
        {"X", false},
        {QString(40, u'A'), true},
        {QString(41, u'A'), false},
        {QString(41, u'a'), false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(looksLikeTerm(testCase.written), testCase.term) << testCase.written.toStdString();
    }
}
