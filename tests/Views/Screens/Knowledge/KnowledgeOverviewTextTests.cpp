#include "EnglishInUtc.h"
#include "Views/Screens/Knowledge/KnowledgeOverviewText.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QDateTime overviewNow(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());

WrittenMessage waitingMessage(double secondsAgo, bool turnedDown = false)
{
    WrittenMessage message;
    message.date = overviewNow.addMSecs(qint64(-secondsAgo * 1000));
    message.written = QStringLiteral("See you at ten.");
    if (turnedDown) {
        SuggestionOutcome outcome;
        outcome.suggested = QStringLiteral("See you tomorrow.");
        message.suggestions.push_back(outcome);
    }
    return message;
}

KnowledgeEntry noteWith(bool onTrial, bool disputed)
{
    KnowledgeEntry entry;
    if (onTrial) {
        entry.probation = KnowledgeProbation {};
    }
    if (disputed) {
        entry.tensions.push_back(KnowledgeTension {});
    }
    return entry;
}

class KnowledgeOverviewTextTest : public testing::Test {
protected:
    EnglishInUtc english;
};

const QString nothingWaiting =
    QStringLiteral("Nothing is waiting. Tarvik learns from messages and dictations after you finish them.");
const QString forwardNote =
    QStringLiteral(" A suggestion you changed, turned down, or wrote over brings learning forward.");

}

TEST_F(KnowledgeOverviewTextTest, NextRunTellsWhatWaitsAndWhenLearningIsDue)
{
    struct Case {
        const char* what;
        std::vector<WrittenMessage> queue;
        std::optional<QString> pause;
        QString expected;
    };
    const QString pause = QStringLiteral("Learning waits until you finish dictating.");
    const Case cases[] = {
        {"three recent ones are due five minutes after the newest",
         {waitingMessage(600), waitingMessage(240), waitingMessage(60)},
         std::nullopt,
         QStringLiteral("3 finished messages and dictations are waiting. Learning is due in about 4 minutes if no "
                        "more messages arrive.")},
        {"30 s left rounds up to a minute",
         {waitingMessage(2670)},
         std::nullopt,
         QStringLiteral("1 finished message or dictation is waiting. Learning is due in about 1 minute if no more "
                        "messages arrive.")},
        {"exactly 60 s",
         {waitingMessage(2640)},
         std::nullopt,
         QStringLiteral("1 finished message or dictation is waiting. Learning is due in about 1 minute if no more "
                        "messages arrive.")},
        {"61 s counts a second minute",
         {waitingMessage(2639)},
         std::nullopt,
         QStringLiteral("1 finished message or dictation is waiting. Learning is due in about 2 minutes if no more "
                        "messages arrive.")},
        {"overdue",
         {waitingMessage(3000)},
         std::nullopt,
         QStringLiteral("1 finished message or dictation is waiting. Learning is due and will start when the model is "
                        "available.")},
        {"only a message older than two hours", {waitingMessage(3 * 3600)}, std::nullopt, nothingWaiting},
        {"nothing at all, with a pause", {}, pause, nothingWaiting},
        {"a pause replaces the due time",
         {waitingMessage(60)},
         pause,
         QStringLiteral("1 finished message or dictation is waiting. ") + pause},
        {"an old message is neither counted nor timed",
         {waitingMessage(3 * 3600), waitingMessage(2670)},
         std::nullopt,
         QStringLiteral("1 finished message or dictation is waiting. Learning is due in about 1 minute if no more "
                        "messages arrive.")},
        {"a message dated ahead of overviewNow still waits",
         {waitingMessage(-120)},
         std::nullopt,
         QStringLiteral("1 finished message or dictation is waiting. Learning is due in about 47 minutes if no more "
                        "messages arrive.")},
        {"a turned-down suggestion brings learning forward",
         {waitingMessage(1200), waitingMessage(120, true)},
         std::nullopt,
         QStringLiteral("2 finished messages and dictations are waiting. Learning is due in about 3 minutes if no "
                        "more messages arrive.")
             + forwardNote},
        {"the same two without a suggestion outcome",
         {waitingMessage(1200), waitingMessage(120)},
         std::nullopt,
         QStringLiteral("2 finished messages and dictations are waiting. Learning is due in about 25 minutes if no "
                        "more messages arrive.")},
    };
    for (const Case& given : cases) {
        EXPECT_EQ(KnowledgeOverviewText::nextRun(given.queue, overviewNow, given.pause), given.expected) << given.what;
    }
}

TEST_F(KnowledgeOverviewTextTest, LastLearningTellsWhenTheRunEndedAndKeepsItsSummary)
{
    EXPECT_EQ(KnowledgeOverviewText::lastLearning(overviewNow.addSecs(-2 * 3600), QStringLiteral("2 new notes."),
                                                  overviewNow),
              "Last learning run 2 hours ago: 2 new notes.");
    EXPECT_EQ(KnowledgeOverviewText::lastLearning(overviewNow.addDays(-1), QStringLiteral("The model did not answer"),
                                                  overviewNow),
              "Last learning run yesterday: The model did not answer");
}

TEST_F(KnowledgeOverviewTextTest, PendingCountsNotesOnTrialAndDisputedOnesEachInTheirOwnSentence)
{
    EXPECT_EQ(KnowledgeOverviewText::pending({}), std::nullopt);
    EXPECT_EQ(KnowledgeOverviewText::pending({noteWith(false, false), noteWith(false, false)}), std::nullopt);
    EXPECT_EQ(KnowledgeOverviewText::pending({noteWith(true, false), noteWith(true, false), noteWith(false, true)}),
              "2 changed notes are being checked against what you send next. 1 note has disagreements waiting beside "
              "it. Tarvik is waiting to see whether they hold.");
    EXPECT_EQ(KnowledgeOverviewText::pending({noteWith(true, true)}),
              "1 changed note is being checked against what you send next. 1 note has disagreements waiting beside "
              "it. Tarvik is waiting to see whether they hold.")
        << "a note both on trial and disputed counts in both";
    EXPECT_EQ(KnowledgeOverviewText::pending({noteWith(false, true), noteWith(false, true), noteWith(false, false)}),
              "2 notes have disagreements waiting beside them. Tarvik is waiting to see whether they hold.");
}

TEST_F(KnowledgeOverviewTextTest, CheckComparesWithAndWithoutNotesOrSaysThereWasNothingToCompare)
{
    EXPECT_EQ(KnowledgeOverviewText::check({overviewNow.addDays(-1), 3, 4.3, 6.1, 2, 0}, overviewNow),
              "Checked yesterday on 3 recent dictations: with notes, rewriting needed 4.3 words changed per 100 to "
              "match what you kept, against 6.1 without. 2 came out closer with notes and 0 further.");
    EXPECT_EQ(KnowledgeOverviewText::check({overviewNow.addSecs(-3 * 3600), 1, 12.26, 1234.0, 1, 1}, overviewNow),
              "Checked 3 hours ago on 1 recent dictation: with notes, rewriting needed 12.3 words changed per 100 to "
              "match what you kept, against 1234.0 without. 1 came out closer with notes and 1 further.");
    EXPECT_EQ(KnowledgeOverviewText::check({overviewNow.addDays(-1), 0, 4.3, 6.1, 2, 1}, overviewNow),
              "Checked yesterday, but the notes did not fit the model alongside recent dictations, so there was "
              "nothing to compare.");
}

TEST_F(KnowledgeOverviewTextTest, MeasuresKeepAFullStopInALocaleWithADecimalComma)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = KnowledgeOverviewText::check({overviewNow.addDays(-1), 2, 4.3, 6.1, 1, 0}, overviewNow);
    EXPECT_TRUE(text.contains(QStringLiteral("needed 4.3 words"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("against 6.1 without"))) << text.toStdString();
}
