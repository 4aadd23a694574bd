#include "Services/Learning/LearningAnalyzer.h"
#include "Utilities/TextDiff.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QUuid firstItem = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
const QUuid secondItem = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000002}"));

DictationRecord dictated(const QString& pasted)
{
    DictationRecord record;
    record.engineText = pasted;
    record.transcript = pasted;
    record.pasted = pasted;
    return record;
}

DictationRecord rewritten(const QString& transcript, const QString& rewrite)
{
    DictationRecord record = dictated(rewrite);
    record.engineText = transcript;
    record.transcript = transcript;
    record.refined = rewrite;
    return record;
}

QString wordRepeated(int count)
{
    QStringList words;
    for (int index = 0; index < count; ++index) {
        words.append(QStringLiteral("word%1").arg(index));
    }
    return words.join(QLatin1Char(' '));
}

CorrectionCandidate yourEdit(const QString& heard, const QString& written)
{
    return {heard, written, LearningOrigin::yourEdit};
}

struct EditCase {
    const char* name;
    QString pasted;
    QString finalText;
    QSet<QString> uncertainWords;
    QList<CorrectionCandidate> corrections;
    int recognitionEdits = 0;
    int styleEdits = 0;
    QStringList lessons;
    bool isRewrite = false;
};

}

TEST(LearningObservation, UserEditsTeachCorrectionsAndCountStyleEdits)
{
    const std::vector<EditCase> cases {
        {"capitalised name mid-sentence",
         "the norway trip was fun",
         "the Norway trip was fun",
         {},
         {yourEdit("norway", "Norway")},
         1,
         0,
         {QStringLiteral("Heard “norway”, you wrote “Norway”.")}},
        {"capital after a full stop", "we left. norway is big", "we left. Norway is big", {}, {}, 0, 1, {}},
        {"capital after a line break", "we left\nnorway is big", "we left\nNorway is big", {}, {}, 0, 1, {}},
        {"capital after a list number", "see 12) norway is big", "see 12) Norway is big", {}, {}, 0, 1, {}},
        {"capital after a bullet", "see • norway is big", "see • Norway is big", {}, {}, 0, 1, {}},
        {"capital after a colon", "note: norway is big", "note: Norway is big", {}, {}, 0, 1, {}},
        {"capital after a dash", "see — norway is big", "see — Norway is big", {}, {}, 0, 1, {}},
        {"lower-casing a word", "the Norway trip was fun", "the norway trip was fun", {}, {}, 0, 1, {}},
        {"capitalised first word",
         "hello there friend",
         "Hello there friend",
         {},
         {},
         0,
         2,
         {QStringLiteral("You capitalized the first letter.")}},
        {"comma added", "we met then left", "we met, then left", {}, {}, 0, 1, {}},
        {"full stop added at the end",
         "see you then",
         "see you then.",
         {},
         {},
         0,
         1,
         {QStringLiteral("You added a full stop at the end.")}},
        {"two words deleted", "we really truly met there", "we met there", {}, {}, 0, 1, {}},
        {"three words deleted", "we really truly deeply met there today", "we met there today", {}, {}, 0, 0, {}},
        {"two words inserted", "we met there", "we really truly met there", {}, {}, 0, 1, {}},
        {"four-word phrase replaced",
         "we saw alpha beta gamma delta in the park today",
         "we saw one two three four in the park today",
         {},
         {},
         0,
         0,
         {}},
        {"sound-alike replacement",
         "I met smith at lunch",
         "I met Smyth at lunch",
         {},
         {yourEdit("smith", "Smyth")},
         1,
         0,
         {QStringLiteral("Heard “smith”, you wrote “Smyth”.")}},
        {"edge punctuation stays out of the written form",
         "we flew to oslo today",
         "we flew to “Oslo” today",
         {},
         {yourEdit("oslo", "Oslo")},
         1,
         0,
         {QStringLiteral("Heard “oslo”, you wrote “Oslo”.")}},
        {"half-alike word of a sure recogniser",
         "we use tarvik daily now",
         "we use target daily now",
         {},
         {},
         0,
         0,
         {}},
        {"half-alike word the recogniser was unsure of",
         "we use tarvik daily now",
         "we use target daily now",
         {QStringLiteral("tarvik")},
         {yourEdit("tarvik", "target")},
         1,
         0,
         {QStringLiteral("Heard “tarvik”, you wrote “target”.")}},
        {"unlike word even when unsure",
         "we flew oslo today",
         "we flew also today",
         {QStringLiteral("oslo")},
         {},
         0,
         0,
         {}},
        {"same candidate twice",
         "the norway trip and the norway fjords",
         "the Norway trip and the Norway fjords",
         {},
         {yourEdit("norway", "Norway")},
         2,
         0,
         {QStringLiteral("Heard “norway”, you wrote “Norway”.")}},
        {"three of four words replaced", "one two three four", "one five six seven", {}, {}, 0, 0, {}, true},
        {"two of four words replaced", "alpha beta gamma delta", "alpha beta one two", {}, {}, 0, 0, {}},
        {"all of three words replaced", "smith met jon", "oak tree park", {}, {}, 0, 0, {}},
        {"empty final text", "we met there", "", {}, {}, 0, 0, {}, true},
        {"601 pasted words", wordRepeated(601), wordRepeated(600), {}, {}, 0, 0, {}, true},
        {"600 words on both sides", wordRepeated(600), wordRepeated(600), {}, {}, 0, 0, {}},
    };
    for (const EditCase& testCase : cases) {
        DictationRecord record = dictated(testCase.pasted);
        record.uncertainWords = testCase.uncertainWords;
        const LearningObservation observation = LearningAnalyzer::analyze(record, testCase.finalText);
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(observation.corrections, testCase.corrections);
        EXPECT_EQ(observation.recognitionEdits, testCase.recognitionEdits);
        EXPECT_EQ(observation.styleEdits, testCase.styleEdits);
        EXPECT_EQ(observation.lessons(), testCase.lessons);
        EXPECT_EQ(observation.isRewrite, testCase.isRewrite);
        EXPECT_EQ(observation.words, TextDiff::tokenize(testCase.finalText).size());
    }
}

TEST(LearningObservation, GivingUpRecordsOnlyWordsAndWhetherTheUserEdited)
{
    LearningObservation expected;
    expected.isRewrite = true;
    expected.userEdited = true;
    EXPECT_EQ(LearningAnalyzer::analyze(dictated("we met there"), ""), expected);
    expected.words = 4;
    EXPECT_EQ(LearningAnalyzer::analyze(dictated("one two three four"), "one five six seven"), expected);

    const LearningObservation untouched = LearningAnalyzer::analyze(dictated("  we met there\n"), "we met there");
    EXPECT_FALSE(untouched.userEdited);
    EXPECT_FALSE(untouched.isRewrite);
}

TEST(LearningObservation, LearnedCorrectionsAreConfirmedOrReverted)
{
    DictationRecord record = dictated("we run Kubernetes and Terraform at work");
    record.appliedCorrections = {{firstItem, "kubernetes", "Kubernetes"}, {secondItem, "terra form", "Terraform"}};

    const LearningObservation kept = LearningAnalyzer::analyze(record, record.pasted);
    EXPECT_EQ(kept.confirmed, (QSet<QUuid> {firstItem, secondItem}));
    EXPECT_TRUE(kept.reverted.isEmpty());

    const LearningObservation oneUndone = LearningAnalyzer::analyze(record, "we run kubernetes and Terraform at work");
    EXPECT_EQ(oneUndone.reverted, QSet<QUuid> {firstItem});
    EXPECT_EQ(oneUndone.confirmed, QSet<QUuid> {secondItem});
    EXPECT_EQ(oneUndone.styleEdits, 1);
    EXPECT_EQ(oneUndone.lessons(), QStringList {"You undid a learned correction."});

    const LearningObservation bothUndone = LearningAnalyzer::analyze(record, "we run kubernetes and at work");
    EXPECT_EQ(bothUndone.reverted, (QSet<QUuid> {firstItem, secondItem}));
    EXPECT_EQ(bothUndone.lessons(), QStringList {"You undid 2 learned corrections."});

    DictationRecord absent = dictated("we run it at work");
    absent.appliedCorrections = record.appliedCorrections;
    const LearningObservation notFound = LearningAnalyzer::analyze(absent, absent.pasted);
    EXPECT_TRUE(notFound.confirmed.isEmpty());
    EXPECT_TRUE(notFound.reverted.isEmpty());
}

TEST(LearningObservation, TheFirstAppliedCorrectionOwnsWordsItSharesWithALaterOne)
{
    DictationRecord record = dictated("then we saw New York with friends");
    record.appliedCorrections = {{firstItem, "new york", "New York"}, {secondItem, "york", "York"}};
    const LearningObservation kept = LearningAnalyzer::analyze(record, record.pasted);
    EXPECT_EQ(kept.confirmed, QSet<QUuid> {firstItem});
    EXPECT_TRUE(kept.reverted.isEmpty());

    // A run written partly by a learned correction and partly not teaches nothing.
    const LearningObservation mixed = LearningAnalyzer::analyze(record, "then we sought Newark with friends");
    EXPECT_TRUE(mixed.corrections.isEmpty());
    EXPECT_EQ(mixed.reverted, QSet<QUuid> {firstItem});
}

TEST(LearningObservation, ReplacingALearnedCorrectionLearnsFromWhatWasHeard)
{
    DictationRecord record = dictated("I met Smitt today");
    record.appliedCorrections = {{firstItem, "smith", "Smitt"}};
    const LearningObservation observation = LearningAnalyzer::analyze(record, "I met Smyth today");
    EXPECT_EQ(observation.corrections, (QList<CorrectionCandidate> {yourEdit("smith", "Smyth")}));
    EXPECT_EQ(observation.reverted, QSet<QUuid> {firstItem});
    EXPECT_EQ(observation.lessons(),
              (QStringList {"Heard “smith”, you wrote “Smyth”.", "You undid a learned correction."}));

    // Writing back exactly what the correction replaced teaches nothing new.
    const LearningObservation restored = LearningAnalyzer::analyze(record, "I met smith today");
    EXPECT_TRUE(restored.corrections.isEmpty());
    EXPECT_EQ(restored.reverted, QSet<QUuid> {firstItem});
}

TEST(LearningObservation, RewriteEditsAndOutcome)
{
    const DictationRecord shall = rewritten("we will meet tomorrow at noon", "we shall meet tomorrow at noon");
    const LearningObservation restored = LearningAnalyzer::analyze(shall, "we will meet tomorrow at noon");
    EXPECT_TRUE(restored.corrections.isEmpty());
    EXPECT_EQ(restored.styleEdits, 1);
    EXPECT_EQ(restored.refinement, RefinementOutcome::undone);
    EXPECT_EQ(restored.lessons(), QStringList {"You undid most of the rewriting."});

    const DictationRecord smyth = rewritten("we met smith today", "we met Smyth today");
    const LearningObservation kept = LearningAnalyzer::analyze(smyth, "we met Smyth today");
    EXPECT_EQ(kept.corrections, (QList<CorrectionCandidate> {{"smith", "Smyth", LearningOrigin::refinement}}));
    EXPECT_EQ(kept.recognitionEdits, 0);
    EXPECT_EQ(kept.refinement, RefinementOutcome::kept);
    EXPECT_TRUE(kept.lessons().isEmpty());

    // A rewrite edit the user then changed is not a kept one.
    const LearningObservation changed = LearningAnalyzer::analyze(smyth, "we met Smitty today");
    EXPECT_TRUE(std::none_of(changed.corrections.begin(), changed.corrections.end(),
                             [](const CorrectionCandidate& c) { return c.origin == LearningOrigin::refinement; }));

    const DictationRecord tie = rewritten("we go north today", "we go south today");
    EXPECT_EQ(LearningAnalyzer::analyze(tie, "we go west today").refinement, std::nullopt);

    const LearningObservation plain = LearningAnalyzer::analyze(dictated("we met smith today"), "we met Smyth today");
    EXPECT_EQ(plain.refinement, std::nullopt);
    EXPECT_TRUE(std::none_of(plain.corrections.begin(), plain.corrections.end(),
                             [](const CorrectionCandidate& c) { return c.origin == LearningOrigin::refinement; }));
}

TEST(LearningObservation, TrialPredictions)
{
    struct TrialCase {
        const char* name;
        AppliedCorrection prediction;
        QString pasted;
        QString finalText;
        bool confirmed;
        bool contradicted;
    };
    const std::vector<TrialCase> cases {
        {"user wrote the prediction",
         {firstItem, "gonna", "going to"},
         "we are gonna win",
         "we are going to win",
         true,
         false},
        {"user left the heard words",
         {firstItem, "gonna", "going to"},
         "we are gonna win",
         "we are gonna win!",
         false,
         true},
        {"heard words not pasted", {firstItem, "gonna", "going to"}, "we will win", "we will win big", false, false},
        {"case-only prediction at a sentence start",
         {firstItem, "norway", "Norway"},
         "norway is big",
         "norway is big",
         false,
         false},
        {"case-only prediction mid-sentence",
         {firstItem, "norway", "Norway"},
         "we love norway a lot",
         "we love Norway a lot",
         true,
         false},
    };
    for (const TrialCase& testCase : cases) {
        DictationRecord record = dictated(testCase.pasted);
        record.trialPredictions = {testCase.prediction};
        const LearningObservation observation = LearningAnalyzer::analyze(record, testCase.finalText);
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(observation.trialConfirmed.contains(firstItem), testCase.confirmed);
        EXPECT_EQ(observation.trialContradicted.contains(firstItem), testCase.contradicted);
    }
}

TEST(LearningObservation, HintTermsHoldOrMisfireOnlyWhenTheEngineProducedThem)
{
    DictationRecord record = dictated("we met Kelmora people today");
    record.hintTerms = {{firstItem, "Kelmora"}, {secondItem, "Tarvik"}};
    const LearningObservation held = LearningAnalyzer::analyze(record, "we met kelmora people today");
    EXPECT_EQ(held.hintConfirmed, QSet<QUuid> {firstItem});
    EXPECT_TRUE(held.hintMisfires.isEmpty());

    const LearningObservation removed = LearningAnalyzer::analyze(record, "we met people today");
    EXPECT_TRUE(removed.hintConfirmed.isEmpty());
    EXPECT_EQ(removed.hintMisfires, QSet<QUuid> {firstItem});
}

TEST(LearningObservation, StyleHabitsWeighWhatTheUserChanged)
{
    const LearningObservation observation = LearningAnalyzer::analyze(dictated("see you then"), "See you then.");
    const std::map<StyleTrait, TraitObservation> expected {
        {StyleTrait::finalPeriod, {true, 1.0}},
        {StyleTrait::initialCapital, {true, 1.0}},
    };
    EXPECT_EQ(observation.traits, expected);

    const LearningObservation unchanged = LearningAnalyzer::analyze(dictated("See you then."), "See you then.");
    EXPECT_EQ(unchanged.traits.at(StyleTrait::finalPeriod), (TraitObservation {true, 0.25}));
    EXPECT_EQ(unchanged.styleEdits, 0);
}

TEST(LearningObservation, LessonsComeInAFixedOrder)
{
    LearningObservation observation;
    observation.corrections = {yourEdit("smith", "Smyth"), {"teh", "the", LearningOrigin::refinement}};
    observation.traits = {
        {StyleTrait::bulletLists, {true, 1.0}},
        {StyleTrait::paragraphBreaks, {false, 1.0}},
        {StyleTrait::initialCapital, {false, 1.0}},
        {StyleTrait::finalPeriod, {false, 1.0}},
    };
    observation.reverted = {firstItem, secondItem};
    observation.refinement = RefinementOutcome::undone;
    EXPECT_EQ(observation.lessons(),
              (QStringList {
                  "Heard “smith”, you wrote “Smyth”.",
                  "You removed the full stop at the end.",
                  "You started with a lowercase letter.",
                  "You joined the text into one paragraph.",
                  "You turned a list into bullet points.",
                  "You undid 2 learned corrections.",
                  "You undid most of the rewriting.",
              }));

    observation.traits = {
        {StyleTrait::finalPeriod, {true, 0.25}},
        {StyleTrait::initialCapital, {true, 1.0}},
        {StyleTrait::paragraphBreaks, {true, 1.0}},
        {StyleTrait::bulletLists, {false, 1.0}},
    };
    observation.reverted = {};
    observation.refinement = RefinementOutcome::kept;
    EXPECT_EQ(observation.lessons(),
              (QStringList {
                  "Heard “smith”, you wrote “Smyth”.",
                  "You capitalized the first letter.",
                  "You split the text into paragraphs.",
                  "You turned bullet points into sentences.",
              }));

    observation.isRewrite = true;
    EXPECT_TRUE(observation.lessons().isEmpty());
}
