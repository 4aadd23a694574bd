#include "Constants/AppSignals.h"
#include "KnowledgeLearningFixture.h"
#include "Services/Knowledge/KnowledgeStoreTestValues.h"
#include "Services/LLMPostProcessingError.h"

#include <algorithm>

namespace {

using Error = LLMPostProcessingError;
using Refined = KnowledgeLearningService::Refined;
using namespace KnowledgeStoreTestValues;

const QString kept = QStringLiteral("Apollo launches on Friday.");
// Scores against `kept`: 0 for the same words, 50 for two of four words changed.
const QString nearText = kept;
const QString farText = QStringLiteral("Apollo leaves next Monday.");
// More words than a score aligns.
const QString tooLong = QStringLiteral("word ").repeated(700);

// A project note named by "Apollo"; on trial with an earlier wording when `trial`.
KnowledgeEntry apollo(int number, bool trial = false)
{
    KnowledgeEntry project = note(number, KnowledgeKind::project, QStringLiteral("Apollo %1").arg(number),
                                  QStringLiteral("Launches on Fridays."));
    project.aliases = {"Apollo"};
    if (trial) {
        KnowledgeProbation probation;
        probation.text = QStringLiteral("Launches on Mondays.");
        probation.since = daysBefore(1);
        project.probation = probation;
    }
    return project;
}

LearningSample keptSample(int number, const QString& finished = kept)
{
    LearningSample result;
    result.id = uuid(200 + number);
    result.historyID = uuid(300 + number);
    result.date = daysBefore(number);
    result.scope = LearningScope(InterfaceSurface::chat, QStringLiteral("en"));
    result.bundleIdentifier = QStringLiteral("org.example.chat");
    result.transcript = QStringLiteral("apollo launches friday");
    result.finished = finished;
    return result;
}

bool mentions(const RefinementGuidance& guidance, const QString& text)
{
    return guidance.knowledge.join(QLatin1Char('\n')).contains(text);
}

class KnowledgeCheckRun : public KnowledgeLearningFixture {
protected:
    void keep(std::vector<KnowledgeEntry> notes, std::optional<KnowledgeCheck> lastCheck = std::nullopt)
    {
        KnowledgeBase document;
        document.entries = std::move(notes);
        document.lastCheck = lastCheck;
        store->replace(std::move(document));
    }

    static KnowledgeCheck checkedAt(const QDateTime& date)
    {
        KnowledgeCheck check;
        check.date = date;
        return check;
    }

    const KnowledgeEntry& stored(int number) const { return *find(*store, uuid(number)); }

    // Starts a check and lets every rewrite answer at once; true when it ran to its end.
    bool checked() { return service->checkIfDue(true) && tasksEnded(); }
};

}

TEST_F(KnowledgeCheckRun, ACheckIsDueTwentyHoursAfterTheLastAndStartsFiveMinutesAfterTheLatestCall)
{
    struct Case {
        const char* what;
        std::optional<double> checkedAgo;
        bool due;
    };
    const std::vector<Case> cases = {
        {"never checked", std::nullopt, true},
        {"exactly 20 hours ago", 72000, true},
        {"a second less", 71999, false},
    };
    for (const Case& test : cases) {
        keep({apollo(1)}, test.checkedAgo ? std::optional(checkedAt(secondsAgo(*test.checkedAgo))) : std::nullopt);
        service->dictationStarted();
        service->scheduleCheck();
        EXPECT_FALSE(service->hasPendingCheck()) << test.what << ": not while dictating";
        service->dictationEnded();
        EXPECT_EQ(service->hasPendingCheck(), test.due) << test.what;
    }

    keep({apollo(1)});
    samples = {keptSample(1), keptSample(2)};
    service->scheduleCheck();
    scheduler.advance(200);
    service->scheduleCheck();
    scheduler.advance(299);
    EXPECT_FALSE(service->isChecking());
    scheduler.advance(1);
    EXPECT_TRUE(service->isChecking());
    EXPECT_EQ(rewritten.size(), 1u);
    EXPECT_EQ(scheduler.nextDelay(), std::nullopt) << "started once";
}

TEST_F(KnowledgeCheckRun, TheSettingsThatAllowACheck)
{
    State learningOff = localState();
    learningOff.learning.choice = false;
    State noModel = localState();
    noModel.rewriting.model = QStringLiteral(" \n");
    State rewritingOff = localState();
    rewritingOff.rewriting.isEnabled = false;
    State unverified = cloudState(true);
    unverified.rewriting.isCloudConnectionVerified = false;
    const std::vector<std::tuple<const char*, State, bool>> cases = {
        {"a local model", localState(), true},
        {"learning switched off", learningOff, false},
        {"no model named", noModel, false},
        {"rewriting off", rewritingOff, false},
        {"a verified cloud model with the knowledge grant", cloudState(true), true},
        {"a cloud model without the knowledge grant", cloudState(false), false},
        {"an unverified cloud model", unverified, false},
    };
    for (const auto& [what, settings, allowed] : cases) {
        EXPECT_EQ(KnowledgeLearningService::canCheck(settings), allowed) << what;
    }
}

TEST_F(KnowledgeCheckRun, PowerSavingStopsALocalCheckOnlyAndOneSampleStartsNone)
{
    keep({apollo(1)});
    samples = {keptSample(1), keptSample(2)};
    lowPower = true;
    EXPECT_FALSE(service->checkIfDue(false));
    state = cloudState(true);
    EXPECT_TRUE(service->checkIfDue(false));
    EXPECT_TRUE(service->isChecking());
    service->dictationStarted();
    ASSERT_TRUE(tasksEnded());
    EXPECT_FALSE(service->isChecking());
    service->dictationEnded();

    samples = {keptSample(1)};
    EXPECT_FALSE(service->checkIfDue(true));
    EXPECT_FALSE(service->isChecking());
    EXPECT_EQ(store->base().lastCheck, std::nullopt);
}

TEST_F(KnowledgeCheckRun, SamplesAreRewrittenWithAndWithoutTheirNotesAndTheUsedNotesScored)
{
    keep({apollo(1), apollo(2)});
    samples = {keptSample(1), keptSample(2), keptSample(3, tooLong)};
    rewriter = [](const LearningSample& sample, const RefinementGuidance& guidance) {
        // The first sample's rewrite used none of its notes; the others used the first note only.
        if (sample.id == uuid(201) || guidance.knowledgeIDs.empty()) {
            return Refined {guidance.knowledgeIDs.empty() ? farText : nearText, {}};
        }
        return Refined {nearText, {uuid(1)}};
    };
    ASSERT_TRUE(checked());
    // Sample 1: with notes only. Sample 2: with and without. Sample 3 cannot be scored.
    ASSERT_EQ(rewritten.size(), 4u);
    EXPECT_EQ(rewritten[0].guidance.knowledgeIDs, (std::vector<QUuid> {uuid(1), uuid(2)}));
    EXPECT_FALSE(rewritten[0].guidance.knowledge.isEmpty());
    EXPECT_TRUE(rewritten[2].guidance.knowledge.isEmpty());
    EXPECT_EQ(rewritten[2].guidance.guide, QStringList {QStringLiteral("Keep it short.")});
    const std::optional<KnowledgeCheck>& check = store->base().lastCheck;
    ASSERT_TRUE(check);
    EXPECT_EQ(check->samples, 1);
    EXPECT_EQ(check->date, scheduler.now());
    EXPECT_EQ(check->with, 0.0);
    EXPECT_GT(check->without, 0.0);
    EXPECT_EQ(check->better, 1);
    EXPECT_EQ(stored(2).helped, 0) << "only the notes the rewrite used are counted";
}

TEST_F(KnowledgeCheckRun, ANoteOnTrialIsJudgedByTheTallyOfItsSamples)
{
    struct Case {
        const char* what;
        // What the rewrite with the earlier wording gives for samples 1 and 2.
        QString first;
        QString second;
        bool usesEarlier;
        qint64 wins;
        qint64 losses;
    };
    const std::vector<Case> cases = {
        {"newer both times", farText, farText, true, 1, 0},
        {"newer once, earlier once", farText, nearText, true, 0, 0},
        {"the earlier rewrite used no notes", farText, farText, false, 0, 0},
        {"the earlier rewrite cannot be scored", tooLong, tooLong, true, 0, 0},
    };
    for (const Case& test : cases) {
        keep({apollo(1, true)});
        samples = {keptSample(1), keptSample(2)};
        rewriter = [&test](const LearningSample& sample, const RefinementGuidance& guidance) {
            if (mentions(guidance, QStringLiteral("Mondays"))) {
                return Refined {sample.id == uuid(201) ? test.first : test.second,
                                test.usesEarlier ? guidance.knowledgeIDs : std::vector<QUuid> {}};
            }
            // The current wording is nearText only for sample 1, the wording without notes never.
            const bool current = mentions(guidance, QStringLiteral("Fridays"));
            return Refined {current && sample.id == uuid(201) ? nearText : QStringLiteral("Apollo launches on Monday."),
                            guidance.knowledgeIDs};
        };
        rewritten.clear();
        ASSERT_TRUE(checked()) << test.what;
        EXPECT_EQ(rewritten.size(), 6u) << test.what;
        ASSERT_TRUE(stored(1).probation) << test.what;
        EXPECT_EQ(stored(1).probation->wins, test.wins) << test.what;
        EXPECT_EQ(stored(1).probation->losses, test.losses) << test.what;
    }
}

TEST_F(KnowledgeCheckRun, ASampleFromAnAppThatIsNotInstalledIsCheckedWithoutAnApp)
{
    // "An app" is the place of notes learned in apps without a name; such a sample is not there.
    KnowledgeEntry scoped = apollo(1);
    const QString unnamed = QStringLiteral("An app");
    scoped.scope = KnowledgeScope {KnowledgeScope::Kind::place, unnamed, place(unnamed).key};
    keep({scoped, apollo(2)});
    samples = {keptSample(1), keptSample(2)};
    rewriter = [](const LearningSample&, const RefinementGuidance& guidance) {
        return Refined {nearText, guidance.knowledgeIDs};
    };
    ASSERT_TRUE(checked());
    ASSERT_FALSE(rewritten.empty());
    for (const auto& rewrite : rewritten) {
        EXPECT_EQ(std::ranges::count(rewrite.guidance.knowledgeIDs, uuid(1)), 0) << "the note of the unnamed app";
    }
}

TEST_F(KnowledgeCheckRun, AFailedRewriteRecordsNothingAndHoldsTheNextCheckBack)
{
    keep({apollo(1)});
    samples = {keptSample(1), keptSample(2), keptSample(3)};
    rewriter = [](const LearningSample& sample, const RefinementGuidance& guidance) {
        if (sample.id == uuid(203)) {
            throw Error(Error::Case::unavailable);
        }
        return Refined {nearText, guidance.knowledgeIDs};
    };
    ASSERT_TRUE(checked());
    EXPECT_EQ(rewritten.size(), 5u);
    EXPECT_EQ(store->base().lastCheck, std::nullopt);
    EXPECT_EQ(stored(1).helped, 0);
    service->scheduleCheck();
    EXPECT_FALSE(service->hasPendingCheck());
    scheduler.advance(10799);
    service->scheduleCheck();
    EXPECT_FALSE(service->hasPendingCheck());
    scheduler.advance(1);
    service->scheduleCheck();
    EXPECT_TRUE(service->hasPendingCheck());
}

TEST_F(KnowledgeCheckRun, RemovingTheHistoryItemOfASampleCancelsTheCheck)
{
    keep({apollo(1)});
    samples = {keptSample(1), keptSample(2)};
    ASSERT_TRUE(service->checkIfDue(false));
    ASSERT_TRUE(rewrites.awaitCall());
    service->historyRemoved({uuid(999)});
    EXPECT_TRUE(service->isChecking()) << "another item is no concern";
    emit AppSignals::shared().historyItemsRemoved({uuid(302)});
    ASSERT_TRUE(tasksEnded());
    EXPECT_FALSE(service->isChecking());
    EXPECT_TRUE(rewrites.sawCancellation());
    EXPECT_EQ(store->base().lastCheck, std::nullopt);
    service->scheduleCheck();
    EXPECT_TRUE(service->hasPendingCheck()) << "no retry time";
}
