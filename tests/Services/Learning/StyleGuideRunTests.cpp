#include "StyleLearningFixture.h"

#include "Services/LLMPostProcessingError.h"
#include "Services/LLMPostProcessingService.h"
#include "Services/Learning/StyleGuideEvaluation.h"
#include "Services/Learning/StyleGuideRequest.h"

#include <stdexcept>
#include <variant>

namespace {

using Error = LLMPostProcessingError;

class StyleGuideRunTest : public StyleLearningFixture {
protected:
    void SetUp() override { make(); }

    // Starts a forced run and answers the learning model's call with the reply or the error.
    void runAnswering(const std::variant<QString, std::exception_ptr>& answer)
    {
        ASSERT_TRUE(service->runIfDue(true));
        ASSERT_TRUE(model.awaitCall());
        if (const auto* reply = std::get_if<QString>(&answer)) {
            model.answer(*reply);
        } else {
            model.fail(std::get<std::exception_ptr>(answer));
        }
        ASSERT_TRUE(runEnded());
    }

    // The mean word edits per 100 words of the held-out transcripts (the 2nd, 4th and 6th newest
    // of the six) against what was kept.
    double transcriptMean() const
    {
        const std::vector<LearningSample> kept = samples(6, chat);
        double total = 0;
        for (const std::size_t position : {1, 3, 5}) {
            total += *StyleGuideLearning::score(kept[position].transcript, kept[position].finished);
        }
        return total / 3;
    }
};

}

TEST_F(StyleGuideRunTest, EachOutcomeIsRecordedWithItsTextAndUsesTheSamplesUpOrNot)
{
    const QString description = Error(Error::Case::unavailable).errorDescription();
    const QString disabled = Error(Error::Case::disabled).errorDescription();
    struct Case {
        const char* name;
        std::variant<QString, std::exception_ptr> answer;
        std::function<QString(const LearningSample&, const RefinementGuidance&)> rewrite;
        StyleLearningOutcome outcome;
        QString detail;
        bool usedUp;
    };
    const auto same = [](const LearningSample& sample, const RefinementGuidance&) { return sample.transcript; };
    const auto refused = [](const LearningSample&, const RefinementGuidance&) -> QString {
        throw Error(Error::Case::disabled);
    };
    const std::vector<Case> cases = {
        {"the model cannot be reached", std::make_exception_ptr(Error(Error::Case::unavailable)), same,
         StyleLearningOutcome::failed, "Could not reach the learning model. " + description, false},
        {"an error without a description", std::make_exception_ptr(std::runtime_error("socket")), same,
         StyleLearningOutcome::failed, "Could not reach the learning model. The request failed.", false},
        {"a reply without bullets", QStringLiteral("Your writing is lovely."), same, StyleLearningOutcome::failed,
         "The learning model's reply was not a usable style guide.", true},
        {"the current guide again", QStringLiteral("NONE"), same, StyleLearningOutcome::unchanged,
         "Your recent edits fit the current guide.", true},
        {"a rewrite fails", guideReply, refused, StyleLearningOutcome::failed,
         "Could not check the new guide. " + disabled, false},
        {"no closer", guideReply, same, StyleLearningOutcome::rejected,
         "A revised guide was tried on 3 recent dictations but did not come closer to what you kept, so the current "
         "one stays.",
         true},
    };
    for (const Case& testCase : cases) {
        make();
        rewrite = testCase.rewrite;
        runAnswering(testCase.answer);
        const std::optional<StyleLearningRun> run = latestRun();
        ASSERT_TRUE(run) << testCase.name;
        EXPECT_EQ(run->outcome, testCase.outcome) << testCase.name;
        EXPECT_EQ(run->detail, testCase.detail) << testCase.name;
        EXPECT_EQ(run->date, scheduler.now()) << testCase.name;
        EXPECT_EQ(learnedSamples(), testCase.usedUp ? 6 : 0) << testCase.name;
        EXPECT_EQ(store().state().guide(chat), std::nullopt) << testCase.name;
    }
}

TEST_F(StyleGuideRunTest, AGuideThatBringsRewritesCloserIsStoredWithItsCheck)
{
    rewritesImproveWithTheGuide();
    runAnswering(guideReply);

    const double before = transcriptMean();
    const std::optional<StyleGuide> guide = store().state().guide(chat);
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->notes,
              QStringList({QStringLiteral("Keep replies short and friendly."),
                           QStringLiteral("Use British spelling throughout.")}));
    ASSERT_TRUE(guide->check);
    EXPECT_EQ(guide->check->samples, 3);
    EXPECT_DOUBLE_EQ(guide->check->before, before);
    EXPECT_EQ(guide->check->after, 0);
    const std::optional<StyleLearningRun> run = latestRun();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->outcome, StyleLearningOutcome::updated);
    EXPECT_EQ(run->detail,
              QStringLiteral("On 3 recent dictations, rewriting came closer to what you kept: ")
                  + StyleLearningService::rate(before) + QStringLiteral(" to 0.0 word edits per 100 words."));
    EXPECT_EQ(learnedSamples(), 6);
    EXPECT_EQ(scheduler.nextDelay(), 30.0);
}

TEST_F(StyleGuideRunTest, RatesShowOneDecimalPlace)
{
    EXPECT_EQ(StyleLearningService::rate(12), QStringLiteral("12.0"));
    EXPECT_EQ(StyleLearningService::rate(8.46), QStringLiteral("8.5"));
    EXPECT_EQ(StyleLearningService::rate(0), QStringLiteral("0.0"));
}

TEST_F(StyleGuideRunTest, OnlyAnOllamaModelInStandardModeIsAskedAgainAfterStatus400)
{
    struct Case {
        const char* name;
        LLMProvider provider;
        LocalLLMRefinementMode mode;
        int status;
        bool retried;
    };
    const Case cases[] = {
        {"ollama, standard, 400", LLMProvider::ollama, LocalLLMRefinementMode::standard, 400, true},
        {"ollama, fast, 400", LLMProvider::ollama, LocalLLMRefinementMode::fast, 400, false},
        {"local server, standard, 400", LLMProvider::openAICompatible, LocalLLMRefinementMode::standard, 400, false},
        {"ollama, standard, 500", LLMProvider::ollama, LocalLLMRefinementMode::standard, 500, false},
    };
    const QString refusedAgain = Error(Error::Case::unavailable).errorDescription();
    for (const Case& testCase : cases) {
        configuration = localModel();
        configuration.provider = testCase.provider;
        configuration.endpoint = defaultEndpoint(testCase.provider);
        settings.learningReasoning = testCase.mode;
        completions.clear();
        make();
        ASSERT_TRUE(service->runIfDue(true)) << testCase.name;
        ASSERT_TRUE(model.awaitCall()) << testCase.name;
        model.fail(std::make_exception_ptr(Error::requestFailed(testCase.status)));
        if (testCase.retried) {
            ASSERT_TRUE(model.awaitCall()) << testCase.name;
            model.fail(std::make_exception_ptr(Error(Error::Case::unavailable)));
        }
        ASSERT_TRUE(runEnded()) << testCase.name;

        ASSERT_EQ(completions.size(), testCase.retried ? 2 : 1) << testCase.name;
        EXPECT_EQ(completions[0].settings.disablesReasoning, testCase.mode == LocalLLMRefinementMode::fast)
            << testCase.name;
        const QString reported =
            testCase.retried ? refusedAgain : Error::requestFailed(testCase.status).errorDescription();
        if (testCase.retried) {
            LocalLLMGenerationSettings expected = completions[0].settings;
            expected.disablesReasoning = true;
            EXPECT_EQ(completions[1].settings, expected);
            EXPECT_EQ(completions[1].input, completions[0].input);
        }
        ASSERT_TRUE(latestRun()) << testCase.name;
        EXPECT_EQ(latestRun()->detail, "Could not reach the learning model. " + reported) << testCase.name;
    }
}

TEST_F(StyleGuideRunTest, ARetryThatAnswersCarriesTheRunOn)
{
    rewritesImproveWithTheGuide();
    ASSERT_TRUE(service->runIfDue(true));
    ASSERT_TRUE(model.awaitCall());
    model.fail(std::make_exception_ptr(Error::requestFailed(400)));
    ASSERT_TRUE(model.awaitCall());
    model.answer(guideReply);
    ASSERT_TRUE(runEnded());
    ASSERT_TRUE(latestRun());
    EXPECT_EQ(latestRun()->outcome, StyleLearningOutcome::updated);
}

TEST_F(StyleGuideRunTest, AKeptRewriteMadeUnderTheSameSetupSavesOneRewrite)
{
    settings.contextGrant = LearningSettings::CloudGrant {LLMProvider::ollama, configuration.consentDestination()};
    writingContext.isEnabled = true;
    // Newest first: 1, 3 and 5 are held out.
    std::vector<LearningSample> kept = samples(6, chat);
    const std::vector<LearningSample> heldOutSamples = {kept[1], kept[3], kept[5]};
    const auto fingerprintOf = [&](const LearningSample& sample) {
        const RefinementGuidance base = store().guidance(chat, sample.transcript, heldOutSamples);
        return StyleGuideLearning::fingerprint(configuration, sample.bundleIdentifier, sample.scope.language, &base);
    };
    kept[1].refinementFingerprint = fingerprintOf(kept[1]);
    kept[3].refinementFingerprint = fingerprintOf(kept[3]);
    kept[3].context = SampleContext(QStringLiteral("before"), QString(), QString(), std::nullopt, start.addDays(1));
    kept[5].refinementFingerprint = QStringLiteral("0123456789abcdef");
    make({}, kept);
    rewritesImproveWithTheGuide();
    runAnswering(guideReply);

    const auto rewritesOf = [this](const LearningSample& sample) {
        return std::count_if(rewrites.begin(), rewrites.end(),
                             [&sample](const Rewrite& rewrite) { return rewrite.sample.id == sample.id; });
    };
    EXPECT_EQ(rewritesOf(kept[1]), 1) << "same setup, no context";
    EXPECT_EQ(rewritesOf(kept[3]), 2) << "same setup, with context";
    EXPECT_EQ(rewritesOf(kept[5]), 2) << "another setup";
    ASSERT_TRUE(latestRun());
    // The kept rewrite of the first is scored in place of a new one.
    const double expected = (*StyleGuideLearning::score(*kept[1].refined, kept[1].finished)
                             + *StyleGuideLearning::score(kept[3].transcript, kept[3].finished)
                             + *StyleGuideLearning::score(kept[5].transcript, kept[5].finished))
        / 3;
    EXPECT_DOUBLE_EQ(store().state().guide(chat)->check->before, expected);
}

TEST_F(StyleGuideRunTest, ALocalInputShrinksByQuartersUntilItFitsOrIsTooLong)
{
    // An accented letter takes two bytes, so an input the character budget allows can be too
    // large for the model's window until the budget has shrunk.
    struct Case {
        const char* name;
        int plain;
        int accented;
        bool fits;
    };
    const Case cases[] = {{"fits after shrinking", 200, 200, true}, {"never fits", 0, 1300, false}};
    for (const Case& testCase : cases) {
        const QString padding =
            QLatin1Char(' ') + QString(testCase.plain, QLatin1Char('a')) + QString(testCase.accented, QChar(0x00E9));
        std::vector<LearningSample> kept = samples(12, chat);
        for (LearningSample& sample : kept) {
            sample.transcript += padding;
            sample.finished += padding;
        }
        completions.clear();
        make({}, kept);
        ASSERT_TRUE(service->runIfDue(true)) << testCase.name;
        if (testCase.fits) {
            ASSERT_TRUE(model.awaitCall()) << testCase.name;
            const Completion& call = completions[0];
            EXPECT_TRUE(LLMPostProcessingService::inputFitsContext(call.input, call.instructions, call.settings));
            // The first budget is the window less the reply, a reserve of 256 and the instructions.
            const qsizetype firstBudget = call.settings.maximumContextTokens - call.settings.maximumOutputTokens - 256
                - call.instructions.toUtf8().size();
            EXPECT_LE(call.input.size(), firstBudget * 3 / 4) << "the budget shrank at least once";
            EXPECT_TRUE(call.input.contains(QStringLiteral("number 0 is")));
            EXPECT_FALSE(call.input.contains(QStringLiteral("number 11 is"))) << "the oldest example was left out";
            model.answer(QStringLiteral("NONE"));
        }
        ASSERT_TRUE(runEnded()) << testCase.name;
        ASSERT_TRUE(latestRun()) << testCase.name;
        if (!testCase.fits) {
            EXPECT_TRUE(completions.empty());
            EXPECT_EQ(latestRun()->outcome, StyleLearningOutcome::failed);
            EXPECT_EQ(latestRun()->detail, "Recent dictations are too long for the learning model's context.");
            EXPECT_EQ(learnedSamples(), 12) << "the ready set is used up";
        }
    }
}

TEST(StyleGuideRunRewrite, ARefusedCutOrTooLongRewriteScoresTheTranscript)
{
    struct Case {
        const char* name;
        LLMPostProcessingResult result;
        std::optional<QString> text;
    };
    const QString transcript = QStringLiteral("so the meeting moved");
    const auto raw = [&transcript](Error::Case failure) {
        return LLMPostProcessingResult::raw(transcript, Error(failure));
    };
    const Case cases[] = {
        {"rewritten",
         {QStringLiteral("The meeting moved."), true, std::nullopt, {}},
         QStringLiteral("The meeting moved.")},
        {"refused", raw(Error::Case::rejectedOutput), transcript},
        {"cut off", raw(Error::Case::truncatedOutput), transcript},
        {"too long", raw(Error::Case::inputExceedsContext), transcript},
        {"rewriting off", raw(Error::Case::disabled), std::nullopt},
        {"unreachable", raw(Error::Case::unavailable), std::nullopt},
    };
    for (const Case& testCase : cases) {
        if (testCase.text) {
            EXPECT_EQ(StyleLearningService::refinedText(testCase.result, transcript), *testCase.text) << testCase.name;
        } else {
            EXPECT_THROW(StyleLearningService::refinedText(testCase.result, transcript), Error) << testCase.name;
        }
    }
}
