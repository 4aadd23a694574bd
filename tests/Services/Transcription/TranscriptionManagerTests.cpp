#include "Models/LearningSettings.h"
#include "Services/DictionaryService.h"
#include "Services/Transcription/TranscriptionLearning.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Services/Transcription/WhisperModelNames.h"
#include "Support/FakeSpeechEngine.h"
#include "Support/TemporaryFolder.h"
#include "TaskLaunch.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/SmartTrailingPunctuation.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const QString parakeetV3 = QStringLiteral("parakeet-tdt-0.6b-v3");
const QString parakeetV2 = QStringLiteral("parakeet-tdt-0.6b-v2");

// Learned corrections as the learning store makes them: each heard word becomes its written form.
class FakeLearning : public TranscriptionLearning {
public:
    QList<HintTerm> hintTerms(const QString& language, const QDateTime& now) override
    {
        hintRequests.append({language, now});
        return terms;
    }

    Corrected correct(const QString& transcript, const QString& language) override
    {
        corrected.append({transcript, language});
        Corrected result {transcript, {}, trials};
        for (const AppliedCorrection& correction : corrections) {
            if (result.text.contains(correction.heard)) {
                result.text.replace(correction.heard, correction.written);
                result.appliedCorrections.append(correction);
            }
        }
        return result;
    }

    QList<HintTerm> terms;
    QList<AppliedCorrection> corrections;
    QList<AppliedCorrection> trials;
    QList<std::pair<QString, QDateTime>> hintRequests;
    QList<std::pair<QString, QString>> corrected;
};

class TranscriptionManagerTest : public testing::Test {
protected:
    void loadNow(const QString& variant)
    {
        const bool held = whisper.holdsLoads;
        whisper.holdsLoads = parakeet.holdsLoads = false;
        awaitTask(manager.loadModel(variant));
        whisper.holdsLoads = parakeet.holdsLoads = held;
    }

    void useDictionary(const QString& trigger, const QString& replacement)
    {
        DictionaryService dictionary(defaults);
        dictionary.addEntry(trigger, replacement, true);
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    FakeSpeechEngine whisper;
    FakeSpeechEngine parakeet;
    FakeLearning learning;
    const QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
    TranscriptionManager manager {&whisper, &parakeet, defaults, &learning, [this] { return now; }};
};

}

TEST_F(TranscriptionManagerTest, LoadingTheLoadedVariantStartsNothing)
{
    loadNow(tiny);
    QSignalSpy variantChanges(&manager, &TranscriptionManager::activeLoadVariantChanged);

    const auto again = launch(manager.loadModel(tiny));

    EXPECT_TRUE(again->isDone);
    EXPECT_EQ(whisper.loads, QStringList {tiny});
    EXPECT_EQ(variantChanges.count(), 0);
    EXPECT_TRUE(manager.isLoaded(tiny));
}

TEST_F(TranscriptionManagerTest, TwoRequestsForOneVariantShareOneLoad)
{
    whisper.holdsLoads = true;
    const auto first = launch(manager.loadModel(tiny));
    const auto second = launch(manager.loadModel(tiny));
    ASSERT_TRUE(eventually([&] { return whisper.isLoading(); }));

    EXPECT_TRUE(manager.isLoading(tiny));
    EXPECT_FALSE(manager.isLoading(small));
    EXPECT_TRUE(manager.isLoading());
    EXPECT_EQ(manager.loadingStage(), "Loading " + tiny);

    whisper.finish();
    ASSERT_TRUE(eventually([&] { return first->isDone && second->isDone; }));
    EXPECT_EQ(failureOf(*first), "");
    EXPECT_EQ(failureOf(*second), "");
    EXPECT_EQ(whisper.loads, QStringList {tiny});
    EXPECT_TRUE(manager.isLoaded(tiny));
    EXPECT_FALSE(manager.isLoading(tiny));
    EXPECT_FALSE(manager.isLoading(QString())) << "no load is in flight, not even of no variant";
    EXPECT_EQ(manager.activeLoadVariant(), "");
}

TEST_F(TranscriptionManagerTest, ASecondVariantWaitsForTheFirstAndThenLoadsItsOwn)
{
    whisper.holdsLoads = true;
    const auto first = launch(manager.loadModel(tiny));
    ASSERT_TRUE(eventually([&] { return whisper.isLoading(); }));
    const auto second = launch(manager.loadModel(small));
    settle();
    EXPECT_EQ(whisper.loads, QStringList {tiny}) << "the second request waits for the load in flight";
    EXPECT_TRUE(manager.isLoading(tiny));

    whisper.finish();
    ASSERT_TRUE(eventually([&] { return first->isDone && whisper.loads.size() == 2; }));
    EXPECT_EQ(failureOf(*first), "");
    EXPECT_TRUE(manager.isLoading(small));
    EXPECT_FALSE(second->isDone);

    whisper.finish();
    ASSERT_TRUE(eventually([&] { return second->isDone; }));
    EXPECT_EQ(failureOf(*second), "");
    EXPECT_EQ(whisper.loads, (QStringList {tiny, small}));
    EXPECT_TRUE(manager.isLoaded(small));
}

TEST_F(TranscriptionManagerTest, AFailedLoadFailsEveryoneWaitingForItWithItsError)
{
    whisper.holdsLoads = true;
    const auto first = launch(manager.loadModel(tiny));
    const auto sameVariant = launch(manager.loadModel(tiny));
    const auto otherVariant = launch(manager.loadModel(small));
    ASSERT_TRUE(eventually([&] { return whisper.isLoading(); }));

    whisper.finish(std::make_exception_ptr(FakeEngineError("out of memory")));
    ASSERT_TRUE(eventually([&] { return first->isDone && sameVariant->isDone && otherVariant->isDone; }));

    EXPECT_EQ(failureOf(*first), "out of memory");
    EXPECT_EQ(failureOf(*sameVariant), "out of memory");
    EXPECT_EQ(failureOf(*otherVariant), "out of memory");
    EXPECT_EQ(whisper.loads, QStringList {tiny}) << "the waiting request starts no load of its own";
    EXPECT_FALSE(manager.isLoaded(small));
    EXPECT_EQ(manager.activeLoadVariant(), "");

    // The bookkeeping is idle again: the next request loads.
    loadNow(small);
    EXPECT_TRUE(manager.isLoaded(small));
}

TEST_F(TranscriptionManagerTest, ALoadOfTheOtherKindSwitchesEnginesOnlyWhenItSucceeds)
{
    loadNow(tiny);
    QSignalSpy kindChanges(&manager, &TranscriptionManager::activeKindChanged);
    QSignalSpy variantShown(&manager, &TranscriptionManager::currentModelVariantChanged);

    parakeet.holdsLoads = true;
    const auto switching = launch(manager.loadModel(parakeetV3));
    ASSERT_TRUE(eventually([&] { return parakeet.isLoading(); }));
    EXPECT_EQ(manager.activeKind(), TranscriptionEngineKind::whisper) << "the switch waits for the load";
    EXPECT_FALSE(manager.isLoading()) << "the state shown is still the Whisper engine's";
    EXPECT_TRUE(manager.isLoaded(tiny));

    parakeet.finish();
    ASSERT_TRUE(eventually([&] { return switching->isDone; }));
    EXPECT_EQ(failureOf(*switching), "");
    EXPECT_EQ(manager.activeKind(), TranscriptionEngineKind::parakeet);
    EXPECT_EQ(kindChanges.count(), 1);
    EXPECT_EQ(whisper.unloads, 1);
    EXPECT_FALSE(whisper.isInitialized());
    EXPECT_TRUE(manager.isLoaded(parakeetV3));
    EXPECT_EQ(manager.currentModelVariant(), parakeetV3);
    EXPECT_EQ(variantShown.count(), 1);

    // A failed load back to Whisper leaves the Parakeet engine active with its model.
    whisper.holdsLoads = true;
    const auto failing = launch(manager.loadModel(tiny));
    ASSERT_TRUE(eventually([&] { return whisper.isLoading(); }));
    whisper.finish(std::make_exception_ptr(FakeEngineError("model file damaged")));
    ASSERT_TRUE(eventually([&] { return failing->isDone; }));
    EXPECT_EQ(failureOf(*failing), "model file damaged");
    EXPECT_EQ(manager.activeKind(), TranscriptionEngineKind::parakeet);
    EXPECT_TRUE(manager.isLoaded(parakeetV3));
    EXPECT_EQ(parakeet.unloads, 0);

    // A failed load of another Parakeet variant leaves no Parakeet model, and Parakeet active.
    parakeet.holdsLoads = true;
    const auto replacing = launch(manager.loadModel(parakeetV2));
    ASSERT_TRUE(eventually([&] { return parakeet.isLoading(); }));
    parakeet.finish(std::make_exception_ptr(FakeEngineError("missing files")));
    ASSERT_TRUE(eventually([&] { return replacing->isDone; }));
    EXPECT_EQ(manager.activeKind(), TranscriptionEngineKind::parakeet);
    EXPECT_FALSE(manager.isInitialized());
}

TEST_F(TranscriptionManagerTest, UnloadWaitsForALoadAndDeclinesDuringARecognition)
{
    parakeet.holdsLoads = true;
    const auto loading = launch(manager.loadModel(parakeetV3));
    const auto unloading = launch(manager.unloadModel());
    ASSERT_TRUE(eventually([&] { return parakeet.isLoading(); }));
    settle();
    EXPECT_FALSE(unloading->isDone);

    parakeet.finish();
    ASSERT_TRUE(eventually([&] { return unloading->isDone; }));
    EXPECT_EQ(parakeet.unloads, 1) << "the engine that became active is the one unloaded";
    EXPECT_FALSE(manager.isInitialized());

    loadNow(parakeetV3);
    parakeet.holdsRecognitions = true;
    const auto recognition = launch(manager.transcribeDictation("a.wav", "en", std::nullopt, false, nullptr));
    ASSERT_TRUE(manager.isTranscribing());
    awaitTask(manager.unloadModel());
    EXPECT_EQ(parakeet.unloads, 1) << "the engine is not even asked";
    EXPECT_TRUE(manager.isLoaded(parakeetV3));
    parakeet.finish();
    ASSERT_TRUE(eventually([&] { return recognition->isDone; }));
}

TEST_F(TranscriptionManagerTest, ADictationRunsCorrectionsThenDictionaryThenPunctuation)
{
    loadNow(tiny);
    const HintTerm term {QUuid::createUuid(), "Jon Ellingsen"};
    const AppliedCorrection jon {QUuid::createUuid(), "jon", "john"};
    const AppliedCorrection trial {QUuid::createUuid(), "mail", "e-mail"};
    learning.terms = {term};
    learning.corrections = {jon};
    learning.trials = {trial};
    // Each stage only matches what the one before it wrote.
    useDictionary("john", "john@example.com");
    whisper.transcript = EngineTranscript {"jon.", {"jon"}};
    WritingContextSnapshot context;
    context.windowTitle = "Inbox";

    const DictationTranscript result =
        awaitTask(manager.transcribeDictation("rec.wav", "en", context, true, &learning));

    EXPECT_EQ(result.engineText, "jon.");
    EXPECT_EQ(result.transcript, "john@example.com");
    EXPECT_EQ(result.appliedCorrections, QList<AppliedCorrection> {jon});
    EXPECT_EQ(result.trialPredictions, QList<AppliedCorrection> {trial});
    EXPECT_EQ(result.hintTerms, QList<HintTerm> {term});
    EXPECT_EQ(result.uncertainWords, QSet<QString> {"jon"});
    EXPECT_EQ(learning.hintRequests, (QList<std::pair<QString, QDateTime>> {{"en", now}}));
    EXPECT_EQ(learning.corrected, (QList<std::pair<QString, QString>> {{"jon.", "en"}}));
    ASSERT_EQ(whisper.recognitions.size(), 1u);
    EXPECT_EQ(whisper.recognitions[0].audioFile, "rec.wav");
    EXPECT_EQ(whisper.recognitions[0].vocabulary, QStringList {"Jon Ellingsen"});
    EXPECT_EQ(whisper.recognitions[0].context, context);

    defaults.setValue(SmartTrailingPunctuation::settingKey, false);
    EXPECT_EQ(awaitTask(manager.transcribeDictation("rec.wav", "en", std::nullopt, true, &learning)).transcript,
              "john@example.com.");
}

TEST_F(TranscriptionManagerTest, LearningOffOrAParakeetModelGetsNoHintTerms)
{
    learning.terms = {HintTerm {QUuid::createUuid(), "Tarvik"}};
    learning.corrections = {AppliedCorrection {QUuid::createUuid(), "hello", "hallo"}};
    whisper.transcript = parakeet.transcript = EngineTranscript {"hello there", {}};

    loadNow(tiny);
    const DictationTranscript unlearned =
        awaitTask(manager.transcribeDictation("a.wav", "en", std::nullopt, false, &learning));
    EXPECT_EQ(unlearned.transcript, "hello there");
    EXPECT_TRUE(unlearned.hintTerms.isEmpty());
    EXPECT_TRUE(unlearned.appliedCorrections.isEmpty());
    EXPECT_TRUE(whisper.recognitions.back().vocabulary.isEmpty());
    EXPECT_TRUE(learning.hintRequests.isEmpty());
    EXPECT_TRUE(learning.corrected.isEmpty());

    loadNow(parakeetV3);
    const DictationTranscript parakeetResult =
        awaitTask(manager.transcribeDictation("a.wav", "en", std::nullopt, true, &learning));
    EXPECT_EQ(parakeet.recognitions.size(), 1u);
    EXPECT_TRUE(parakeet.recognitions.back().vocabulary.isEmpty());
    EXPECT_TRUE(parakeetResult.hintTerms.isEmpty());
    EXPECT_EQ(parakeetResult.transcript, "hallo there") << "learned corrections still apply";
}

TEST_F(TranscriptionManagerTest, AFailedRecognitionFailsWithTheEngineErrorAndAppliesNothing)
{
    loadNow(tiny);
    whisper.recognitionError = std::make_exception_ptr(FakeEngineError("Audio file not found"));

    EXPECT_THROW(
        {
            try {
                awaitTask(manager.transcribeDictation("gone.wav", "en", std::nullopt, true, &learning));
            } catch (const FakeEngineError& error) {
                EXPECT_STREQ(error.what(), "Audio file not found");
                throw;
            }
        },
        FakeEngineError);
    EXPECT_TRUE(learning.corrected.isEmpty());
}

TEST_F(TranscriptionManagerTest, TranscribingAFileFollowsTheLearningSettingsAndAnswersTheTextAlone)
{
    loadNow(tiny);
    learning.corrections = {AppliedCorrection {QUuid::createUuid(), "tarvick", "Tarvik"}};
    whisper.transcript = EngineTranscript {"tarvick works", {"tarvick"}};

    EXPECT_EQ(awaitTask(manager.transcribe("a.wav", "auto", std::nullopt)), "tarvick works")
        << "learning follows rewriting, which is off";

    LearningSettings settings;
    settings.choice = true;
    settings.save(defaults);
    EXPECT_EQ(awaitTask(manager.transcribe("a.wav", "auto", std::nullopt)), "Tarvik works");
}

TEST_F(TranscriptionManagerTest, AMissingEngineFailsItsLoadsPlainly)
{
    TranscriptionManager whisperOnly(&whisper, nullptr, defaults);

    EXPECT_THROW(awaitTask(whisperOnly.loadModel(parakeetV3)), TranscriptionManager::EngineUnavailable);
    EXPECT_EQ(whisperOnly.activeLoadVariant(), "");
    awaitTask(whisperOnly.loadModel(tiny));
    EXPECT_TRUE(whisperOnly.isLoaded(tiny));
}
