#include "Constants/AppSignals.h"
#include "KnowledgeLearningFixture.h"
#include "Services/Knowledge/KnowledgeLearningTestValues.h"

namespace {

class KnowledgeLearningSchedule : public KnowledgeLearningFixture { };

}

TEST_F(KnowledgeLearningSchedule, DelaysUntilDue)
{
    WrittenMessage turnedDown = typed(QStringLiteral("No thanks"), 100);
    turnedDown.suggestions = {KnowledgeLearningTestValues::outcome(QStringLiteral("Sure, see you then"))};
    struct Case {
        const char* what;
        std::vector<WrittenMessage> messages;
        std::optional<double> delay;
    };
    const std::vector<Case> cases = {
        {"one message 600 s old", {typed("a", 600)}, 2100},
        {"two messages", {typed("a", 2000), typed("b", 100)}, 700},
        {"three messages", {typed("a", 2000), typed("b", 1000), typed("c", 100)}, 200},
        {"a turned-down suggestion", {turnedDown}, 200},
        {"a dictation never brings it forward", {dictation("a", 100)}, 2600},
        {"overdue", {typed("a", 3000)}, 0},
        {"only stale messages", {typed("a", 7201), typed("b", 8000)}, std::nullopt},
        {"stale messages do not count", {typed("a", 7300), typed("b", 100)}, 2600},
        {"none", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeLearningService::delayUntilDue(c.messages, scheduler.now()), c.delay) << c.what;
    }
}

TEST_F(KnowledgeLearningSchedule, TheRunTimerFiresASecondAfterTheQueueIsDue)
{
    queue(typed(QStringLiteral("Fine by me"), 600));
    EXPECT_EQ(scheduler.nextDelay(), 2101.0);

    make();
    queue(typed(QStringLiteral("Fine by me"), 3000));
    EXPECT_EQ(scheduler.nextDelay(), 1.0);
    scheduler.advance(0.999);
    EXPECT_TRUE(completions.empty());
    scheduler.advance(0.001);
    EXPECT_TRUE(service->isLearning());
    EXPECT_FALSE(service->hasPendingRun());
}

TEST_F(KnowledgeLearningSchedule, NothingIsArmedWhileDictatingOrForStaleMessages)
{
    service->dictationStarted();
    queue(typed(QStringLiteral("held"), 3000));
    EXPECT_FALSE(service->hasPendingRun());
    service->dictationEnded();
    EXPECT_TRUE(service->hasPendingRun());
    service->dictationStarted();
    EXPECT_FALSE(service->hasPendingRun()) << "a dictation cancels the timer";
    service->dictationEnded();
    service->dictationEnded();
    EXPECT_TRUE(service->hasPendingRun());

    make();
    queue(typed(QStringLiteral("old"), 7300));
    EXPECT_EQ(service->waitingCount(), 0);
    EXPECT_FALSE(service->hasPendingRun());
}

TEST_F(KnowledgeLearningSchedule, RecentMessagesExpireTwoHoursAfterTheirDate)
{
    // Dictating holds the run back, so only the recent timer is armed.
    service->dictationStarted();
    queue(typed(QStringLiteral("first")));
    scheduler.advance(7000);
    queue(typed(QStringLiteral("second")));
    EXPECT_EQ(scheduler.nextDelay(), 201.0);
    scheduler.advance(200.9);
    EXPECT_EQ(service->recent().size(), 2u);
    scheduler.advance(0.1);
    ASSERT_EQ(service->recent().size(), 1u);
    EXPECT_EQ(service->recent().front().written, QStringLiteral("second"));
    EXPECT_EQ(service->waitingCount(), 2) << "the recent timer leaves the queue alone";
    EXPECT_EQ(scheduler.nextDelay(), 7000.0) << "armed again for the next oldest";
}

TEST_F(KnowledgeLearningSchedule, SaysWhyLearningWaits)
{
    EXPECT_EQ(service->learningPause(), std::nullopt);
    lowPower = true;
    EXPECT_EQ(service->learningPause(), std::nullopt) << "nothing waits";
    queue(dictation(QStringLiteral("one two three")));
    EXPECT_EQ(service->learningPause(), QStringLiteral("Learning waits while power saver mode is on."));
    service->dictationStarted();
    EXPECT_EQ(service->learningPause(), QStringLiteral("Learning waits until you finish dictating."));
    service->dictationEnded();
    state = cloudState(true);
    EXPECT_EQ(service->learningPause(), std::nullopt) << "a cloud model learns on battery too";
}

TEST_F(KnowledgeLearningSchedule, RemovedHistoryItemsLeaveTheQueue)
{
    const QUuid removed = QUuid::createUuid();
    queue(dictation(QStringLiteral("one two three"), 0, removed));
    queue(typed(QStringLiteral("typed")));
    AppSignals::shared().historyItemsRemoved({removed});
    EXPECT_EQ(written(), std::vector<QString> {QStringLiteral("typed")});
    EXPECT_TRUE(service->hasPendingRun());

    make();
    queue(dictation(QStringLiteral("one two three"), 0, removed));
    EXPECT_TRUE(service->hasPendingRun());
    AppSignals::shared().historyItemsRemoved({removed});
    EXPECT_EQ(service->waitingCount(), 0);
    EXPECT_FALSE(service->hasPendingRun());
}

TEST_F(KnowledgeLearningSchedule, ForgettingEverythingEmptiesTheListsTheStoreAndMeasuredStyle)
{
    KnowledgeBase document;
    document.entries = {KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::topic, QStringLiteral("Rollouts"),
                                             QStringLiteral("Prefers phased rollouts."), {}, start, std::nullopt,
                                             std::nullopt, 1, {})};
    store->replace(document);
    queue(typed(QStringLiteral("typed")));
    const qint64 generation = service->queueGeneration();
    service->forgetEverything();
    EXPECT_TRUE(service->queue().empty());
    EXPECT_TRUE(service->recent().empty());
    EXPECT_EQ(service->waitingCount(), 0);
    EXPECT_FALSE(service->hasPendingRun());
    EXPECT_EQ(service->queueGeneration(), generation + 1);
    EXPECT_TRUE(store->base().entries.empty());
    EXPECT_EQ(forgotten, 1);
}
