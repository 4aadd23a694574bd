#include "Constants/AppSignals.h"
#include "KnowledgeLearningFixture.h"
#include "Services/Knowledge/KnowledgeLearningPrompt.h"
#include "Services/Knowledge/KnowledgeLearningTestValues.h"
#include "Services/LLMPostProcessingError.h"
#include "Utilities/TextMetrics.h"

namespace {

using Error = LLMPostProcessingError;

class KnowledgeLearningRun : public KnowledgeLearningFixture {
protected:
    // Messages old enough to be due, in arrival order, each in a conversation of its own.
    void queueTyped(int count, qsizetype length = 20, qsizetype contextLength = 0)
    {
        for (int number = 1; number <= count; ++number) {
            const QString text = QStringLiteral("Message %1 ").arg(number, 2, 10, QLatin1Char('0'));
            WrittenMessage message = typed(text + QString(length, QLatin1Char('w')), 3000);
            message.context = QString(contextLength, QLatin1Char('c'));
            queue(message);
        }
    }

    KnowledgeEntry note(const QString& subject, bool learnedFromDictation) const
    {
        KnowledgeEntry entry =
            KnowledgeEntry::make(QUuid::createUuid(), KnowledgeKind::topic, subject,
                                 subject + QStringLiteral(" matters."), {}, start, std::nullopt, std::nullopt, 1, {});
        entry.learnedFromDictation = learnedFromDictation;
        return entry;
    }

    // Starts a run and waits until the model is asked.
    void startRun()
    {
        ASSERT_TRUE(service->runIfDue(true));
        ASSERT_TRUE(model.awaitCall());
    }

    std::vector<int> attempts() const
    {
        std::vector<int> result;
        for (const WrittenMessage& message : service->queue()) {
            result.push_back(message.attempts);
        }
        return result;
    }

    std::optional<QString> summary() const { return store->base().lastSummary; }
};

}

TEST_F(KnowledgeLearningRun, TakesTheLeadingTwelveAndLeavesWhatTheRequestDoesNotCover)
{
    state = cloudState(true);
    // About 5,000 characters each: nine fit the cloud budget of 48,000.
    queueTyped(15, 1000, 3900);
    startRun();
    EXPECT_EQ(service->waitingCount(), 6);
    EXPECT_EQ(written().front().left(10), QStringLiteral("Message 10"));
    EXPECT_TRUE(service->isLearning());
    EXPECT_EQ(completions.front().timeout, std::chrono::seconds(180));
    EXPECT_EQ(completions.front().settings, KnowledgeLearningService::learningSettings(false));
    EXPECT_EQ(completions.front().instructions, KnowledgeLearning::systemPrompt());
    model.answer(readableReply);
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(service->waitingCount(), 6);
    EXPECT_EQ(store->base().entries.size(), 1u);
}

TEST_F(KnowledgeLearningRun, MessagesOfAnotherModelWaitForTheirOwnBatch)
{
    state.learning.learningModel = QStringLiteral("qwen3");
    queue(dictation(QStringLiteral("one two three"), 3000));
    queue(typed(QStringLiteral("typed"), 3000));
    startRun();
    EXPECT_EQ(written(), std::vector<QString> {QStringLiteral("typed")});
    EXPECT_EQ(completions.front().configuration.model, QStringLiteral("qwen3"));
}

TEST_F(KnowledgeLearningRun, NotesLearnedFromDictationStayFromACloudModelWithoutPermission)
{
    state = cloudState(false);
    const KnowledgeEntry spoken = note(QStringLiteral("Quarterly planning"), true);
    const KnowledgeEntry written = note(QStringLiteral("Harbour project"), false);
    KnowledgeBase document;
    document.entries = {spoken, written};
    store->replace(document);
    WrittenMessage message = typed(QStringLiteral("Agreed"), 3000);
    message.suggestions = {
        KnowledgeLearningTestValues::outcome(QStringLiteral("Agreed, see you"), {}, {}, {spoken.id, written.id})};
    queue(message);
    startRun();
    EXPECT_FALSE(completions.front().input.contains(QStringLiteral("Quarterly planning")));
    EXPECT_TRUE(completions.front().input.contains(QStringLiteral("Harbour project")));
}

TEST_F(KnowledgeLearningRun, ALocalModelTriesShrinkingBudgetsAndDropsTheOldestWhenNothingFits)
{
    EXPECT_EQ(KnowledgeLearningService::localBudgets(TextMetrics::utf8Length(KnowledgeLearning::systemPrompt())),
              (std::vector<qsizetype> {2448, 1836, 1377, 1032}));

    queue(typed(QString(30, QLatin1Char('x')).repeated(400), 3000));
    queue(typed(QStringLiteral("short"), 3000));
    EXPECT_FALSE(service->runIfDue(true));
    EXPECT_EQ(written(), std::vector<QString> {QStringLiteral("short")});
    EXPECT_TRUE(completions.empty());
    EXPECT_EQ(summary(), std::nullopt) << "no failure is recorded";
    EXPECT_TRUE(service->hasPendingRun());
}

TEST_F(KnowledgeLearningRun, PowerSaverPutsALocalRunOffTenMinutesForcedOrNot)
{
    lowPower = true;
    queue(typed(QStringLiteral("due"), 3000));
    for (const bool force : {false, true}) {
        EXPECT_FALSE(service->runIfDue(force));
        EXPECT_EQ(scheduler.nextDelay(), 600.0);
    }
    scheduler.advance(300);
    EXPECT_FALSE(service->runIfDue(true));
    EXPECT_EQ(scheduler.nextDelay(), 600.0) << "the retry replaces the one before";
    service->dictationStarted();
    EXPECT_FALSE(service->hasPendingRun());
    service->dictationEnded();

    lowPower = false;
    scheduler.advance(1);
    ASSERT_TRUE(model.awaitCall());

    make();
    lowPower = true;
    state = cloudState(true);
    queue(typed(QStringLiteral("due"), 3000));
    EXPECT_TRUE(service->runIfDue(false)) << "a cloud model does not wait";
}

TEST_F(KnowledgeLearningRun, AnOllamaRefusalIsAskedAgainWithoutReasoning)
{
    for (const bool secondSucceeds : {true, false}) {
        make();
        queueTyped(2);
        startRun();
        model.fail(std::make_exception_ptr(Error::requestFailed(400)));
        ASSERT_TRUE(model.awaitCall());
        ASSERT_EQ(completions.size(), 2u);
        EXPECT_TRUE(completions.back().settings.disablesReasoning);
        if (secondSucceeds) {
            model.answer(readableReply);
            ASSERT_TRUE(runEnded());
            EXPECT_EQ(store->base().entries.size(), 1u);
            EXPECT_EQ(service->waitingCount(), 0);
        } else {
            model.fail(std::make_exception_ptr(Error::requestFailed(500)));
            ASSERT_TRUE(runEnded());
            EXPECT_EQ(summary(),
                      QStringLiteral("Could not reach the model. ") + Error::requestFailed(400).errorDescription());
            EXPECT_EQ(attempts(), (std::vector<int> {1, 1}));
        }
        completions.clear();
    }
}

TEST_F(KnowledgeLearningRun, AFailedBatchIsPutBackOnceThenDropped)
{
    queueTyped(2);
    queue(typed(QStringLiteral("arrived during the run"), 3000));
    startRun();
    queue(typed(QStringLiteral("later"), 3000));
    model.fail(std::make_exception_ptr(Error(Error::Case::unavailable)));
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(attempts(), (std::vector<int> {1, 1, 1, 0}));
    EXPECT_EQ(summary(),
              QStringLiteral("Could not reach the model. ") + Error(Error::Case::unavailable).errorDescription());

    startRun();
    model.fail(std::make_exception_ptr(std::runtime_error("no description")));
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(written(), std::vector<QString> {QStringLiteral("later")});
    EXPECT_EQ(attempts(), std::vector<int> {1});
    EXPECT_EQ(summary(), QStringLiteral("Could not reach the model. The request failed."));
}

TEST_F(KnowledgeLearningRun, AnUnreadableReplyIsRecordedAndUsesTheMessagesUp)
{
    queueTyped(2);
    startRun();
    model.answer(QStringLiteral("I could not find anything."));
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(summary(), QStringLiteral("The model's last reply could not be read, so nothing was noted."));
    EXPECT_TRUE(service->queue().empty());
}

TEST_F(KnowledgeLearningRun, ADictationStartCancelsTheRunAndPutsTheBatchBackUncounted)
{
    queueTyped(2);
    startRun();
    service->dictationStarted();
    ASSERT_TRUE(runEnded());
    EXPECT_TRUE(model.sawCancellation());
    EXPECT_EQ(attempts(), (std::vector<int> {0, 0}));
    EXPECT_EQ(summary(), std::nullopt);
    EXPECT_FALSE(service->hasPendingRun()) << "the dictation's end schedules";
    service->dictationEnded();
    EXPECT_TRUE(service->hasPendingRun());
}

TEST_F(KnowledgeLearningRun, ARemovedHistoryItemDiscardsTheReplyAndItsMessage)
{
    const QUuid removed = QUuid::createUuid();
    queue(dictation(QStringLiteral("one two three"), 3000, removed));
    queue(dictation(QStringLiteral("four five six"), 3000, QUuid::createUuid()));
    startRun();
    AppSignals::shared().historyItemsRemoved({removed});
    model.answer(readableReply);
    ASSERT_TRUE(runEnded());
    EXPECT_TRUE(store->base().entries.empty());
    EXPECT_EQ(written(), std::vector<QString> {QStringLiteral("four five six")});
    EXPECT_EQ(attempts(), std::vector<int> {0});
}

TEST_F(KnowledgeLearningRun, ASettingsChangeMakesTheReplyStaleAndRetestsTheBatch)
{
    queueTyped(1);
    WrittenMessage secret = typed(QStringLiteral("from a private app"), 3000);
    secret.bundleIdentifier = QStringLiteral("org.example.private");
    queue(secret);
    startRun();
    state.writingContext.excludedBundleIdentifiers = {QStringLiteral("org.example.private")};
    model.answer(readableReply);
    ASSERT_TRUE(runEnded());
    EXPECT_TRUE(store->base().entries.empty());
    ASSERT_EQ(service->waitingCount(), 1);
    EXPECT_EQ(attempts(), std::vector<int> {0});
}

TEST_F(KnowledgeLearningRun, ForgettingEverythingDuringTheRunDropsTheBatch)
{
    queueTyped(2);
    startRun();
    service->forgetEverything();
    ASSERT_TRUE(runEnded());
    EXPECT_TRUE(service->queue().empty());
}

TEST(KnowledgeLearningRefine, ScoresTheRewriteOrTheTranscript)
{
    const QString transcript = QStringLiteral("so um see you friday");
    const std::vector<QUuid> notes {QUuid::createUuid()};
    using Refined = KnowledgeLearningService::Refined;
    struct Case {
        const char* what;
        LLMPostProcessingResult result;
        Refined expected;
    };
    const std::vector<Case> cases = {
        {"a rewrite",
         {QStringLiteral("See you Friday."), true, std::nullopt, notes},
         {QStringLiteral("See you Friday."), notes}},
        {"no rewrite and no failure", {transcript, false, std::nullopt, {}}, {transcript, {}}},
        {"a refused reply",
         LLMPostProcessingResult::raw(transcript, Error(Error::Case::rejectedOutput)),
         {transcript, {}}},
        {"a cut reply",
         LLMPostProcessingResult::raw(transcript, Error(Error::Case::truncatedOutput)),
         {transcript, {}}},
        {"too long",
         LLMPostProcessingResult::raw(transcript, Error(Error::Case::inputExceedsContext)),
         {transcript, {}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KnowledgeLearningService::refined(c.result, transcript), c.expected) << c.what;
    }
    EXPECT_THROW(KnowledgeLearningService::refined(LLMPostProcessingResult::raw(transcript, Error::requestFailed(500)),
                                                   transcript),
                 LLMPostProcessingError);
}
