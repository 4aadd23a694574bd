#include "Views/Components/SpeechModelRowModel.h"

#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Components/SpeechModelRowFakes.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Action = SpeechModelRowModel::Action;
using Controls = SpeechModelRowModel::Controls;

const QString rowVariant = QStringLiteral("openai_whisper-base.en");
const QString otherVariant = QStringLiteral("openai_whisper-small");

class SpeechModelRowModelTest : public testing::Test {
protected:
    QString selection() const
    {
        return defaults.stringValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey))
            .value_or(QString());
    }
    void select(const QString& variant)
    {
        defaults.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey), variant);
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    SpeechModelRowFakes fakes {defaults};
};

}

TEST(SpeechModelRowControlsTest, TheFirstStateThatHoldsChoosesBadgeActionAndRemoval)
{
    struct Case {
        const char* name;
        bool downloaded;
        bool active;
        bool loading;
        bool downloading;
        Controls controls;
    };
    const Case cases[] = {
        {"downloaded and selected", true, true, false, false, {"Selected", Action::none, true}},
        {"selected while a load of it runs", true, true, true, false, {"Selected", Action::none, true}},
        {"downloaded, loading", true, false, true, false, {"Installed", Action::loading, true}},
        {"downloaded", true, false, false, false, {"Installed", Action::use, true}},
        {"downloading", false, false, false, true, {"", Action::cancel, false}},
        {"selected, files missing", false, true, false, false, {"", Action::download, false}},
        {"nothing", false, false, false, false, {"", Action::download, false}},
    };
    for (const Case& example : cases) {
        EXPECT_EQ(
            SpeechModelRowModel::controls(example.downloaded, example.active, example.loading, example.downloading),
            example.controls)
            << example.name;
    }
}

TEST(SpeechModelRowControlsTest, TextsOfProgressStageAndElapsedTime)
{
    const std::pair<double, QString> percents[] = {{0, "0%"}, {0.42, "42%"}, {0.999, "99%"}, {1, "100%"}};
    for (const auto& [progress, text] : percents) {
        EXPECT_EQ(SpeechModelRowModel::percentText(progress), text) << progress;
    }
    EXPECT_EQ(SpeechModelRowModel::stageText(QString()), QStringLiteral("Loading…"));
    EXPECT_EQ(SpeechModelRowModel::stageText(QStringLiteral("Reading weights")), QStringLiteral("Reading weights"));
    const std::pair<double, QString> elapsed[] = {{0, ""},     {15, ""},    {15.5, "15s"},
                                                  {16, "16s"}, {30, "30s"}, {30.2, "Taking longer than expected…"}};
    for (const auto& [seconds, text] : elapsed) {
        EXPECT_EQ(SpeechModelRowModel::elapsedText(seconds), text) << seconds;
    }
}

TEST_F(SpeechModelRowModelTest, WalksFromDownloadThroughLoadingToSelected)
{
    select(otherVariant);
    const auto row = fakes.makeRow(rowVariant);
    EXPECT_EQ(row->action(), "download");
    EXPECT_FALSE(row->showsRemoveButton());

    row->download();
    EXPECT_EQ(fakes.downloads.downloadsStarted, QStringList {rowVariant});
    fakes.downloads.setState(rowVariant, true, std::nullopt);
    fakes.downloads.setProgress(rowVariant, 0.999);
    EXPECT_TRUE(row->isDownloading());
    EXPECT_EQ(row->action(), "cancel");
    EXPECT_EQ(row->percentText(), "99%");
    row->cancel();
    EXPECT_EQ(fakes.downloads.cancelled, QStringList {rowVariant});

    fakes.downloads.setProgress(rowVariant, 1);
    EXPECT_TRUE(row->isDownloaded()) << "a complete download counts before the disk says so";
    fakes.downloads.setState(rowVariant, false, std::nullopt);
    EXPECT_TRUE(row->isDownloaded());
    EXPECT_EQ(row->statusBadge(), "Installed");
    EXPECT_EQ(row->action(), "use");
    EXPECT_TRUE(row->showsRemoveButton());

    row->use();
    EXPECT_TRUE(row->isLoadingModel());
    EXPECT_EQ(row->action(), "loading");
    ASSERT_TRUE(fakes.loadsReach(1));
    EXPECT_EQ(row->stageText(), "Loading " + rowVariant) << "the manager's stage";
    for (int second = 1; second <= 31; ++second) {
        fakes.scheduler.advance(1);
        const QString expected = second <= 15 ? QString()
            : second <= 30                    ? QString::number(second) + u's'
                                              : QStringLiteral("Taking longer than expected…");
        EXPECT_EQ(row->elapsedText(), expected) << second << " s";
    }
    row->use();
    EXPECT_TRUE(row->isTakingLong()) << "a second click restarts nothing while the load runs";

    QSignalSpy changed(row.get(), &SpeechModelRowModel::stateChanged);
    fakes.whisper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row->isLoadingModel(); }, 5000));
    EXPECT_EQ(selection(), rowVariant);
    EXPECT_TRUE(row->isActive());
    EXPECT_EQ(row->statusBadge(), "Selected");
    EXPECT_EQ(row->action(), "none");
    EXPECT_TRUE(row->showsRemoveButton());
    EXPECT_EQ(row->loadingElapsed(), 0);
    EXPECT_FALSE(fakes.scheduler.nextDelay()) << "the timer ends with the load";
    EXPECT_GE(changed.count(), 2) << "loading ends, then the selection changes";
}

TEST_F(SpeechModelRowModelTest, AFailedLoadKeepsTheSelectionAndShowsItsErrorUntilTheNextLoad)
{
    select(otherVariant);
    fakes.downloads.installed.insert(rowVariant);
    const auto row = fakes.makeRow(rowVariant);

    row->use();
    fakes.scheduler.advance(3);
    ASSERT_TRUE(fakes.loadsReach(1));
    fakes.whisper.finish(std::make_exception_ptr(FakeEngineError("The model file is damaged.")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row->isLoadingModel(); }, 5000));
    EXPECT_EQ(row->loadError(), "The model file is damaged.");
    EXPECT_EQ(selection(), otherVariant);
    EXPECT_EQ(row->action(), "use");
    EXPECT_EQ(row->loadingElapsed(), 0);
    EXPECT_FALSE(fakes.scheduler.nextDelay());

    select(QStringLiteral("openai_whisper-tiny"));
    EXPECT_EQ(row->loadError(), "The model file is damaged.") << "kept across other changes";
    row->use();
    EXPECT_EQ(row->loadError(), "") << "cleared when the next load starts";
    ASSERT_TRUE(fakes.loadsReach(2));
    fakes.whisper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection() == rowVariant; }, 5000));
    EXPECT_EQ(row->loadError(), "");
}

TEST_F(SpeechModelRowModelTest, ASelectedModelWithoutItsFilesLooksActiveButOffersTheDownload)
{
    select(rowVariant);
    const auto row = fakes.makeRow(rowVariant);
    EXPECT_TRUE(row->isActive());
    EXPECT_FALSE(row->isDownloaded());
    EXPECT_EQ(row->statusBadge(), "");
    EXPECT_EQ(row->action(), "download");
    EXPECT_FALSE(row->showsRemoveButton());
}

TEST_F(SpeechModelRowModelTest, TheDiskIsAskedWhenADownloadChangesStateOrAModelIsRemovedNotOnEveryTick)
{
    fakes.downloads.installed.insert(rowVariant);
    fakes.downloads.setProgress(rowVariant, 1);
    const auto row = fakes.makeRow(rowVariant);
    const auto other = fakes.makeRow(otherVariant);
    EXPECT_TRUE(row->isDownloaded());
    const int checks = fakes.downloads.diskChecks;

    fakes.downloads.downloading.insert(otherVariant);
    for (const double progress : {0.1, 0.2, 0.3}) {
        fakes.downloads.setProgress(otherVariant, progress);
    }
    EXPECT_EQ(fakes.downloads.diskChecks, checks) << "no row reads the disk on a download's ticks";
    EXPECT_EQ(other->percentText(), "30%");

    fakes.downloads.installed.remove(rowVariant);
    fakes.downloads.setProgress(rowVariant, 0);
    EXPECT_FALSE(row->isDownloaded()) << "a removal resets the progress, and the disk is asked again";
    EXPECT_EQ(row->action(), "download");
}

TEST_F(SpeechModelRowModelTest, TheLastUseClickedWins)
{
    fakes.downloads.installed = {rowVariant, otherVariant};
    const auto first = fakes.makeRow(rowVariant);
    const auto second = fakes.makeRow(otherVariant);
    first->use();
    second->use();
    ASSERT_TRUE(fakes.loadsReach(1));
    fakes.whisper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection() == rowVariant; }, 5000));
    EXPECT_TRUE(second->isLoadingModel()) << "its load waits for the first";
    ASSERT_TRUE(fakes.loadsReach(2));
    fakes.whisper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection() == otherVariant; }, 5000));
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
}

TEST_F(SpeechModelRowModelTest, ALoadOutlivesItsRowAndStillWritesTheSelection)
{
    fakes.downloads.installed.insert(rowVariant);
    auto row = fakes.makeRow(rowVariant);
    row->use();
    ASSERT_TRUE(fakes.loadsReach(1));
    row.reset();
    fakes.whisper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection() == rowVariant; }, 5000));
    EXPECT_FALSE(fakes.scheduler.nextDelay()) << "the row's timer went with it";
}
