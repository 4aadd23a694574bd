#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/WhisperModelNames.h"
#include "Support/FakeSpeechEngine.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "TaskLaunch.h"
#include "Utilities/DefaultsStore.h"

#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SelectedModelWarmupServiceTest : public testing::Test {
protected:
    SelectedModelWarmupServiceTest() { engine.holdsLoads = true; }

    void select(const QString& variant) { defaults.setValue(SelectedModelWarmupService::selectedModelKey, variant); }
    void changeUnrelatedSetting() { defaults.setValue("showMenuBarIcon", !defaults.boolValue("showMenuBarIcon")); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    FakeSpeechEngine engine;
    QSet<QString> downloaded {tiny, small};
    int downloadChecks = 0;
    std::unique_ptr<SelectedModelWarmupService> service = std::make_unique<SelectedModelWarmupService>(
        defaults,
        [this](const QString& variant) {
            ++downloadChecks;
            return downloaded.contains(variant);
        },
        [this](QString variant) { return engine.loadModel(std::move(variant)); });
};

}

TEST_F(SelectedModelWarmupServiceTest, NothingSelectedOrNotDownloadedLoadsNothing)
{
    service->start();
    settle();
    EXPECT_TRUE(engine.loads.isEmpty());
    EXPECT_FALSE(service->isWarming());

    downloaded.remove(small);
    select(small);
    settle();
    EXPECT_TRUE(engine.loads.isEmpty());

    // Once its files are complete, the next change of any setting warms it.
    downloaded.insert(small);
    changeUnrelatedSetting();
    ASSERT_TRUE(eventually([&] { return engine.isLoading(); }));
    EXPECT_EQ(engine.loads, QStringList {small});
    engine.finish();
    ASSERT_TRUE(eventually([&] { return !service->isWarming(); }));
}

TEST_F(SelectedModelWarmupServiceTest, WithoutACheckerNothingCountsAsDownloaded)
{
    SelectedModelWarmupService unchecked(defaults, {}, [this](QString variant) { return engine.loadModel(variant); });
    select(tiny);
    unchecked.start();
    settle();
    EXPECT_TRUE(engine.loads.isEmpty());
}

TEST_F(SelectedModelWarmupServiceTest, ASelectionChangedDuringALoadIsLoadedInTheNextPass)
{
    LogCapture log;
    select(tiny);
    service->start();
    ASSERT_TRUE(eventually([&] { return engine.isLoading(); }));
    EXPECT_TRUE(service->isWarming());

    select(small);
    settle();
    EXPECT_EQ(engine.loads, QStringList {tiny}) << "one warming task at a time";

    engine.finish();
    ASSERT_TRUE(eventually([&] { return engine.loads.size() == 2; }));
    EXPECT_EQ(service->readyVariant(), std::nullopt) << "the model loaded was no longer the selected one";

    engine.finish();
    ASSERT_TRUE(eventually([&] { return !service->isWarming(); }));
    EXPECT_EQ(engine.loads, (QStringList {tiny, small}));
    EXPECT_EQ(service->readyVariant(), small);
    EXPECT_TRUE(log.contains("🔍 Selected transcription model is ready"));
}

TEST_F(SelectedModelWarmupServiceTest, ABurstOfChangesDuringALoadGivesOneMorePass)
{
    select(tiny);
    service->start();
    ASSERT_TRUE(eventually([&] { return engine.isLoading(); }));
    for (int change = 0; change < 5; ++change) {
        changeUnrelatedSetting();
    }
    settle();
    const int checksBeforeTheLoadEnded = downloadChecks;

    engine.finish();
    ASSERT_TRUE(eventually([&] { return !service->isWarming(); }));
    EXPECT_EQ(downloadChecks, checksBeforeTheLoadEnded + 1) << "one pass looked at the selection again";
    EXPECT_EQ(engine.loads, QStringList {tiny});
    EXPECT_EQ(service->readyVariant(), tiny);

    // A ready model is not loaded again when something else changes.
    changeUnrelatedSetting();
    settle();
    EXPECT_EQ(engine.loads, QStringList {tiny});
}

TEST_F(SelectedModelWarmupServiceTest, AFailedLoadIsLoggedAndTriedAgainAtTheNextChange)
{
    LogCapture log;
    select(tiny);
    service->start();
    ASSERT_TRUE(eventually([&] { return engine.isLoading(); }));

    engine.finish(std::make_exception_ptr(FakeEngineError("not enough memory")));
    ASSERT_TRUE(eventually([&] { return !service->isWarming(); }));
    EXPECT_TRUE(log.contains("⚠️ Selected transcription model could not be preloaded"));
    EXPECT_EQ(service->readyVariant(), std::nullopt);

    changeUnrelatedSetting();
    ASSERT_TRUE(eventually([&] { return engine.loads.size() == 2; }));
    engine.finish();
    ASSERT_TRUE(eventually([&] { return !service->isWarming(); }));
    EXPECT_EQ(service->readyVariant(), tiny);
}

TEST_F(SelectedModelWarmupServiceTest, AServiceGoneDuringALoadIsLeftAlone)
{
    select(tiny);
    service->start();
    ASSERT_TRUE(eventually([&] { return engine.isLoading(); }));

    service.reset();
    engine.finish();
    ASSERT_TRUE(eventually([&] { return engine.isInitialized(); }));
    changeUnrelatedSetting();
    settle();
    EXPECT_EQ(engine.loads, QStringList {tiny});
}
