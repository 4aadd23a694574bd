#include "Models/CustomWhisperModelCatalog.h"
#include "Services/ModelCachePathResolver.h"
#include "Services/ModelDownloadService.h"
#include "Support/AwaitTask.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString whisperRoot = QStringLiteral("data/models/ggerganov/whisper.cpp");

class ModelsOnDiskTest : public testing::Test {
protected:
    void SetUp() override
    {
        // 50 MB expected: complete from 40,000,000 bytes on.
        CustomWhisperModelCatalog::add("Mine", "ggerganov/whisper.cpp", "my-model", 50, defaults);
    }

    // A model folder as a finished download leaves it: a ggml file with a real header (the
    // fixtures' vocabulary-only file) and the manifest, padded to the given size.
    void placeWhisperModel(const QString& relativeFolder, qint64 size = 40'000'000)
    {
        QDir().mkpath(folder.filePath(relativeFolder));
        QFile::copy(speechFixturePath("for-tests-ggml-tiny.en.bin"),
                    folder.filePath(relativeFolder + "/ggml-model.bin"));
        folder.writeFile(relativeFolder + "/config.json", R"({"repository":"ggerganov/whisper.cpp"})");
        pad(relativeFolder, size);
    }

    // Adds a file (sparse, so large sizes cost nothing) that brings the folder to the size.
    void pad(const QString& relativeFolder, qint64 size)
    {
        const qint64 missing = size - ModelDownloadService::calculateDirectorySize(folder.filePath(relativeFolder));
        QFile padding(folder.filePath(relativeFolder + "/padding"));
        ASSERT_TRUE(padding.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_TRUE(padding.resize(padding.size() + missing));
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    ModelDownloadService service {defaults, folder.filePath("data")};
};

}

TEST_F(ModelsOnDiskTest, AWhisperFolderIsCompleteWithAModelFileItsManifestAndFourFifthsOfTheSize)
{
    const QString model = whisperRoot + "/my-model";
    const QString path = folder.filePath(model);
    placeWhisperModel(model, 800'000);
    // Hidden files add nothing.
    folder.writeFile(model + "/.partial", QByteArray(100'000, 'x'));
    EXPECT_EQ(ModelDownloadService::calculateDirectorySize(path), 800'000);
    EXPECT_TRUE(ModelDownloadService::isWhisperModelComplete(path, 1'000'000));
    EXPECT_TRUE(ModelDownloadService::isWhisperModelComplete(path, 1'000'001));
    EXPECT_FALSE(ModelDownloadService::isWhisperModelComplete(path, 1'000'002));

    QFile::remove(path + "/config.json");
    EXPECT_FALSE(ModelDownloadService::isWhisperModelComplete(path, 1));

    const QString broken = whisperRoot + "/broken";
    folder.writeFile(broken + "/ggml-model.bin", QByteArray(2'000'000, '\0'));
    folder.writeFile(broken + "/config.json", "{}");
    EXPECT_FALSE(ModelDownloadService::isWhisperModelComplete(folder.filePath(broken), 1));
}

TEST_F(ModelsOnDiskTest, TheOnDiskCheckLooksInTheVariantsOwnFolder)
{
    placeWhisperModel(whisperRoot + "/my-model", 39'999'999);
    EXPECT_FALSE(service.isModelDownloaded("my-model"));
    pad(whisperRoot + "/my-model", 40'000'000);
    EXPECT_TRUE(service.isModelDownloaded("my-model"));
    EXPECT_FALSE(service.isModelDownloaded("openai_whisper-base.en"));

    // Any entry makes the scan count a Parakeet folder; the check wants the converted model.
    folder.writeFile("data/models/parakeet/parakeet-tdt-0.6b-v2/config.json", "{}");
    EXPECT_FALSE(service.isModelDownloaded("parakeet-tdt-0.6b-v2"));
}

TEST_F(ModelsOnDiskTest, TheScanMarksEveryCompleteModelAndDropsOtherProgress)
{
    placeWhisperModel(whisperRoot + "/unlisted-model");
    placeWhisperModel(whisperRoot + "/openai_whisper-base.en");
    placeWhisperModel(whisperRoot + "/my-model");
    folder.writeFile("data/models/parakeet/parakeet-tdt-0.6b-v2/.anything", "x");
    folder.writeFile("data/models/parakeet/parakeet-tdt-0.6b-v3.download/config.json", "{}");
    awaitTask(service.deleteModel("openai_whisper-medium"));
    ASSERT_TRUE(service.downloadProgress().contains("openai_whisper-medium"));

    awaitTask(service.refreshDownloadedModels());
    EXPECT_EQ(service.downloadProgress(),
              (QHash<QString, double> {{"unlisted-model", 1.0}, {"my-model", 1.0}, {"parakeet-tdt-0.6b-v2", 1.0}}));
}

TEST_F(ModelsOnDiskTest, AServiceScansTheDiskWhenItStarts)
{
    placeWhisperModel(whisperRoot + "/my-model");
    ModelDownloadService started(defaults, folder.filePath("data"));
    EXPECT_TRUE(started.downloadProgress().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(started.downloadProgress(), (QHash<QString, double> {{"my-model", 1.0}}));
}

TEST_F(ModelsOnDiskTest, DeletionRemovesExactlyTheVariantsFoldersAndNothingOutside)
{
    placeWhisperModel(whisperRoot + "/my-model");
    placeWhisperModel(whisperRoot + "/nested/my-model");
    placeWhisperModel(whisperRoot + "/my-model-extra");
    folder.writeFile("outside/my-model/keep.txt", "keep");
    QFile::link(folder.filePath("outside"), folder.filePath(whisperRoot + "/linked"));

    EXPECT_EQ(awaitTask(service.deleteModel("my-model")), "Deleted 2 items");
    EXPECT_FALSE(folder.exists(whisperRoot + "/my-model"));
    EXPECT_FALSE(folder.exists(whisperRoot + "/nested/my-model"));
    EXPECT_TRUE(folder.exists(whisperRoot + "/my-model-extra/config.json"));
    EXPECT_TRUE(folder.exists("outside/my-model/keep.txt"));
    EXPECT_EQ(service.downloadProgress().value("my-model", -1), 0.0);
    EXPECT_FALSE(service.isDownloading("my-model"));
}

TEST_F(ModelsOnDiskTest, AVariantFolderThatIsALinkIsRemovedAsALink)
{
    folder.writeFile("outside/keep.txt", "keep");
    QDir().mkpath(folder.filePath(whisperRoot));
    QFile::link(folder.filePath("outside"), folder.filePath(whisperRoot + "/my-model"));
    QFile::link(folder.filePath("outside"), folder.filePath("data/models/parakeet/parakeet-tdt-0.6b-v2"));

    EXPECT_EQ(awaitTask(service.deleteModel("my-model")), "Deleted 1 items");
    EXPECT_EQ(awaitTask(service.deleteModel("parakeet-tdt-0.6b-v2")),
              "Deleted Parakeet model cache for parakeet-tdt-0.6b-v2");
    EXPECT_TRUE(folder.exists("outside/keep.txt"));
    EXPECT_FALSE(QFileInfo(folder.filePath(whisperRoot + "/my-model")).isSymLink());
    EXPECT_FALSE(QFileInfo(folder.filePath("data/models/parakeet/parakeet-tdt-0.6b-v2")).isSymLink());
}

TEST_F(ModelsOnDiskTest, DeletingAParakeetModelRemovesItsFolderAndAnUnfinishedDownload)
{
    folder.writeFile("data/models/parakeet/parakeet-tdt-0.6b-v2/config.json", "{}");
    folder.writeFile("data/models/parakeet/parakeet-tdt-0.6b-v2.download/model.safetensors.part", "x");
    folder.writeFile("data/models/parakeet/parakeet-tdt-0.6b-v3/config.json", "{}");

    awaitTask(service.deleteModel("parakeet-tdt-0.6b-v2"));
    EXPECT_EQ(folder.entries("data/models/parakeet"), QStringList({"parakeet-tdt-0.6b-v3"}));
}

TEST_F(ModelsOnDiskTest, DeletingAVariantWithoutFoldersSaysWhereItLooked)
{
    EXPECT_EQ(awaitTask(service.deleteModel("openai_whisper-small.en")),
              "No repo-owned cache found for 'openai_whisper-small.en'. Checked: "
                  + folder.filePath(whisperRoot + "/openai_whisper-small.en"));
    EXPECT_TRUE(ModelCachePathResolver::candidatePaths("../escape", {folder.filePath(whisperRoot)}).isEmpty());
    EXPECT_EQ(ModelCachePathResolver::candidatePaths("owner/model", {folder.filePath(whisperRoot)}),
              QStringList({folder.filePath(whisperRoot + "/owner_model")}));
}
