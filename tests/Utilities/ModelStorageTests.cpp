#include "Support/TemporaryFolder.h"
#include "Utilities/ModelStorage.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct FolderCase {
    const char* label;
    QString repository;
    QString variant;
    std::optional<QString> expected; // below the data folder
};

}

TEST(ModelStorageTest, VariantFoldersStayInsideTheModelsFolder)
{
    const QString data = QStringLiteral("/data");
    const std::vector<FolderCase> cases = {
        {"owner and name", "owner/name", "tiny", "/data/models/owner/name/tiny"},
        {"empty pieces add no level", "/owner//name/", "tiny", "/data/models/owner/name/tiny"},
        {"dotted name", "ggerganov/whisper.cpp", "openai_whisper-small.en",
         "/data/models/ggerganov/whisper.cpp/openai_whisper-small.en"},
        {"parent owner", "../name", "tiny", std::nullopt},
        {"parent name", "owner/..", "tiny", std::nullopt},
        {"hidden owner", ".owner/name", "tiny", std::nullopt},
        {"parent variant", "owner/name", "..", std::nullopt},
        {"variant with a path", "owner/name", "a/b", std::nullopt},
        {"variant leaving", "owner/name", "../../x", std::nullopt},
        {"empty variant", "owner/name", "", std::nullopt},
        {"repository with a backslash", "owner\\..\\x/name", "tiny", std::nullopt},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(ModelStorage::whisperModelFolder(c.repository, c.variant, data), c.expected) << c.label;
    }
    EXPECT_EQ(ModelStorage::whisperModelsDirectory(QStringLiteral("a/b"), data), QStringLiteral("/data/models/a/b"));
    EXPECT_EQ(ModelStorage::whisperModelsDirectory(QStringLiteral("a/../b"), data), std::nullopt);
}

TEST(ModelStorageTest, EnsuringARepositoryFolderCreatesItAndRefusesNamesOutside)
{
    TemporaryFolder folder;
    const auto created = ModelStorage::ensureWhisperModelsDirectory(QStringLiteral("owner/name"), folder.path());
    ASSERT_TRUE(created);
    EXPECT_TRUE(QDir(*created).exists());
    EXPECT_EQ(ModelStorage::ensureWhisperModelsDirectory(QStringLiteral("../escape"), folder.path()), std::nullopt);
    EXPECT_FALSE(folder.exists(QStringLiteral("escape")));
    EXPECT_FALSE(QDir(folder.path() + QStringLiteral("/../escape")).exists());
}
