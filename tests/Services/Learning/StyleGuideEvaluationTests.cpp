#include "Services/Learning/StyleGuideEvaluation.h"

#include <QStringList>
#include <gtest/gtest.h>

using StyleGuideLearning::Comparison;

namespace {

QString repeatedWords(qsizetype count, const QString& word = QStringLiteral("word"))
{
    return QStringList(count, word).join(QLatin1Char(' '));
}

LLMPostProcessingConfiguration configuration(LLMProvider provider, const QString& model, LocalLLMRefinementMode mode)
{
    LLMPostProcessingConfiguration made;
    made.provider = provider;
    made.model = model;
    made.refinementMode = mode;
    made.defaultPrompt = QStringLiteral("  Tidy the dictation.\n");
    return made;
}

StyleExample example(const QString& id)
{
    StyleExample made;
    made.id = QUuid(id);
    return made;
}

RefinementGuidance guidance()
{
    RefinementGuidance made;
    made.guide = {QStringLiteral("Keep greetings short.")};
    made.notes = {QStringLiteral("Use British spelling."), QStringLiteral("keep greetings short.")};
    made.spellings = {QStringLiteral("Tarvik"), QStringLiteral("Kelmora")};
    made.knowledge = {QStringLiteral("Kari leads the Fjord project."), QStringLiteral("Meetings are on Mondays.")};
    made.examples = {example(QStringLiteral("00000000-0000-0000-0000-0000000000a1")),
                     example(QStringLiteral("00000000-0000-0000-0000-0000000000b2"))};
    made.measured = QStringLiteral("In chat: no full stop at the end.");
    return made;
}

}

TEST(StyleGuideEvaluation, ScoresWordEditsPerHundredKeptWords)
{
    struct Case {
        QString output;
        QString finished;
        double expected;
    };
    const QString tenWords = QStringLiteral("we can meet at the office on friday after lunch");
    const Case cases[] = {
        {QStringLiteral("See you soon."), QStringLiteral("See you soon."), 0},
        {QStringLiteral("  See you soon.\n"), QStringLiteral("See you soon."), 0},
        {QStringLiteral("Hello there"), QStringLiteral("Hello\nthere"), 100.0 / 3},
        {QStringLiteral("We can meet at the office on friday after lunch"), tenWords, 10},
        {tenWords + QLatin1Char('.'), tenWords, 10},
        {QStringLiteral("Anything at all"), QString(), 100},
        {QString(), QStringLiteral(" \n "), 0},
        {QString(), QStringLiteral("Kept words"), 100},
    };
    for (const Case& testCase : cases) {
        const std::optional<double> scored = StyleGuideLearning::score(testCase.output, testCase.finished);
        ASSERT_TRUE(scored) << testCase.output.toStdString();
        EXPECT_NEAR(*scored, testCase.expected, 1e-9) << testCase.output.toStdString();
    }
    EXPECT_NEAR(*StyleGuideLearning::score(QStringLiteral("Hello there"), QStringLiteral("Hello\nthere")), 33.33,
                0.005);
    EXPECT_GT(*StyleGuideLearning::score(repeatedWords(3, tenWords), tenWords), 100);
}

TEST(StyleGuideEvaluation, TooManyMarkedWordsOnEitherSideGiveNoScore)
{
    const QString six = repeatedWords(600);
    const QString sixOne = repeatedWords(601);
    // 600 words and one line break mark as 601 words.
    const QString brokenSixOne = repeatedWords(300) + QLatin1Char('\n') + repeatedWords(300);

    EXPECT_EQ(StyleGuideLearning::score(six, six), 0.0);
    EXPECT_NEAR(*StyleGuideLearning::score(repeatedWords(599) + QStringLiteral(" other"), six), 100.0 / 600, 1e-9);
    EXPECT_EQ(StyleGuideLearning::score(sixOne, six), std::nullopt);
    EXPECT_EQ(StyleGuideLearning::score(six, sixOne), std::nullopt);
    EXPECT_EQ(StyleGuideLearning::score(brokenSixOne, six), std::nullopt);
    EXPECT_EQ(StyleGuideLearning::score(six, brokenSixOne), std::nullopt);
}

TEST(StyleGuideEvaluation, MarkingMakesEachLineBreakAWord)
{
    EXPECT_EQ(StyleGuideLearning::marked(QStringLiteral("\n Hi\n\nthere \n")),
              QStringLiteral("Hi \u00B6  \u00B6 there"));
}

TEST(StyleGuideEvaluation, ComparesPairsByPosition)
{
    struct Case {
        std::vector<double> before;
        std::vector<double> after;
        Comparison expected;
    };
    const Case cases[] = {
        {{}, {}, {0, 0, 0, 0, 0}},
        {{10, 20}, {}, {0, 0, 0, 0, 0}},
        {{10, 20, 30}, {5, 25}, {15, 15, 1, 1, 2}},
        {{10, 10}, {10.001, 9.999}, {10, 10, 0, 0, 2}},
        {{10, 10, 10}, {8, 9, 11}, {10, 28.0 / 3, 2, 1, 3}},
    };
    for (const Case& testCase : cases) {
        const Comparison compared = StyleGuideLearning::compare(testCase.before, testCase.after);
        EXPECT_NEAR(compared.before, testCase.expected.before, 1e-9);
        EXPECT_NEAR(compared.after, testCase.expected.after, 1e-9);
        EXPECT_EQ(compared.improved, testCase.expected.improved);
        EXPECT_EQ(compared.worsened, testCase.expected.worsened);
        EXPECT_EQ(compared.samples, testCase.expected.samples);
    }
}

TEST(StyleGuideEvaluation, AcceptsOnlyAClearImprovementOnEnoughPairs)
{
    struct Case {
        Comparison comparison;
        bool firstGuide;
        bool expected;
    };
    const Case cases[] = {
        {{20, 19, 2, 0, 2}, true, true},      {{20, 19, 2, 0, 2}, false, false}, {{20, 19, 3, 0, 3}, false, true},
        {{20, 19.01, 3, 0, 3}, false, false}, {{20, 10, 1, 1, 3}, false, false}, {{20, 10, 1, 2, 3}, false, false},
        {{0, 0, 0, 0, 0}, true, false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(StyleGuideLearning::accepts(testCase.comparison, testCase.firstGuide), testCase.expected)
            << testCase.comparison.after << " of " << testCase.comparison.samples;
    }
}

TEST(StyleGuideEvaluation, FingerprintIsFnv1aOfTheSetup)
{
    const RefinementGuidance learned = guidance();
    EXPECT_EQ(StyleGuideLearning::fingerprint(
                  configuration(LLMProvider::ollama, QStringLiteral("llama3.2:3b"), LocalLLMRefinementMode::standard),
                  std::nullopt, QStringLiteral("en"), &learned),
              QStringLiteral("18c521e522e4ff51"));
    EXPECT_EQ(StyleGuideLearning::fingerprint(
                  configuration(LLMProvider::anthropic, QStringLiteral("claude-sonnet"), LocalLLMRefinementMode::fast),
                  std::nullopt, QString(), nullptr),
              QStringLiteral("cc46e0a442d7710c"));
}

TEST(StyleGuideEvaluation, FingerprintIgnoresHowTheLanguageIsWritten)
{
    const auto setup = configuration(LLMProvider::ollama, QStringLiteral("m"), LocalLLMRefinementMode::fast);
    const RefinementGuidance learned = guidance();
    EXPECT_EQ(StyleGuideLearning::fingerprint(setup, std::nullopt, QStringLiteral(" EN "), &learned),
              StyleGuideLearning::fingerprint(setup, std::nullopt, QStringLiteral("en"), &learned));
    EXPECT_EQ(StyleGuideLearning::fingerprint(setup, std::nullopt, QString(), &learned),
              StyleGuideLearning::fingerprint(setup, std::nullopt, QStringLiteral("auto"), &learned));
    EXPECT_NE(StyleGuideLearning::fingerprint(setup, std::nullopt, QStringLiteral("nb"), &learned),
              StyleGuideLearning::fingerprint(setup, std::nullopt, QStringLiteral("en"), &learned));
}

TEST(StyleGuideEvaluation, ExampleIdentifiersCountOnlyForALocalProvider)
{
    const RefinementGuidance learned = guidance();
    RefinementGuidance otherExamples = guidance();
    otherExamples.examples = {example(QStringLiteral("00000000-0000-0000-0000-0000000000c3"))};
    for (const auto& [provider, differ] :
         {std::pair {LLMProvider::ollama, true}, std::pair {LLMProvider::openAICompatible, true},
          std::pair {LLMProvider::anthropic, false}}) {
        const auto setup = configuration(provider, QStringLiteral("m"), LocalLLMRefinementMode::fast);
        EXPECT_EQ(StyleGuideLearning::fingerprint(setup, std::nullopt, QStringLiteral("en"), &learned)
                      != StyleGuideLearning::fingerprint(setup, std::nullopt, QStringLiteral("en"), &otherExamples),
                  differ)
            << toRaw(provider).toStdString();
    }
}

TEST(StyleGuideEvaluation, FingerprintFollowsTheAppsInstructionAndTheMeasuredLine)
{
    auto setup = configuration(LLMProvider::ollama, QStringLiteral("m"), LocalLLMRefinementMode::fast);
    LLMAppPromptRule rule;
    rule.bundleIdentifier = QStringLiteral("org.gnome.TextEditor");
    rule.prompt = QStringLiteral("Write like a novelist.");
    setup.appRules = {rule};
    RefinementGuidance learned = guidance();
    const QString withRule =
        StyleGuideLearning::fingerprint(setup, QStringLiteral("ORG.gnome.texteditor"), QStringLiteral("en"), &learned);
    EXPECT_NE(withRule, StyleGuideLearning::fingerprint(setup, std::nullopt, QStringLiteral("en"), &learned));
    learned.measured.reset();
    EXPECT_NE(
        withRule,
        StyleGuideLearning::fingerprint(setup, QStringLiteral("org.gnome.TextEditor"), QStringLiteral("en"), &learned));
}
