#include "EnglishInUtc.h"
#include "Views/Screens/Knowledge/KnowledgeLearningStatus.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using KnowledgeLearningStatus::Facts;
using KnowledgeLearningStatus::Line;

const QDateTime statusNow(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());

const Line nothingWaits {
    QStringLiteral("Nothing is waiting. Tarvik learns from messages and dictations after you finish them.")};
const Line writing {QStringLiteral("Writing notes from what you finished\u2026"), true};
const Line lastRun {QStringLiteral("Last learning run 2 hours ago: 2 new notes.")};
const Line consolidating {QStringLiteral("Going over notes that messages disagree with\u2026"), true};
const Line pending {QStringLiteral("1 changed note is being checked against what you send next.")};
const Line checkingNow {QStringLiteral("Checking notes against your recent dictations\u2026"), true};
const Line dailyCheck {QStringLiteral("Separately, about once a day, Tarvik checks that notes make rewriting better, "
                                      "and sets aside any note that makes it worse.")};
const Line lastCheck {QStringLiteral("Checked yesterday on 3 recent dictations: with notes, rewriting needed 4.3 words "
                                     "changed per 100 to match what you kept, against 6.1 without. 2 came out closer "
                                     "with notes and 0 further.")};

Facts facts()
{
    Facts given;
    given.now = statusNow;
    return given;
}

class KnowledgeLearningStatusTest : public testing::Test {
protected:
    EnglishInUtc english;
};

}

TEST_F(KnowledgeLearningStatusTest, TheLearningGroupShowsTheRunInFlightOrTheLastRunAndTheNext)
{
    struct Case {
        const char* what;
        std::optional<QDateTime> lastRun;
        std::optional<QString> summary;
        bool isLearning;
        std::vector<Line> expected;
    };
    const QDateTime twoHoursAgo = statusNow.addSecs(-2 * 3600);
    const QString summary = QStringLiteral("2 new notes.");
    const Case cases[] = {
        {"before the first run", std::nullopt, std::nullopt, false, {nothingWaits}},
        {"after a run", twoHoursAgo, summary, false, {lastRun, nothingWaits}},
        {"a run without its summary", twoHoursAgo, std::nullopt, false, {nothingWaits}},
        {"a summary without its run", std::nullopt, summary, false, {nothingWaits}},
        {"a run in flight hides both sentences", twoHoursAgo, summary, true, {writing}},
    };
    for (const Case& c : cases) {
        Facts given = facts();
        given.lastRun = c.lastRun;
        given.summary = c.summary;
        given.isLearning = c.isLearning;
        EXPECT_EQ(KnowledgeLearningStatus::learning(given), c.expected) << c.what;
    }
}

TEST_F(KnowledgeLearningStatusTest, TheNextRunCountsDownWithTheMomentTheCardIsWordedFor)
{
    Facts given = facts();
    WrittenMessage waiting;
    waiting.date = statusNow.addSecs(-600);
    given.queue = {waiting};
    EXPECT_EQ(KnowledgeLearningStatus::learning(given).back().text,
              "1 finished message or dictation is waiting. Learning is due in about 35 minutes if no more messages "
              "arrive.");
    given.now = statusNow.addSecs(60);
    EXPECT_EQ(KnowledgeLearningStatus::learning(given).back().text,
              "1 finished message or dictation is waiting. Learning is due in about 34 minutes if no more messages "
              "arrive.");
}

TEST_F(KnowledgeLearningStatusTest, TheCheckingGroupShowsEachPartInItsOrderAndExactlyOneCheckLine)
{
    struct Case {
        const char* what;
        bool isConsolidating;
        bool hasPending;
        bool isChecking;
        bool hasCheck;
        std::vector<Line> expected;
    };
    const Case cases[] = {
        {"no check made yet", false, false, false, false, {dailyCheck}},
        {"the last check", false, false, false, true, {lastCheck}},
        {"a check in flight hides the last result", false, false, true, true, {checkingNow}},
        {"everything at once", true, true, true, false, {consolidating, pending, checkingNow}},
        {"notes pending before the last check", false, true, false, true, {pending, lastCheck}},
        {"a consolidation with no check yet", true, false, false, false, {consolidating, dailyCheck}},
    };
    for (const Case& c : cases) {
        Facts given = facts();
        given.isConsolidating = c.isConsolidating;
        if (c.hasPending) {
            given.pending = pending.text;
        }
        given.isChecking = c.isChecking;
        if (c.hasCheck) {
            given.check = KnowledgeCheck {statusNow.addDays(-1), 3, 4.3, 6.1, 2, 0};
        }
        EXPECT_EQ(KnowledgeLearningStatus::checking(given), c.expected) << c.what;
    }
}
