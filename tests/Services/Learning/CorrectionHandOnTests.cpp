#include "Models/LearningSettings.h"
#include "Services/HistoryService.h"
#include "Services/Learning/CorrectionHandOn.h"
#include "Services/Learning/LearningAnalyzer.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

class StyleChecks : public StyleCheckScheduling {
public:
    void scheduleCheck(double seconds) override { delays.push_back(seconds); }
    void dictationStarted() override { }
    void dictationEnded() override { }
    std::vector<double> delays;
};

class KnowledgeIntake : public DictationKnowledgeIntake {
public:
    void dictated(const DictationRecord&, const QString& finalText) override { texts.append(finalText); }
    void dictationStarted() override { }
    void dictationEnded() override { }
    QStringList texts;
};

class CorrectionHandOnTest : public testing::Test {
protected:
    ~CorrectionHandOnTest() override { QThreadPool::globalInstance()->waitForDone(); }

    void setLearning(bool isOn)
    {
        LearningSettings settings = LearningSettings::load(defaults);
        settings.choice = isOn;
        settings.save(defaults);
    }

    DictationRecord dictation(std::optional<QUuid> historyID, bool surfaceIsKnown = true)
    {
        DictationRecord record;
        record.historyID = historyID;
        record.transcript = QStringLiteral("meet me at the cafe");
        record.engineText = record.transcript;
        record.pasted = record.transcript;
        record.scope = LearningScope(InterfaceSurface::chat, QStringLiteral("en"));
        record.surfaceIsKnown = surfaceIsKnown;
        return record;
    }

    std::optional<QUuid> addEntry()
    {
        return history.addItem(QStringLiteral("meet me at the cafe"), 2, std::nullopt, std::nullopt, std::nullopt,
                               HistoryStages {});
    }

    const HistoryStages& stages() const { return *history.items().front().stages; }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    HistoryService history {defaults, folder.path()};
    PromptHistoryStore prompts {std::nullopt};
    LearningStore store {std::nullopt, prompts, QDateTime::currentDateTimeUtc(),
                         [](const std::optional<QString>&) { return false; },
                         [](const QString&, const QString&) { return true; }};
    StyleChecks styleChecks;
    KnowledgeIntake knowledge;
    CorrectionHandOn handOn {defaults, store, history};
};

}

TEST_F(CorrectionHandOnTest, WithLearningOnTheLessonsReachEveryListener)
{
    setLearning(true);
    handOn.styleLearning = &styleChecks;
    handOn.knowledgeLearning = &knowledge;
    const std::optional<QUuid> id = addEntry();
    ASSERT_TRUE(id);
    const DictationRecord record = dictation(id);
    const QString kept = QStringLiteral("meet me at the café");

    handOn.reportFollowing(record, DictationFollowing::sent);
    handOn.deliverLessons(record, kept, LearningAnalyzer::analyze(record, kept));

    EXPECT_EQ(stages().following, QStringLiteral("sent"));
    EXPECT_EQ(history.items().front().surfaceName, QStringLiteral("chat"));
    EXPECT_EQ(stages().finished, kept);
    EXPECT_EQ(styleChecks.delays, std::vector<double> {90});
    EXPECT_EQ(knowledge.texts, QStringList {kept});
}

TEST_F(CorrectionHandOnTest, WithLearningOffNothingIsPassedOn)
{
    setLearning(false);
    handOn.styleLearning = &styleChecks;
    handOn.knowledgeLearning = &knowledge;
    const std::optional<QUuid> id = addEntry();
    const DictationRecord record = dictation(id);

    handOn.reportFollowing(record, DictationFollowing::changed);
    handOn.deliverLessons(record, QStringLiteral("meet me there"), LearningObservation {});

    EXPECT_FALSE(stages().following);
    EXPECT_FALSE(stages().finished);
    EXPECT_TRUE(styleChecks.delays.empty());
    EXPECT_TRUE(knowledge.texts.isEmpty());
}

TEST_F(CorrectionHandOnTest, AnUnconfirmedKindIsReportedWithoutASurfaceAndNoEntryStillLearns)
{
    setLearning(true);
    handOn.knowledgeLearning = &knowledge;
    const std::optional<QUuid> id = addEntry();

    handOn.reportFollowing(dictation(id, false), DictationFollowing::removed);
    handOn.deliverLessons(dictation(std::nullopt), QStringLiteral("meet me there"), LearningObservation {});

    EXPECT_EQ(stages().following, QStringLiteral("removed"));
    EXPECT_NE(history.items().front().surfaceName, QStringLiteral("chat"));
    EXPECT_FALSE(stages().finished);
    EXPECT_EQ(knowledge.texts, QStringList {QStringLiteral("meet me there")});
}
