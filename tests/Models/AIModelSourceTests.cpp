#include "Models/AIModel.h"
#include "Models/AIModelSource.h"
#include "Models/CustomWhisperModelCatalog.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

class AIModelSourceTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
};

}

TEST_F(AIModelSourceTest, EveryBuiltInModelHasFilesInTheFormatOfItsEngine)
{
    for (const auto& model : AIModel::availableModels()) {
        SCOPED_TRACE(model.variant.toStdString());
        const auto source = AIModelSource::forVariant(model.variant, defaults);
        ASSERT_TRUE(source);
        EXPECT_FALSE(source->revision.isEmpty());
        EXPECT_EQ(source->repository.split('/').size(), 2);
        if (model.engine == TranscriptionEngineKind::whisper) {
            // One ggml file from the repository the catalogue names for the model.
            EXPECT_EQ(source->repository, model.modelRepository);
            ASSERT_EQ(source->files.size(), 1);
            EXPECT_TRUE(source->files[0].startsWith("ggml-") && source->files[0].endsWith(".bin"));
            EXPECT_EQ(model.isEnglishOnly(), source->files[0].endsWith(".en.bin"));
        } else {
            // The Parakeet weights are published apart from the Whisper files.
            EXPECT_FALSE(AIModel::whisperModelRepositories(defaults).contains(source->repository));
            EXPECT_EQ(source->files, (QStringList {"config.json", "model.safetensors"}));
        }
    }
}

TEST_F(AIModelSourceTest, DistinctModelsComeFromDistinctFiles)
{
    QSet<QString> seen;
    for (const auto& model : AIModel::availableModels()) {
        const auto source = AIModelSource::forVariant(model.variant, defaults);
        ASSERT_TRUE(source);
        EXPECT_FALSE(seen.contains(source->repository + "/" + source->files.join(","))) << model.variant.toStdString();
        seen.insert(source->repository + "/" + source->files.join(","));
    }
}

TEST_F(AIModelSourceTest, UserAddedModelIsTheGgmlFileNamedAfterItsVariant)
{
    CustomWhisperModelCatalog::add("Large v2", "someone/whisper-ggml", "ggml-large-v2", 3000, defaults);
    const auto source = AIModelSource::forVariant("ggml-large-v2", defaults);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->repository, "someone/whisper-ggml");
    EXPECT_EQ(source->files, QStringList {"ggml-large-v2.bin"});
    EXPECT_EQ(source->revision, "main");
}

TEST_F(AIModelSourceTest, UnknownVariantHasNoSource)
{
    EXPECT_EQ(AIModelSource::forVariant("no-such-model", defaults), std::nullopt);
    EXPECT_EQ(AIModelSource::forVariant("OPENAI_WHISPER-TINY", defaults), std::nullopt);
}
