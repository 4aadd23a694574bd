#include "KnowledgeLearningFixture.h"
#include "Services/Knowledge/KnowledgeConsolidationPrompt.h"
#include "Services/Knowledge/KnowledgeProbationPrompts.h"
#include "Services/Knowledge/KnowledgeStoreTestValues.h"
#include "Services/LLMPostProcessingError.h"

namespace {

using Error = LLMPostProcessingError;
using namespace KnowledgeStoreTestValues;

const QString apolloMessage = QStringLiteral("The Apollo launch moves to Friday, as agreed.");
const QString noDecisions = QStringLiteral(R"({"decisions": []})");
const QString dismissFirst = QStringLiteral(R"({"decisions": [{"do": "dismiss", "id": "n1"}]})");

// A habit note with a disagreement seen twice a day ago: due at once, of an unclear pattern.
KnowledgeEntry contestedNote(int number)
{
    KnowledgeEntry result = note(number, KnowledgeKind::habit, QStringLiteral("Habit%1").arg(number), "Drinks tea.");
    result.tensions = {tension(100 + number, place("Mail"), 1, 2)};
    return result;
}

// A note whose one disagreement is old and was never repeated.
KnowledgeEntry noisy(int number)
{
    KnowledgeEntry result = note(number, KnowledgeKind::habit, QStringLiteral("Habit%1").arg(number), "Walks.");
    KnowledgeTension quiet = tension(100 + number, place("Mail"), 40);
    quiet.lastSeen = daysBefore(31);
    result.tensions = {quiet};
    return result;
}

// A project note named by "Apollo", changed a day ago and on trial since.
KnowledgeEntry onTrialNote(int number)
{
    KnowledgeEntry project = note(number, KnowledgeKind::project, QStringLiteral("Apollo %1").arg(number),
                                  QStringLiteral("Launches on Fridays."));
    project.aliases = {"Apollo"};
    KnowledgeProbation trial;
    trial.text = QStringLiteral("Launches on Mondays.");
    trial.since = daysBefore(1);
    project.probation = trial;
    return project;
}

// Two look-alike notes that only the near-duplicate sweep brings up.
std::vector<KnowledgeEntry> lookAlikes()
{
    return {note(11, KnowledgeKind::project, "Atlas", "Billing.", 5),
            note(12, KnowledgeKind::project, "Atlas billing", "Billing.", 2)};
}

class KnowledgeReviewRun : public KnowledgeLearningFixture {
protected:
    void keep(std::vector<KnowledgeEntry> notes, std::optional<QDateTime> lastMergeSweep = std::nullopt,
              std::vector<QDateTime> probationChecks = {})
    {
        KnowledgeBase document;
        document.entries = std::move(notes);
        document.lastMergeSweep = lastMergeSweep;
        document.probationChecks = std::move(probationChecks);
        store->replace(std::move(document));
    }

    const KnowledgeEntry& stored(int number) const { return *find(*store, uuid(number)); }

    // Ends a started review without a result: dictation stops it, then ends.
    void stopReview()
    {
        service->dictationStarted();
        ASSERT_TRUE(tasksEnded());
        service->dictationEnded();
    }

    // Answers the model's next call once it is asked.
    void answer(const QString& reply)
    {
        ASSERT_TRUE(model.awaitCall());
        model.answer(reply);
    }

    void fail()
    {
        ASSERT_TRUE(model.awaitCall());
        model.fail(std::make_exception_ptr(Error(Error::Case::unavailable)));
    }
};

}

TEST_F(KnowledgeReviewRun, ALearningRunIsFollowedByConsolidationThenProbationThenTheSchedule)
{
    keep({contestedNote(1), onTrialNote(2)});
    queue(typed(apolloMessage, 3000));
    ASSERT_TRUE(service->runIfDue(true));
    answer(readableReply);
    ASSERT_TRUE(model.awaitCall());
    EXPECT_FALSE(service->isLearning());
    EXPECT_TRUE(service->isConsolidating());
    EXPECT_EQ(completions.back().instructions, KnowledgeConsolidation::systemPrompt());
    EXPECT_EQ(completions.back().timeout, std::chrono::seconds(180));
    EXPECT_EQ(completions.back().settings, KnowledgeLearningService::learningSettings(false));
    EXPECT_FALSE(service->hasPendingCheck());

    model.answer(dismissFirst);
    ASSERT_TRUE(model.awaitCall());
    EXPECT_FALSE(service->isConsolidating());
    EXPECT_TRUE(stored(1).tensions.empty());
    EXPECT_EQ(completions.back().instructions, KnowledgeProbationCheck::draftPrompt());
    EXPECT_EQ(completions.back().timeout, std::chrono::seconds(120));
    EXPECT_EQ(service->learningPause(), QStringLiteral("Learning waits for the current note check to finish."));

    model.answer(QStringLiteral("Earlier draft"));
    answer(QStringLiteral("Newer draft"));
    answer(QStringLiteral(R"({"closer": "b"})"));
    answer(QStringLiteral(R"({"closer": "a"})"));
    ASSERT_TRUE(tasksEnded());
    EXPECT_EQ(completions.size(), 6u);
    EXPECT_EQ(completions[4].instructions, KnowledgeProbationCheck::judgePrompt());
    EXPECT_EQ(stored(2).probation->wins, 1);
    EXPECT_EQ(store->probationChecksToday(scheduler.now()), 1);
    EXPECT_TRUE(service->hasPendingCheck()) << "the chain ends by scheduling the check";
}

TEST_F(KnowledgeReviewRun, NoStarterStartsWhileATaskRunsOrTheUserDictates)
{
    keep({contestedNote(1), onTrialNote(2), noisy(3)});
    queue(typed(apolloMessage, 3000));
    const auto refusesAll = [this](const char* what) {
        EXPECT_FALSE(service->consolidateIfDue(true)) << what;
        EXPECT_FALSE(service->checkChangesIfDue(true)) << what;
        EXPECT_FALSE(service->checkIfDue(true)) << what;
        EXPECT_FALSE(service->runIfDue(true)) << what;
        EXPECT_EQ(stored(3).tensions.size(), 1u) << what << ": no noise is dismissed";
    };

    ASSERT_TRUE(service->runIfDue(true));
    refusesAll("learning");
    stopReview();
    service->dictationStarted();
    refusesAll("dictating");
    service->dictationEnded();

    ASSERT_TRUE(service->checkChangesIfDue(true));
    refusesAll("probation");
    stopReview();
    ASSERT_TRUE(service->consolidateIfDue(true));
    EXPECT_TRUE(stored(3).tensions.empty());
    keep({contestedNote(1), onTrialNote(2), noisy(3)});
    refusesAll("consolidation");
}

TEST_F(KnowledgeReviewRun, AFailedPassHoldsTheNextBackThreeHours)
{
    keep({contestedNote(1)});
    ASSERT_TRUE(service->consolidateIfDue(false));
    fail();
    ASSERT_TRUE(tasksEnded());
    keep({contestedNote(1), noisy(3)});
    scheduler.advance(10799);
    EXPECT_FALSE(service->consolidateIfDue(false));
    EXPECT_EQ(stored(3).tensions.size(), 1u);
    scheduler.advance(1);
    EXPECT_TRUE(service->consolidateIfDue(false));
    EXPECT_TRUE(stored(3).tensions.empty());
}

TEST_F(KnowledgeReviewRun, PowerSavingStopsOnlyLocalPassesAndNoiseIsDismissedAnyway)
{
    State withoutModel = cloudState(true);
    withoutModel.companion.learnsFromWriting = false;
    withoutModel.rewriting.isCloudConnectionVerified = false;
    struct Case {
        const char* what;
        State state;
        bool force;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"local", localState(), false, false},
        {"local, forced", localState(), true, true},
        {"cloud", cloudState(true), false, true},
        {"no model", withoutModel, true, false},
    };
    lowPower = true;
    for (const Case& test : cases) {
        state = test.state;
        keep({contestedNote(1), noisy(3)});
        EXPECT_EQ(service->consolidateIfDue(test.force), test.starts) << test.what;
        EXPECT_TRUE(stored(3).tensions.empty()) << test.what;
        if (test.starts) {
            stopReview();
        }
    }
}

TEST_F(KnowledgeReviewRun, TheSweepComesWeeklyAndAnEmptyPlanMovesItsDateOnlyWhenDue)
{
    struct Case {
        const char* what;
        std::vector<KnowledgeEntry> notes;
        std::optional<double> sweptAgo;
        bool starts;
        bool swept;
    };
    const std::vector<Case> cases = {
        {"never swept", lookAlikes(), std::nullopt, true, false},
        {"a week ago", lookAlikes(), 604800, true, false},
        {"a second short of a week", lookAlikes(), 604799, false, false},
        {"nothing to send, sweep due", {}, std::nullopt, false, true},
        {"nothing to send, sweep not due", {}, 604799, false, false},
    };
    for (const Case& test : cases) {
        const std::optional<QDateTime> last = test.sweptAgo ? std::optional(secondsAgo(*test.sweptAgo)) : std::nullopt;
        keep(test.notes, last);
        EXPECT_EQ(service->consolidateIfDue(false), test.starts) << test.what;
        EXPECT_EQ(store->base().lastMergeSweep, test.swept ? std::optional(scheduler.now()) : last) << test.what;
        if (test.starts) {
            stopReview();
        }
    }
}

TEST_F(KnowledgeReviewRun, OnlyAnUndecidedDisagreementHoldsTheNextPassBack)
{
    // A sweep with nothing decided: applied, swept, nothing held back.
    keep(lookAlikes());
    ASSERT_TRUE(service->consolidateIfDue(false));
    answer(noDecisions);
    ASSERT_TRUE(tasksEnded());
    EXPECT_EQ(store->base().lastMergeSweep, scheduler.now());
    keep({contestedNote(1)}, scheduler.now());
    ASSERT_TRUE(service->consolidateIfDue(false));

    // The disagreement left undecided.
    answer(noDecisions);
    ASSERT_TRUE(tasksEnded());
    EXPECT_FALSE(service->consolidateIfDue(false));
    scheduler.advance(10800);

    // Decided: nothing held back.
    ASSERT_TRUE(service->consolidateIfDue(false));
    answer(dismissFirst);
    ASSERT_TRUE(tasksEnded());
    EXPECT_TRUE(stored(1).tensions.empty());
    keep({contestedNote(1)}, scheduler.now());
    EXPECT_TRUE(service->consolidateIfDue(false));
}

TEST_F(KnowledgeReviewRun, AnUnreadableReplyIsAFailure)
{
    keep({contestedNote(1)});
    ASSERT_TRUE(service->consolidateIfDue(false));
    answer(QStringLiteral("I cannot help with that."));
    ASSERT_TRUE(tasksEnded());
    EXPECT_EQ(stored(1).tensions.size(), 1u);
    EXPECT_FALSE(service->consolidateIfDue(false));
}

TEST_F(KnowledgeReviewRun, AStaleAnswerIsDroppedWithoutARetryTime)
{
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a setting", [this] { state.writingContext.isEnabled = !state.writingContext.isEnabled; }},
        {"the notes", [this] { store->remove(uuid(11)); }},
    };
    for (const auto& [what, change] : changes) {
        keep({contestedNote(1), note(11, KnowledgeKind::topic, "Kites", "Flies kites.")});
        ASSERT_TRUE(service->consolidateIfDue(false)) << what;
        ASSERT_TRUE(model.awaitCall());
        change();
        model.answer(dismissFirst);
        ASSERT_TRUE(tasksEnded());
        EXPECT_EQ(stored(1).tensions.size(), 1u) << what;
        EXPECT_EQ(store->base().lastMergeSweep, std::nullopt) << what;
        EXPECT_TRUE(service->consolidateIfDue(false)) << what << ": no retry time";
        stopReview();
    }
}

TEST_F(KnowledgeReviewRun, TheProbationCheckNeedsTheCompanionLearningAndFourChecksADay)
{
    state.companion.learnsFromWriting = false;
    keep({onTrialNote(2)});
    queue(typed(apolloMessage, 60));
    EXPECT_FALSE(service->checkChangesIfDue(true));

    state = localState();
    const QDateTime earlier = secondsAgo(3600);
    keep({onTrialNote(2)}, std::nullopt, {earlier, earlier, earlier, earlier});
    queue(typed(apolloMessage, 60));
    EXPECT_FALSE(service->checkChangesIfDue(false));
    // Dictating keeps the waiting message from being learned meanwhile; by the next day, at
    // 00:30, it is gone and a fresh one is written.
    service->dictationStarted();
    scheduler.advance(15.5 * 3600);
    service->dictationEnded();
    queue(typed(apolloMessage, 60));
    EXPECT_TRUE(service->checkChangesIfDue(false));
}

TEST_F(KnowledgeReviewRun, AnUnreadableFirstJudgmentEndsTheCheckAndHoldsTheNextBack)
{
    keep({onTrialNote(2)});
    queue(typed(apolloMessage, 60));
    ASSERT_TRUE(service->checkChangesIfDue(false));
    answer(QStringLiteral("Earlier draft"));
    answer(QStringLiteral("Newer draft"));
    answer(QStringLiteral("Both are fine."));
    ASSERT_TRUE(tasksEnded());
    EXPECT_EQ(completions.size(), 3u);
    EXPECT_EQ(store->probationChecksToday(scheduler.now()), 0);
    EXPECT_FALSE(service->checkChangesIfDue(false));
    EXPECT_TRUE(service->checkChangesIfDue(true)) << "only the retry time holds it back";
}

TEST_F(KnowledgeReviewRun, DraftsThatComeBackAfterASettingChangedGiveNoVerdict)
{
    keep({onTrialNote(2)});
    queue(typed(apolloMessage, 60));
    ASSERT_TRUE(service->checkChangesIfDue(false));
    answer(QStringLiteral("Earlier draft"));
    ASSERT_TRUE(model.awaitCall());
    state.writingContext.isEnabled = !state.writingContext.isEnabled;
    model.answer(QStringLiteral("Newer draft"));
    ASSERT_TRUE(tasksEnded());
    EXPECT_EQ(completions.size(), 2u);
    EXPECT_EQ(store->probationChecksToday(scheduler.now()), 0);
    EXPECT_TRUE(service->hasPendingCheck());
    EXPECT_TRUE(service->checkChangesIfDue(false)) << "no retry time";
}
