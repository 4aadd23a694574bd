#include "WritingPageFixture.h"

#include "Services/Learning/ReleasedAnswers.h"

#include <QSignalSpy>

namespace {

// The learning card of a page whose companion learns over a local model, with Accessibility on.
class WritingLearningStatusTest : public WritingPageFixture {
protected:
    void SetUp() override
    {
        WritingPageFixture::SetUp();
        storeConfiguration(localServer());
        WritingCompanionSettings companion;
        companion.learnsFromWriting = true;
        storeCompanion(companion);
        writing.answer = [this](QString, QString, LLMPostProcessingConfiguration, LocalLLMGenerationSettings,
                                 std::chrono::milliseconds, std::stop_token token) {
            return answers.next(std::move(token));
        };
    }

    // A run still waiting for its model ends before the services go.
    void TearDown() override
    {
        if (writing.learner.hasTask()) {
            writing.learner.dictationStarted();
            EXPECT_TRUE(QTest::qWaitFor([this] { return !writing.learner.hasTask(); }, 10000));
        }
    }

    WritingLearningStatus& learning() { return *page->learning(); }

    ReleasedAnswers answers;
};

const QString nothingWaiting = "Nothing is waiting. Messages appear here when you finish them.";

}

TEST_F(WritingLearningStatusTest, TheStatusLineTellsTheRunTheEmptyQueueOrWhatWaits)
{
    open();
    EXPECT_EQ(learning().statusText(), nothingWaiting);
    EXPECT_FALSE(learning().showsWaiting());
    EXPECT_FALSE(learning().isLearning());

    writing.finish(QStringLiteral("See you at nine."), 30);
    EXPECT_TRUE(learning().showsWaiting());
    EXPECT_EQ(learning().statusText(), "1 finished message or dictation is waiting. Learning is due in about 45 "
                                       "minutes if no more messages arrive.");
    EXPECT_TRUE(learning().canReadNow());

    // A run in flight wins over the messages still waiting.
    writing.finish(QStringLiteral("And bring the slides."));
    QSignalSpy changed(&learning(), &WritingLearningStatus::changed);
    learning().readNow();
    ASSERT_TRUE(writing.learner.isLearning());
    EXPECT_GE(changed.count(), 1);
    writing.finish(QStringLiteral("One more thing."));
    EXPECT_GE(writing.learner.waitingCount(), 1);
    EXPECT_TRUE(learning().isLearning());
    EXPECT_FALSE(learning().showsWaiting());
    EXPECT_EQ(learning().statusText(), "Writing notes from what you finished…");
}

TEST_F(WritingLearningStatusTest, ReadThemNowWorksOnlyWhileTheCompanionWorks)
{
    trusted = false;
    open();
    writing.finish(QStringLiteral("See you at nine."));
    ASSERT_TRUE(learning().showsWaiting());
    EXPECT_FALSE(learning().canReadNow()) << "Accessibility is off";
    learning().readNow();
    EXPECT_FALSE(writing.learner.isLearning());

    QSignalSpy changed(&learning(), &WritingLearningStatus::changed);
    model->setAccessibilityGranted(true);
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(learning().canReadNow());
    learning().readNow();
    EXPECT_TRUE(writing.learner.isLearning());
}

// The minutes are told for the last 60-second step since messages began to wait: a redraw between
// steps shows the same sentence, and a change of the queue or of the pause shows at once, still
// for the step's time.
TEST_F(WritingLearningStatusTest, TheNextRunCountsDownInMinuteStepsAndFollowsTheQueueAtOnce)
{
    open();
    writing.finish(QStringLiteral("See you at nine."), 30);
    const auto due = [](int count, int minutes) {
        const QString waiting = count == 1 ? QStringLiteral("1 finished message or dictation is waiting.")
                                           : QStringLiteral("%1 finished messages and dictations are waiting.").arg(count);
        return waiting + QStringLiteral(" Learning is due in about %1 minutes if no more messages arrive.").arg(minutes);
    };
    EXPECT_EQ(learning().statusText(), due(1, 45));

    QSignalSpy changed(&learning(), &WritingLearningStatus::changed);
    writing.scheduler.advance(40);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(learning().statusText(), due(1, 45)) << "read again before the step: the step's time";
    writing.scheduler.advance(20);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(learning().statusText(), due(1, 44));
    writing.scheduler.advance(50);
    writing.finish(QStringLiteral("And bring the slides."));
    EXPECT_EQ(learning().statusText(), due(2, 44));
    writing.scheduler.advance(10);
    EXPECT_EQ(learning().statusText(), due(2, 43));

    writing.learner.dictationStarted();
    EXPECT_EQ(learning().statusText(),
              "2 finished messages and dictations are waiting. Learning waits until you finish dictating.");
    writing.learner.dictationEnded();
    EXPECT_EQ(learning().statusText(), due(2, 43));
}

TEST_F(WritingLearningStatusTest, TheLastRunLineNeedsBothItsDateAndItsSummary)
{
    open();
    const QDateTime twoHoursAgo = writing.scheduler.now().addSecs(-2 * 3600);
    struct Case {
        const char* name;
        std::optional<QDateTime> lastRun;
        std::optional<QString> lastSummary;
        QString expected;
    };
    const Case cases[] = {
        {"no run yet", std::nullopt, std::nullopt, ""},
        {"a date without a summary", twoHoursAgo, std::nullopt, ""},
        {"a summary without a date", std::nullopt, QStringLiteral("2 new notes."), ""},
        {"both", twoHoursAgo, QStringLiteral("2 new notes."), "Last learning run 2 hours ago: 2 new notes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnowledgeBase base;
        base.lastRun = c.lastRun;
        base.lastSummary = c.lastSummary;
        QSignalSpy changed(&learning(), &WritingLearningStatus::changed);
        writing.knowledge.replace(base);
        EXPECT_GE(changed.count(), 1);
        EXPECT_EQ(learning().lastRunText(), c.expected);
    }
}

TEST_F(WritingLearningStatusTest, TheNotesSentenceAndTheWayToTheNotes)
{
    open();
    for (const auto& [count, expected] : std::vector<std::pair<int, QString>> {
             {0, "Notes appear under Knowledge."}, {1, "1 note so far."}, {12, "12 notes so far."}}) {
        KnowledgeBase base;
        for (int index = 0; index < count; ++index) {
            base.entries.push_back(KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::topic,
                                                        QStringLiteral("Rollouts"), QStringLiteral("Phased."), {},
                                                        writing.scheduler.now(), std::nullopt, std::nullopt, 1, {}));
        }
        writing.knowledge.replace(base);
        EXPECT_EQ(learning().notesSummary(), expected);
    }

    navigator.show(SidebarItem::writing);
    learning().openNotes();
    EXPECT_EQ(navigator.selection(), SidebarItem::knowledge);
    EXPECT_EQ(navigator.knowledgeTab(), KnowledgeTab::notes);
}
