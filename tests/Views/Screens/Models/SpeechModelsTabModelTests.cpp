#include "Views/Screens/Models/SpeechModelsTabModel.h"

#include "Models/CustomWhisperModelCatalog.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/AwaitTask.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Components/SpeechModelRowFakes.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString tabSelection = QString::fromLatin1(SelectedModelWarmupService::selectedModelKey);

// The speech tab over the built-in catalogue and the user's models in a defaults store of its
// own, downloads set by hand, and a real manager whose engines load at once unless held.
class SpeechModelsTabTest : public testing::Test {
protected:
    SpeechModelsTabTest()
    {
        fakes.whisper.holdsLoads = false;
        tab = make();
        const AIModel& recommended = tab->recommendedModel();
        for (const AIModel& model : AIModel::availableModels()) {
            if (model.engine == TranscriptionEngineKind::whisper && model.variant != recommended.variant) {
                others.push_back(model);
            }
        }
    }

    std::unique_ptr<SpeechModelsTabModel> make() { return std::make_unique<SpeechModelsTabModel>(fakes.tabServices()); }

    void select(const QString& variant) { defaults.setValue(tabSelection, variant); }
    QString selection() const { return defaults.stringValue(tabSelection).value_or(QString()); }
    // Puts the variant's files on disk, as a finished download or a rescan would show them.
    void install(const QString& variant)
    {
        fakes.downloads.installed.insert(variant);
        fakes.downloads.setState(variant, false, std::nullopt);
    }
    void load(const QString& variant) { awaitTask(fakes.transcription.loadModel(variant)); }
    void addCustom(const QString& name, const QString& variant)
    {
        CustomWhisperModelCatalog::add(name, QStringLiteral("me/models"), variant, 500, defaults);
    }
    QString recommended() const { return tab->recommendedModel().variant; }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    SpeechModelRowFakes fakes {defaults};
    std::unique_ptr<SpeechModelsTabModel> tab;
    std::vector<AIModel> others; // built-in Whisper models other than the recommended one
};

}

TEST_F(SpeechModelsTabTest, TheStripShowsTheSelectionOnlyWhenTheCatalogueHasIt)
{
    struct Case {
        const char* name;
        QString selected;
        bool installed;
        QString symbol;
        QString title;
        bool showsStatus;
        bool hint;
    };
    const Case cases[] = {
        {"nothing selected", QString(), false, "questionmark", "No model selected yet", false, false},
        {"a variant in no catalogue", "whisper-gone", true, "questionmark", "No model selected yet", false, false},
        {"not downloaded", others[0].variant, false, "waveform", others[0].name, false, true},
        {"downloaded", others[0].variant, true, "waveform", others[0].name, true, true},
        {"the recommended one", recommended(), true, "waveform", tab->recommendedModel().name, true, false},
    };
    for (const Case& example : cases) {
        fakes.downloads.installed.clear();
        if (example.installed) {
            install(example.selected);
        }
        select(example.selected);
        tab->appeared();
        EXPECT_EQ(tab->hasSelection(), example.symbol == u"waveform") << example.name;
        EXPECT_EQ(tab->currentModelSymbol(), example.symbol) << example.name;
        EXPECT_EQ(tab->currentModelName(), example.title) << example.name;
        EXPECT_EQ(!tab->memoryStatus().isEmpty(), example.showsStatus) << example.name;
        EXPECT_EQ(!tab->memoryAction().isEmpty(), example.showsStatus) << example.name;
        EXPECT_EQ(tab->showsBetterPickHint(), example.hint) << example.name;
    }
}

TEST_F(SpeechModelsTabTest, MemoryStatusAndActionFollowTheManager)
{
    const QString variant = others[0].variant;
    install(variant);
    select(variant);
    EXPECT_EQ(tab->memoryStatus(),
              QStringLiteral("Not loaded. It loads when you next dictate, which takes a few seconds."));
    EXPECT_EQ(tab->memoryAction(), QStringLiteral("load"));

    fakes.whisper.holdsLoads = true;
    tab->loadNow();
    ASSERT_TRUE(fakes.loadsReach(1));
    EXPECT_EQ(tab->memoryStatus(), QStringLiteral("Loading into memory…"));
    EXPECT_EQ(tab->memoryAction(), QStringLiteral("busy"));
    fakes.whisper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->memoryAction() == u"unload"; }, 5000));
    EXPECT_EQ(tab->memoryStatus(), QStringLiteral("Loaded in memory, so dictation starts right away."));
    EXPECT_TRUE(tab->canUnload());

    tab->unload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->memoryAction() == u"load"; }, 5000));
    EXPECT_EQ(fakes.whisper.unloads, 1);

    // An unload waits for the load in flight, here of another model.
    fakes.whisper.holdsLoads = false;
    load(variant);
    fakes.whisper.holdsLoads = true;
    fakes.transcription.loadModel(others[1].variant);
    ASSERT_TRUE(fakes.loadsReach(3));
    const int unloads = fakes.whisper.unloads;
    tab->unload();
    EXPECT_EQ(tab->memoryStatus(), QStringLiteral("Freeing memory…"));
    EXPECT_EQ(tab->memoryAction(), QStringLiteral("busy"));
    fakes.whisper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->memoryAction() == u"load"; }, 5000));
    EXPECT_EQ(fakes.whisper.unloads, unloads + 1);
}

TEST_F(SpeechModelsTabTest, UnloadWaitsWhileAnotherDictationIsTranscribed)
{
    const QString variant = others[0].variant;
    install(variant);
    select(variant);
    load(variant);
    fakes.whisper.holdsRecognitions = true;
    fakes.transcription.transcribeDictation(QStringLiteral("a.wav"), QStringLiteral("en"), std::nullopt, false,
                                            nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakes.transcription.isTranscribing(); }, 5000));
    EXPECT_FALSE(tab->canUnload());
    fakes.whisper.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->canUnload(); }, 5000));
}

TEST_F(SpeechModelsTabTest, ALoadErrorStaysAcrossASelectionChangeUntilTheNextLoadOrUnload)
{
    const QString first = others[0].variant;
    const QString second = others[1].variant;
    install(first);
    install(second);
    select(first);
    fakes.whisper.holdsLoads = true;
    tab->loadNow();
    ASSERT_TRUE(fakes.loadsReach(1));
    fakes.whisper.finish(std::make_exception_ptr(FakeEngineError("the weights are damaged")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->hasLoadError(); }, 5000));
    EXPECT_EQ(tab->memoryStatus(), QStringLiteral("Could not load the model: the weights are damaged"));
    EXPECT_EQ(tab->memoryAction(), QStringLiteral("load"));

    select(second);
    EXPECT_EQ(tab->memoryStatus(), QStringLiteral("Could not load the model: the weights are damaged"));
    tab->unload();
    EXPECT_FALSE(tab->hasLoadError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->memoryAction() == u"load"; }, 5000));

    tab->loadNow();
    ASSERT_TRUE(fakes.loadsReach(2));
    fakes.whisper.finish(std::make_exception_ptr(FakeEngineError("no memory")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->hasLoadError(); }, 5000));
    fakes.whisper.holdsLoads = false;
    tab->loadNow();
    EXPECT_FALSE(tab->hasLoadError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->memoryAction() == u"unload"; }, 5000));
}

TEST_F(SpeechModelsTabTest, TheHeroDownloadsThenOffersItselfThenShowsItIsTheDefault)
{
    EXPECT_EQ(tab->heroState(), QStringLiteral("download"));
    EXPECT_FALSE(tab->heroShowsRemove());
    select(recommended());
    EXPECT_EQ(tab->heroState(), QStringLiteral("download"));
    tab->downloadRecommended();
    EXPECT_EQ(fakes.downloads.downloadsStarted, QStringList {recommended()});

    select(others[0].variant);
    fakes.downloads.setProgress(recommended(), 1.0);
    EXPECT_EQ(tab->heroState(), QStringLiteral("use"));
    EXPECT_TRUE(tab->heroShowsRemove());
    tab->useRecommended();
    EXPECT_EQ(selection(), recommended());
    EXPECT_EQ(tab->heroState(), QStringLiteral("default"));
    EXPECT_TRUE(tab->heroShowsRemove());
    EXPECT_EQ(tab->deviceSummary(),
              QStringLiteral("Your computer · ")
                  + DeviceCapability::fromFacts(16LL << 30, QStringLiteral("Intel(R) Core(TM) i7-8700"), 6).summary());
}

TEST_F(SpeechModelsTabTest, TheDiskIsAskedOnceUntilSomethingMayHaveChangedIt)
{
    const QString variant = others[0].variant;
    select(variant);
    static_cast<void>(tab->memoryStatus());
    const int checks = fakes.downloads.diskChecks;
    fakes.downloads.installed.insert(variant);
    static_cast<void>(tab->memoryStatus());
    EXPECT_EQ(fakes.downloads.diskChecks, checks);
    EXPECT_TRUE(tab->memoryStatus().isEmpty());
    // The ticks of a running download keep what the disk said.
    fakes.downloads.downloading.insert(others[1].variant);
    fakes.downloads.setProgress(others[1].variant, 0.4);
    EXPECT_TRUE(tab->memoryStatus().isEmpty());
    tab->appeared();
    EXPECT_FALSE(tab->memoryStatus().isEmpty());
}

TEST_F(SpeechModelsTabTest, UnusedModelsAreDownloadedOnesThatAreNeitherSelectedNorDownloading)
{
    EXPECT_TRUE(tab->unusedModels().empty());
    EXPECT_TRUE(tab->unusedText().isEmpty());
    install(others[0].variant);
    install(others[1].variant);
    install(others[2].variant);
    install(recommended());
    select(others[1].variant);
    fakes.downloads.setState(others[2].variant, true, std::nullopt);
    QStringList unused;
    for (const AIModel& model : tab->unusedModels()) {
        unused.append(model.variant);
    }
    QStringList expected;
    for (const AIModel& model : AIModel::availableModels()) {
        if (model.variant == recommended() || model.variant == others[0].variant) {
            expected.append(model.variant);
        }
    }
    EXPECT_EQ(unused, expected);
    EXPECT_EQ(tab->unusedButtonTitle(), QStringLiteral("Remove them"));
    EXPECT_TRUE(tab->unusedText().startsWith(QStringLiteral("2 installed models are not in use.")));
}

TEST_F(SpeechModelsTabTest, RemovalUnloadsOnlyTheCurrentModelBeforeDeletingEachInTurn)
{
    const QString loaded = others[0].variant;
    const QString other = others[1].variant;
    install(loaded);
    install(other);
    load(loaded);
    fakes.downloads.holdsDeletes = true;
    tab->requestUnusedRemoval();
    ASSERT_TRUE(tab->pendingRemoval());
    tab->confirmRemoval();
    EXPECT_FALSE(tab->isRemovalPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fakes.downloads.deleted.isEmpty(); }, 5000));
    EXPECT_EQ(fakes.whisper.unloads, 1);
    EXPECT_FALSE(fakes.transcription.isLoaded(loaded));
    EXPECT_EQ(fakes.downloads.deleted.size(), 1);
    fakes.downloads.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakes.downloads.deleted.size() == 2; }, 5000));
    EXPECT_EQ(fakes.whisper.unloads, 1);
    EXPECT_TRUE(fakes.downloads.deleted.contains(other));
}

TEST_F(SpeechModelsTabTest, CustomModelsKeepTheirEntryInABulkRemovalAndLoseItRemovedSingly)
{
    addCustom(QStringLiteral("Own one"), QStringLiteral("own-one"));
    addCustom(QStringLiteral("Own two"), QStringLiteral("own-two"));
    install(QStringLiteral("own-one"));
    tab->requestUnusedRemoval();
    EXPECT_EQ(tab->removalTitle(), QStringLiteral("Remove Own one?"));
    EXPECT_TRUE(tab->removalMessage().endsWith(QStringLiteral(" You can download it again at any time.")));
    tab->confirmRemoval();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakes.downloads.deleted == QStringList {"own-one"}; }, 5000));
    QTest::qWait(20);
    EXPECT_EQ(CustomWhisperModelCatalog::records(defaults).size(), 2u);
    EXPECT_EQ(tab->customModelRevision(), 0);

    select(QStringLiteral("own-two"));
    tab->requestRemoval(QStringLiteral("own-two"));
    EXPECT_TRUE(tab->removalMessage().contains(QStringLiteral(" It is also removed from your custom models.")));
    tab->confirmRemoval();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->customModelRevision() == 1; }, 5000));
    EXPECT_EQ(CustomWhisperModelCatalog::records(defaults).size(), 1u);
    EXPECT_EQ(selection(), QString());
    EXPECT_FALSE(tab->row(QStringLiteral("own-two")));
    EXPECT_EQ(tab->engineGroups().back().models.size(), 1u);
}

TEST_F(SpeechModelsTabTest, CancelChangesNothing)
{
    const QString variant = others[0].variant;
    install(variant);
    select(variant);
    tab->requestRemoval(variant);
    EXPECT_EQ(tab->removalTitle(), QStringLiteral("Remove %1?").arg(others[0].name));
    tab->cancelRemoval();
    QTest::qWait(20);
    EXPECT_FALSE(tab->isRemovalPending());
    EXPECT_TRUE(tab->removalTitle().isEmpty());
    EXPECT_TRUE(fakes.downloads.deleted.isEmpty());
    EXPECT_EQ(selection(), variant);
}

// The tab goes while a deletion waits for its answer; the rest is done all the same.
TEST_F(SpeechModelsTabTest, ARemovalOutlivesTheTab)
{
    addCustom(QStringLiteral("Own"), QStringLiteral("own"));
    install(QStringLiteral("own"));
    select(QStringLiteral("own"));
    fakes.downloads.holdsDeletes = true;
    tab->requestRemoval(QStringLiteral("own"));
    tab->confirmRemoval();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fakes.downloads.deleted.isEmpty(); }, 5000));
    tab.reset();
    fakes.downloads.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection().isEmpty(); }, 5000));
    EXPECT_TRUE(CustomWhisperModelCatalog::records(defaults).empty());
}

TEST_F(SpeechModelsTabTest, AnotherWriterOfTheSelectionOrTheUsersModelsIsFollowed)
{
    QSignalSpy changed(tab.get(), &SpeechModelsTabModel::changed);
    QSignalSpy groupsChanged(tab.get(), &SpeechModelsTabModel::groupsChanged);
    // As the setup guide or a row would write it.
    defaults.setValue(tabSelection, others[0].variant);
    EXPECT_GE(changed.size(), 1);
    EXPECT_EQ(tab->currentModelName(), others[0].name);
    addCustom(QStringLiteral("Own"), QStringLiteral("own"));
    EXPECT_EQ(groupsChanged.size(), 1);
    EXPECT_TRUE(tab->row(QStringLiteral("own")));
    EXPECT_EQ(tab->engineGroups().back().models.front().name, QStringLiteral("Own"));
}

TEST_F(SpeechModelsTabTest, TheSheetShowsTheFirstRefusalAndAddsTheModelWithItsSize)
{
    tab->showCustomModelSheet();
    CustomWhisperModelSheetModel* sheet = tab->customModelSheet();
    ASSERT_TRUE(sheet);
    sheet->setProperty("repository", QStringLiteral("not a repository"));
    sheet->add();
    EXPECT_EQ(sheet->errorMessage(), QStringLiteral("Give the model a name."));
    EXPECT_TRUE(CustomWhisperModelCatalog::records(defaults).empty());

    sheet->setProperty("name", QStringLiteral("Own"));
    sheet->setProperty("repository", QStringLiteral(" me/models "));
    sheet->setProperty("modelFolder", QStringLiteral("own"));
    // Text that is not a number says so and keeps Add from using the last number read.
    for (const QString& unreadable : {QStringLiteral("many"), QStringLiteral("7x"), QString()}) {
        SCOPED_TRACE(unreadable.toStdString());
        sheet->setExpectedSizeText(unreadable);
        EXPECT_EQ(sheet->errorMessage(), QStringLiteral("Set an expected download size of at least 50 MB."));
        EXPECT_FALSE(sheet->canAdd());
        EXPECT_EQ(sheet->expectedSizeText(), unreadable) << "kept as typed";
        sheet->add();
        EXPECT_TRUE(tab->customModelSheet());
        EXPECT_TRUE(CustomWhisperModelCatalog::records(defaults).empty());
    }
    // Once it reads again the catalogue's last refusal is back, until the next try.
    sheet->setExpectedSizeText(QStringLiteral(" 750 "));
    EXPECT_TRUE(sheet->canAdd());
    EXPECT_EQ(sheet->errorMessage(), QStringLiteral("Give the model a name."));
    const int refreshes = fakes.downloads.refreshes;
    sheet->add();
    EXPECT_FALSE(tab->customModelSheet());
    EXPECT_EQ(tab->customModelRevision(), 1);
    EXPECT_EQ(fakes.downloads.refreshes, refreshes + 1);
    const std::vector<CustomWhisperModel> records = CustomWhisperModelCatalog::records(defaults);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().repository, QStringLiteral("me/models"));
    EXPECT_EQ(records.front().expectedSizeBytes, 750'000'000);
    EXPECT_TRUE(tab->row(QStringLiteral("own")));

    tab->showCustomModelSheet();
    ASSERT_TRUE(tab->customModelSheet());
    EXPECT_TRUE(tab->customModelSheet()->property("name").toString().isEmpty());
    EXPECT_EQ(tab->customModelSheet()->expectedSizeMB(), 500);
    tab->closeCustomModelSheet();
    EXPECT_FALSE(tab->customModelSheet());
}
