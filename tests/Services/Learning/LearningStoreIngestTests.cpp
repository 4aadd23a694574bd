#include "Services/Learning/LearningStore.h"
#include "Services/Learning/LearningTestValues.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Support/TemporaryFolder.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

const QSet<QString> knownWords {"their", "there", "house", "hello"};

DictationRecord record(const QString& transcript = "teh house")
{
    DictationRecord record;
    record.historyID = QUuid::createUuid();
    record.scope = chatEnglish;
    record.transcript = transcript;
    record.pasted = transcript;
    record.refinementAttempted = true;
    record.bundleIdentifier = "org.example.chat";
    return record;
}

LearningObservation observing(std::initializer_list<CorrectionCandidate> candidates)
{
    LearningObservation observation;
    observation.corrections = candidates;
    observation.words = 2;
    return observation;
}

class LearningStoreIngest : public ::testing::Test {
protected:
    LearningStoreIngest()
        : store(
            std::nullopt, history, learningNow, [this](const std::optional<QString>&) { return consent; },
            [this](const QString& word, const QString& language) {
                asked.append(word);
                return language == "en" && knownWords.contains(word);
            })
    {
    }

    PromptHistoryStore history {std::nullopt};
    bool consent = true;
    QStringList asked;
    LearningStore store;
};

}

TEST_F(LearningStoreIngest, WordSwapsAreMarkedAndARewritesSwapsDropped)
{
    const LearningObservation taken =
        store.ingest(record(), "the house",
                     observing({{"their", "there,", LearningOrigin::yourEdit, false},
                                {"their", "there", LearningOrigin::refinement, false},
                                {"kubernetis", "Kubernetes", LearningOrigin::refinement, true},
                                {"their  house", "there house", LearningOrigin::yourEdit, false}}),
                     learningNow);
    ASSERT_EQ(taken.corrections.size(), 3);
    EXPECT_EQ(taken.corrections[0], (CorrectionCandidate {"their", "there,", LearningOrigin::yourEdit, true}));
    EXPECT_EQ(taken.corrections[1],
              (CorrectionCandidate {"kubernetis", "Kubernetes", LearningOrigin::refinement, false}));
    EXPECT_TRUE(taken.corrections[2].isWordSwap);
    EXPECT_EQ(store.state().items.front().isWordSwap, true);
    // The heard words, then the bare written words, stopping at the first unknown one.
    EXPECT_EQ(asked,
              (QStringList {"their", "there", "their", "there", "kubernetis", "their", "house", "there", "house"}));
}

TEST_F(LearningStoreIngest, WithoutADictionaryNothingIsAWordSwap)
{
    DictationRecord norwegian = record();
    norwegian.scope = LearningScope(InterfaceSurface::chat, "no");
    const LearningObservation taken = store.ingest(
        norwegian, "the house", observing({{"their", "there", LearningOrigin::refinement, false}}), learningNow);
    ASSERT_EQ(taken.corrections.size(), 1);
    EXPECT_FALSE(taken.corrections.front().isWordSwap);
}

TEST_F(LearningStoreIngest, OnlyAChangedStateIsPublished)
{
    QSignalSpy changes(&store, &LearningStore::stateChanged);
    LearningObservation rewrite;
    rewrite.isRewrite = true;
    store.ingest(record(), "something else entirely", rewrite, learningNow);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(store.state(), LearningState());

    store.ingest(record(), "the house", observing({{"teh", "the", LearningOrigin::yourEdit, false}}), learningNow);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(store.state().stats.size(), 1u);
}

TEST_F(LearningStoreIngest, WithoutAnObservationTheDictationIsAnalysed)
{
    const LearningObservation taken = store.ingest(record("teh house"), "the house", std::nullopt, learningNow);
    EXPECT_EQ(taken.words, 2);
    EXPECT_FALSE(store.state().stats.empty());
}

TEST_F(LearningStoreIngest, SamplesAreKeptForRewrittenDictationsWithinTheirLimits)
{
    struct Case {
        const char* what;
        std::function<void(DictationRecord&, QString&, LearningObservation&)> change;
        bool kept;
    };
    const QString longest = QString(1500, QLatin1Char('a'));
    const std::vector<Case> cases {
        {"a rewritten dictation", [](DictationRecord&, QString&, LearningObservation&) {}, true},
        {"no rewrite attempted",
         [](DictationRecord& dictation, QString&, LearningObservation&) { dictation.refinementAttempted = false; },
         false},
        {"examples not allowed",
         [](DictationRecord& dictation, QString&, LearningObservation&) { dictation.allowsExamples = false; }, false},
        {"an empty final text", [](DictationRecord&, QString& finalText, LearningObservation&) { finalText = " \n "; },
         false},
        {"1500 characters", [&](DictationRecord&, QString& finalText, LearningObservation&) { finalText = longest; },
         true},
        {"1501 characters",
         [&](DictationRecord&, QString& finalText, LearningObservation&) { finalText = longest + "a"; }, false},
        {"a long rewrite",
         [&](DictationRecord& dictation, QString&, LearningObservation&) { dictation.refined = longest + "a"; }, false},
        {"a related rewrite by the user",
         [](DictationRecord& dictation, QString& finalText, LearningObservation& observation) {
             dictation.pasted = "one two three four";
             finalText = "one two and more words";
             observation.isRewrite = true;
         },
         true},
        {"an unrelated rewrite by the user",
         [](DictationRecord& dictation, QString& finalText, LearningObservation& observation) {
             dictation.pasted = "one two three four";
             finalText = "completely different";
             observation.isRewrite = true;
         },
         false},
    };
    for (const Case& test : cases) {
        PromptHistoryStore history(std::nullopt);
        LearningStore fresh(
            std::nullopt, history, learningNow, [](const std::optional<QString>&) { return true; },
            [](const QString&, const QString&) { return false; });
        DictationRecord dictation = record();
        QString finalText = "The house.";
        LearningObservation observation;
        test.change(dictation, finalText, observation);
        fresh.ingest(dictation, finalText, observation, learningNow);
        EXPECT_EQ(fresh.samples().samples.size(), test.kept ? 1u : 0u) << test.what;
    }
}

TEST_F(LearningStoreIngest, ASampleKeepsItsContextWithConsent)
{
    DictationRecord dictation = record(" teh house ");
    dictation.refined = "The house.";
    dictation.context = WritingContextSnapshot {};
    dictation.context->beforeCursor = "Dear Kari,";
    dictation.context->windowTitle = QString("  ") + QString(200, QLatin1Char('w'));
    store.ingest(dictation, " The house. ", LearningObservation(), learningNow);
    const LearningSample& sample = store.samples().samples.front();
    EXPECT_EQ(sample.transcript, "teh house");
    EXPECT_EQ(sample.finished, "The house.");
    EXPECT_EQ(sample.historyID, dictation.historyID);
    ASSERT_TRUE(sample.context.has_value());
    EXPECT_EQ(sample.context->window, QString(160, QLatin1Char('w')));
    EXPECT_EQ(sample.context->expires, learningNow.addSecs(1'209'600));

    consent = false;
    store.ingest(dictation, "The house.", LearningObservation(), learningNow);
    EXPECT_FALSE(store.samples().samples.back().context.has_value());
    consent = true;
    dictation.context->beforeCursor.clear();
    store.ingest(dictation, "The house.", LearningObservation(), learningNow);
    EXPECT_FALSE(store.samples().samples.back().context.has_value());
}

TEST_F(LearningStoreIngest, SamplesKeepFortyPerScopeAndFourHundredInAll)
{
    DictationRecord other = record("other");
    other.scope = LearningScope(InterfaceSurface::document, "en");
    store.ingest(other, "Other.", LearningObservation(), learningNow);
    for (int index = 0; index < 41; ++index) {
        store.ingest(record(QString("chat %1").arg(index)), "Chat.", LearningObservation(), learningNow);
    }
    ASSERT_EQ(store.samples().samples.size(), 41u);
    EXPECT_EQ(store.samples().samples.front().transcript, "other");
    EXPECT_EQ(store.samples().samples[1].transcript, "chat 1");

    for (int scope = 0; scope < 10; ++scope) {
        for (int index = 0; index < 40; ++index) {
            DictationRecord dictation = record("x");
            dictation.scope = LearningScope(InterfaceSurface::chat, QString("l%1").arg(scope));
            store.ingest(dictation, "X.", LearningObservation(), learningNow);
        }
    }
    ASSERT_EQ(store.samples().samples.size(), 400u);
    EXPECT_EQ(store.samples().samples.front().scope, LearningScope(InterfaceSurface::chat, "l0"));
}

TEST_F(LearningStoreIngest, ContextIsDroppedOnRequest)
{
    DictationRecord dictation = record();
    dictation.context = WritingContextSnapshot {};
    dictation.context->beforeCursor = "Dear Kari,";
    store.ingest(dictation, "The house.", LearningObservation(), learningNow);
    dictation.bundleIdentifier = std::nullopt;
    store.ingest(dictation, "The house.", LearningObservation(), learningNow);

    store.removeContext({"ORG.EXAMPLE.CHAT"});
    EXPECT_FALSE(store.samples().samples[0].context.has_value());
    EXPECT_TRUE(store.samples().samples[1].context.has_value());

    const QUuid second = store.samples().samples[1].id;
    store.markLearned({second}, learningNow.addSecs(60));
    EXPECT_EQ(store.samples().samples[1].learnedAt, learningNow.addSecs(60));
    EXPECT_FALSE(store.samples().samples[1].context.has_value());
    EXPECT_EQ(store.samples(chatEnglish).size(), 2u);
    // A stored scope keeps its language as written, and scopes compare it exactly.
    LearningScope capitals;
    capitals.surface = InterfaceSurface::chat;
    capitals.language = "EN";
    EXPECT_TRUE(store.samples(capitals).empty());
}
