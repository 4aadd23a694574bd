#include "StyleLearningFixture.h"

#include "Utilities/CancellationError.h"

namespace {

class StyleLearningServiceTest : public StyleLearningFixture {
protected:
    void SetUp() override { make(); }

    void useCloudModel()
    {
        configuration.provider = LLMProvider::openAI;
        configuration.model = QStringLiteral("gpt-4o");
        settings.styleNeedsPermission = false;
    }

    static SampleContext context(const QString& text, const QDateTime& expires)
    {
        return SampleContext(text, QString(), QString(), std::nullopt, expires);
    }
};

}

TEST_F(StyleLearningServiceTest, ACheckDuringARunIsOwedAndEveryFinishedRunIsFollowedThirtySecondsLater)
{
    ASSERT_TRUE(service->runIfDue(false));
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(service->runningScope(), chat);
    ASSERT_TRUE(model.awaitCall());

    EXPECT_FALSE(service->runIfDue(false));
    EXPECT_FALSE(service->runIfDue(true));
    model.answer(QStringLiteral("NONE"));
    ASSERT_TRUE(runEnded());
    EXPECT_EQ(service->runningScope(), std::nullopt);
    EXPECT_EQ(scheduler.nextDelay(), 30.0);
}

TEST_F(StyleLearningServiceTest, ACancelledRunSchedulesAFollowUpOnlyWhenACheckIsOwed)
{
    for (const bool owed : {false, true}) {
        make();
        ASSERT_TRUE(service->runIfDue(true));
        ASSERT_TRUE(model.awaitCall());
        if (owed) {
            EXPECT_FALSE(service->runIfDue(false));
        }
        service->cancel();
        EXPECT_TRUE(service->isRunning()) << "the run ends on its own turn";
        ASSERT_TRUE(runEnded());
        EXPECT_TRUE(model.sawCancellation());
        EXPECT_EQ(latestRun(), std::nullopt);
        EXPECT_EQ(learnedSamples(), 0);
        EXPECT_EQ(scheduler.nextDelay(), owed ? std::optional(30.0) : std::nullopt) << owed;
    }
}

TEST_F(StyleLearningServiceTest, DictationHoldsChecksBackAndOwesOnlyUnforcedOnes)
{
    service->dictationEnded();
    EXPECT_FALSE(service->isDictating());
    EXPECT_EQ(scheduler.nextDelay(), std::nullopt);

    service->dictationStarted();
    EXPECT_TRUE(service->isDictating());
    EXPECT_FALSE(service->runIfDue(true));
    service->dictationEnded();
    EXPECT_EQ(scheduler.nextDelay(), std::nullopt) << "a forced request owes nothing";

    service->dictationStarted();
    EXPECT_FALSE(service->runIfDue(false));
    service->dictationEnded();
    EXPECT_EQ(scheduler.nextDelay(), 90.0);

    scheduler.advance(30);
    EXPECT_FALSE(service->runIfDue(false));
    EXPECT_EQ(scheduler.nextDelay(), 61.0) << "replaces the check owed after the dictation";
    EXPECT_TRUE(completions.empty());

    scheduler.advance(61);
    EXPECT_TRUE(service->isRunning());
    EXPECT_FALSE(service->hasPendingCheck());
}

TEST_F(StyleLearningServiceTest, AForcedCheckIgnoresTheQuietPeriodAfterADictation)
{
    service->dictationStarted();
    service->dictationEnded();
    scheduler.advance(5);
    EXPECT_TRUE(service->runIfDue(true));
}

TEST_F(StyleLearningServiceTest, DictationStartCancelsAPendingCheck)
{
    service->scheduleCheck(120);
    service->scheduleCheck(90);
    EXPECT_EQ(scheduler.nextDelay(), 90.0);
    service->dictationStarted();
    EXPECT_FALSE(service->hasPendingCheck());
    scheduler.advance(200);
    EXPECT_TRUE(completions.empty());
}

TEST_F(StyleLearningServiceTest, LowPowerRefusesOnlyAnUnforcedCheckWithALocalModel)
{
    struct Case {
        const char* name;
        bool cloud;
        bool force;
        bool starts;
    };
    const Case cases[] = {
        {"local, unforced", false, false, false},
        {"local, forced", false, true, true},
        {"cloud, unforced", true, false, true},
    };
    for (const Case& testCase : cases) {
        configuration = localModel();
        settings = LearningSettings();
        if (testCase.cloud) {
            useCloudModel();
        }
        lowPower = true;
        make();
        EXPECT_EQ(service->runIfDue(testCase.force), testCase.starts) << testCase.name;
        if (!testCase.starts) {
            EXPECT_EQ(scheduler.nextDelay(), std::nullopt) << testCase.name;
        }
        TearDown();
    }
}

TEST_F(StyleLearningServiceTest, NoLearningModelOrNoPermissionRefusesEveryCheck)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"learning may not use a model", [this] { settings.usesModel = false; }},
        {"no model chosen", [this] { configuration.model.clear(); }},
        {"cloud model without the knowledge permission",
         [this] {
             useCloudModel();
             settings.styleNeedsPermission = true;
         }},
    };
    for (const Case& testCase : cases) {
        configuration = localModel();
        settings = LearningSettings();
        testCase.change();
        EXPECT_FALSE(service->runIfDue(true)) << testCase.name;
        EXPECT_FALSE(service->isRunning()) << testCase.name;
    }
}

TEST_F(StyleLearningServiceTest, ACheckWithNothingDueStillDropsExpiredContext)
{
    std::vector<LearningSample> kept = samples(2, chat);
    kept[0].context = context(QStringLiteral("expiring"), start.addSecs(10));
    kept[1].context = context(QStringLiteral("lasting"), start.addDays(1));
    make({}, kept);

    scheduler.advance(20);
    EXPECT_FALSE(service->runIfDue(false));
    const std::vector<LearningSample>& stored = store().samples().samples;
    ASSERT_EQ(stored.size(), 2);
    EXPECT_FALSE(stored[0].context);
    EXPECT_TRUE(stored[1].context);
    EXPECT_TRUE(subject->savedSamples());
}

TEST_F(StyleLearningServiceTest, ExcludedAppsAndBorrowedSamplesReachTheRunWithoutContext)
{
    settings.contextGrant = LearningSettings::CloudGrant {LLMProvider::ollama, configuration.consentDestination()};
    writingContext.isEnabled = true;
    writingContext.excludedBundleIdentifiers = {QStringLiteral("ORG.example.Secret")};
    const QDateTime expires = start.addDays(1);
    // Newest first: 0, 2 and 4 train, 1, 3 and 5 are held out.
    std::vector<LearningSample> kept = samples(6, chat);
    kept[0].context = context(QStringLiteral("own words before the cursor"), expires);
    kept[2].bundleIdentifier = QStringLiteral("org.example.secret");
    kept[2].context = context(QStringLiteral("secret words before the cursor"), expires);
    kept[1].context = context(QStringLiteral("held words before the cursor"), expires);
    LearningSample borrowed = samples(1, LearningScope(InterfaceSurface::document, QStringLiteral("en")))[0];
    borrowed.transcript = QStringLiteral("notes on the garden plans for spring");
    borrowed.finished = QStringLiteral("Notes on the garden plans for spring.");
    borrowed.context = context(QStringLiteral("borrowed words before the cursor"), expires);
    kept.push_back(borrowed);
    make({}, kept);
    rewritesImproveWithTheGuide();

    ASSERT_TRUE(service->runIfDue(false));
    ASSERT_TRUE(model.awaitCall());
    ASSERT_EQ(completions.size(), 1);
    const QString& input = completions[0].input;
    EXPECT_TRUE(input.contains(QStringLiteral("own words"))) << qPrintable(input);
    EXPECT_TRUE(input.contains(borrowed.transcript));
    EXPECT_FALSE(input.contains(QStringLiteral("secret words")));
    EXPECT_FALSE(input.contains(QStringLiteral("borrowed words")));

    model.answer(guideReply);
    ASSERT_TRUE(runEnded());
    ASSERT_FALSE(rewrites.empty());
    EXPECT_EQ(rewrites[0].sample.id, kept[1].id);
    EXPECT_TRUE(rewrites[0].includesContext);
    EXPECT_TRUE(rewrites[0].sample.context);
}

TEST_F(StyleLearningServiceTest, ANegativeDelayChecksOnTheNextTurnWithThePendingCheckCleared)
{
    service->scheduleCheck(-5);
    EXPECT_TRUE(service->hasPendingCheck());
    EXPECT_FALSE(service->isRunning());
    scheduler.advance(0);
    EXPECT_FALSE(service->hasPendingCheck());
    EXPECT_TRUE(service->isRunning());
}

TEST_F(StyleLearningServiceTest, WithTheStandardTimersANegativeDelayChecksAfterScheduling)
{
    int loads = 0;
    StyleLearningService::Collaborators collaborators;
    collaborators.loadConfiguration = [&loads] {
        ++loads;
        return LLMPostProcessingConfiguration();
    };
    collaborators.loadSettings = [] { return LearningSettings(); };
    collaborators.loadWritingContext = [] { return WritingContextSettings(); };
    collaborators.isLowPower = [] { return false; };
    StyleLearningService standard(store(), std::move(collaborators));

    standard.scheduleCheck(-5);
    EXPECT_TRUE(standard.hasPendingCheck());
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(QTest::qWaitFor([&loads] { return loads > 0; }, 10000));
    EXPECT_FALSE(standard.hasPendingCheck());
}

TEST_F(StyleLearningServiceTest, AChangeWhileTheModelIsAskedLeavesNoTrace)
{
    struct Case {
        const char* name;
        std::function<void()> change;
        bool cancels;
    };
    const Case cases[] = {
        {"dictation starts", [this] { service->dictationStarted(); }, true},
        {"rewriting model changes", [this] { configuration.model = QStringLiteral("mistral"); }, false},
        {"learning settings change", [this] { settings.learningReasoning = LocalLLMRefinementMode::fast; }, false},
        {"writing-context settings change",
         [this] { writingContext.excludedBundleIdentifiers = {QStringLiteral("org.example.other")}; }, false},
        {"a scope's style changes",
         [this] {
             store().setGuide({QStringLiteral("Keep search terms short.")}, std::nullopt,
                              LearningScope(InterfaceSurface::search, QStringLiteral("en")), scheduler.now());
         },
         false},
    };
    for (const Case& testCase : cases) {
        configuration = localModel();
        settings = LearningSettings();
        writingContext = WritingContextSettings();
        make();
        rewritesImproveWithTheGuide();
        ASSERT_TRUE(service->runIfDue(false)) << testCase.name;
        ASSERT_TRUE(model.awaitCall()) << testCase.name;

        testCase.change();
        EXPECT_TRUE(service->isRunning()) << testCase.name;
        if (!testCase.cancels) {
            model.answer(guideReply);
        }
        ASSERT_TRUE(runEnded()) << testCase.name;
        EXPECT_EQ(model.sawCancellation(), testCase.cancels) << testCase.name;
        EXPECT_TRUE(rewrites.empty()) << testCase.name;
        EXPECT_EQ(store().state().guide(chat), std::nullopt) << testCase.name;
        EXPECT_EQ(latestRun(), std::nullopt) << testCase.name;
        EXPECT_EQ(learnedSamples(), 0) << testCase.name;
        model = ReleasedAnswers();
    }
}

TEST_F(StyleLearningServiceTest, ADictationStartedDuringTheTrialEndsTheRunAndOwesACheckForItsEnd)
{
    ASSERT_TRUE(service->runIfDue(false));
    ASSERT_TRUE(model.awaitCall());
    model.answer(guideReply);
    ASSERT_TRUE(rewriter.awaitCall());

    service->dictationStarted();
    ASSERT_TRUE(runEnded());
    EXPECT_TRUE(rewriter.sawCancellation());
    EXPECT_EQ(rewrites.size(), 1);
    EXPECT_EQ(latestRun(), std::nullopt);
    EXPECT_EQ(learnedSamples(), 0);
    EXPECT_EQ(scheduler.nextDelay(), std::nullopt);

    service->dictationEnded();
    EXPECT_EQ(scheduler.nextDelay(), 90.0);
}
