#include "Constants/AppSignals.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/LearningTestValues.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/PrivateJSONFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString learningFile = QStringLiteral("Learning/learning.json");
const QString samplesFile = QStringLiteral("Learning/samples.json");

LearningSample sampleFrom(const std::optional<QUuid>& historyID, const std::optional<QDateTime>& expires = {})
{
    LearningSample sample;
    sample.historyID = historyID;
    sample.date = QDateTime::currentDateTimeUtc();
    sample.scope = chatEnglish;
    sample.transcript = "hello there";
    sample.finished = "Hello there.";
    if (expires) {
        sample.context = SampleContext("before", "", "", std::nullopt, *expires);
    }
    return sample;
}

StyleExample exampleFrom(const QUuid& historyID)
{
    return StyleExample(chatEnglish, historyID, "hello there", "Hello there.", QDateTime::currentDateTimeUtc());
}

class LearningStoreFiles : public ::testing::Test {
protected:
    std::unique_ptr<LearningStore> makeStore(bool withFile = true)
    {
        return std::make_unique<LearningStore>(
            withFile ? std::optional<QString>(folder.filePath(learningFile)) : std::nullopt, history,
            QDateTime::currentDateTimeUtc(), [](const std::optional<QString>&) { return true; },
            [](const QString&, const QString&) { return false; });
    }

    void writeSamples(const std::vector<LearningSample>& samples) const
    {
        folder.writeFile(samplesFile, *PrivateJSONFile::encode(LearningSamples {1, samples}));
    }

    void writeState(const LearningState& state) const
    {
        folder.writeFile(learningFile, *PrivateJSONFile::encode(state));
    }

    LearningState storedState() const { return Json::parse(folder.readFile(learningFile))->get<LearningState>(); }

    LearningSamples storedSamples() const { return Json::parse(folder.readFile(samplesFile))->get<LearningSamples>(); }

    TemporaryFolder folder;
    PromptHistoryStore history {std::nullopt};
};

}

TEST_F(LearningStoreFiles, WithoutAFileTheStoreLearnsInMemoryOnly)
{
    auto store = makeStore(false);
    store->forgetExamples({QUuid::createUuid()});
    store->reset();
    store->flush();
    EXPECT_TRUE(folder.entries().isEmpty());
    EXPECT_EQ(store->styleGeneration(), 1);
}

TEST_F(LearningStoreFiles, TheFirstChangeCreatesThePrivateFolderAndFiles)
{
    auto store = makeStore();
    EXPECT_FALSE(folder.exists("Learning"));
    store->reset();
    store->flush();
    EXPECT_EQ(storedState(), LearningState());
    EXPECT_EQ(storedSamples(), LearningSamples());
    EXPECT_EQ(posixMode(folder.filePath("Learning")) & 0777, 0700u);
    EXPECT_EQ(posixMode(folder.filePath(learningFile)) & 0777, 0600u);
}

TEST_F(LearningStoreFiles, StoredDocumentsAreRead)
{
    LearningState state;
    state.examples.push_back(exampleFrom(QUuid::createUuid()));
    writeState(state);
    writeSamples({sampleFrom(QUuid::createUuid())});
    auto store = makeStore();
    EXPECT_EQ(store->state(), state);
    ASSERT_EQ(store->samples().samples.size(), 1u);
}

TEST_F(LearningStoreFiles, ANewerFileIsLeftAloneWhileTheOtherIsWritten)
{
    const QByteArray newer = R"({"version":2,"items":[]})";
    for (const QString& aloneFile : {learningFile, samplesFile}) {
        folder.writeFile(aloneFile, newer);
        const QString otherFile = aloneFile == learningFile ? samplesFile : learningFile;
        QFile::remove(folder.filePath(otherFile));
        {
            auto store = makeStore();
            EXPECT_EQ(store->state(), LearningState());
            EXPECT_EQ(store->samples(), LearningSamples());
            store->reset();
            store->flush();
        }
        EXPECT_EQ(folder.readFile(aloneFile), newer) << aloneFile.toStdString();
        EXPECT_TRUE(folder.exists(otherFile)) << aloneFile.toStdString();
    }
}

TEST_F(LearningStoreFiles, AnUndecodableLearningFileIsSetAsideAndSamplesAreDeleted)
{
    folder.writeFile(learningFile, "not json");
    folder.writeFile(samplesFile, R"({"samples":[]})");
    auto store = makeStore();
    const QStringList setAside =
        folder.entries("Learning").filter(QRegularExpression(R"(^learning\.unreadable-\d+\.json$)"));
    EXPECT_EQ(setAside.size(), 1);
    EXPECT_FALSE(folder.exists(learningFile));
    EXPECT_FALSE(folder.exists(samplesFile));
    store->reset();
    store->flush();
    EXPECT_TRUE(folder.exists(learningFile));
    EXPECT_TRUE(folder.exists(samplesFile));
}

TEST_F(LearningStoreFiles, ABurstOfChangesIsWrittenOnceAfterAQuietSecond)
{
    auto store = makeStore();
    for (int index = 0; index < 10; ++index) {
        store->reset();
    }
    QTest::qWait(500);
    EXPECT_FALSE(folder.exists(learningFile));
    ASSERT_TRUE(QTest::qWaitFor([&] { return folder.exists(learningFile); }, 5000));
    const QDateTime written = QFileInfo(folder.filePath(learningFile)).lastModified();
    QTest::qWait(1300);
    EXPECT_EQ(QFileInfo(folder.filePath(learningFile)).lastModified(), written);
}

TEST_F(LearningStoreFiles, ResetForgetsEverythingAndRaisesTheStyleGeneration)
{
    LearningState state;
    state.examples.push_back(exampleFrom(QUuid::createUuid()));
    writeState(state);
    writeSamples({sampleFrom(QUuid::createUuid())});
    history.recordLearned(chatEnglish, "- End the text with a full stop.", std::nullopt, std::vector<QString>(),
                          QDateTime::currentDateTimeUtc());
    auto store = makeStore();
    QSignalSpy stateChanges(store.get(), &LearningStore::stateChanged);
    store->reset();
    store->flush();
    EXPECT_EQ(store->styleGeneration(), 1);
    EXPECT_EQ(stateChanges.count(), 1);
    EXPECT_EQ(storedState(), LearningState());
    EXPECT_TRUE(storedSamples().samples.empty());
    EXPECT_TRUE(history.revisions().empty());
}

TEST_F(LearningStoreFiles, RemovedHistoryEntriesTakeTheirExamplesAndSamples)
{
    const QUuid removed = QUuid::createUuid();
    const QUuid onlySample = QUuid::createUuid();
    const QUuid kept = QUuid::createUuid();
    LearningState state;
    state.examples = {exampleFrom(removed), exampleFrom(kept)};
    writeState(state);
    writeSamples({sampleFrom(removed), sampleFrom(onlySample), sampleFrom(std::nullopt), sampleFrom(kept)});
    auto store = makeStore();

    emit AppSignals::shared().historyItemsRemoved({removed});
    EXPECT_EQ(store->styleGeneration(), 2);
    emit AppSignals::shared().historyItemsRemoved({onlySample});
    EXPECT_EQ(store->styleGeneration(), 3);
    emit AppSignals::shared().historyItemsRemoved({});
    EXPECT_EQ(store->styleGeneration(), 3);
    store->flush();
    ASSERT_EQ(storedState().examples.size(), 1u);
    EXPECT_EQ(storedState().examples.front().historyID, kept);
    EXPECT_EQ(storedSamples().samples.size(), 2u);
}

TEST_F(LearningStoreFiles, ContextsExpireAtCreationAndWhileTheAppRuns)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    writeSamples({sampleFrom(std::nullopt, now.addSecs(-1)), sampleFrom(std::nullopt, now.addMSecs(600)),
                  sampleFrom(std::nullopt, now.addDays(3))});
    auto store = makeStore();
    EXPECT_FALSE(store->samples().samples[0].context.has_value());
    ASSERT_TRUE(store->samples().samples[1].context.has_value());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !store->samples().samples[1].context.has_value(); }, 5000));
    store->flush();
    const LearningSamples stored = storedSamples();
    EXPECT_FALSE(stored.samples[1].context.has_value());
    EXPECT_TRUE(stored.samples[2].context.has_value());
    EXPECT_EQ(stored.samples[1].transcript, "hello there");
}

TEST_F(LearningStoreFiles, TheExpressionCacheIsEmptiedPastSixHundred)
{
    LearningState state;
    for (int index = 0; index < 602; ++index) {
        LearnedItem item(LearnedItemKind::correction, QString("word%1").arg(index), "w", "en", LearningOrigin::yourEdit,
                         QDateTime::currentDateTimeUtc());
        item.status = LearnedItemStatus::active;
        state.items.push_back(item);
    }
    writeState(state);
    auto store = makeStore();
    EXPECT_EQ(store->correct("word5 word601", "EN ").text, "w w");
    // The 602nd expression found 601 cached, emptied the cache and was kept alone.
    EXPECT_EQ(store->cachedExpressionCount(), 1);
    EXPECT_EQ(store->correct("word5 word601", "en").text, "w w");
    EXPECT_EQ(store->correct("word5", "auto").text, "word5");
}
