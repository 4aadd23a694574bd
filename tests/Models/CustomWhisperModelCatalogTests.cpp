#include "Models/AIModel.h"
#include "Models/CustomWhisperModelCatalog.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/UuidTextForms.h"
#include "Utilities/DefaultsFileFormat.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/Json.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace CustomWhisperModelCatalog {

// Failures name the refusal's sentence rather than the enumerator's bytes.
void PrintTo(ValidationError::Case errorCase, std::ostream* stream)
{
    *stream << ValidationError(errorCase).errorDescription().toStdString();
}

}

namespace {

using Case = CustomWhisperModelCatalog::ValidationError::Case;

class CustomWhisperModelCatalogTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};

    std::optional<Case> refusal(const QString& name, const QString& repository, const QString& variant, qint64 sizeMB)
    {
        try {
            CustomWhisperModelCatalog::add(name, repository, variant, sizeMB, defaults);
            return std::nullopt;
        } catch (const CustomWhisperModelCatalog::ValidationError& error) {
            return error.errorCase();
        }
    }

    QByteArray stored() const { return defaults.dataValue(CustomWhisperModelCatalog::storageKey).value_or(""); }
};

const QByteArray oneRecord = R"([{"id":"0E8A3C2B-1D4F-4A6B-9C7D-2E5F8A1B3C4D","name":"Kept","repository":"a/b",)"
                             R"("variant":"kept","expectedSizeBytes":60000000}])";

}

TEST_F(CustomWhisperModelCatalogTest, AddStoresTrimmedTextsAndTheSizeInBytes)
{
    CustomWhisperModelCatalog::add(" \n My model\t", "\towner/name \n", "\n ggml-model-q5 ", 50, defaults);

    const auto records = CustomWhisperModelCatalog::records(defaults);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].id.isNull());
    EXPECT_EQ(records[0].name, "My model");
    EXPECT_EQ(records[0].repository, "owner/name");
    EXPECT_EQ(records[0].variant, "ggml-model-q5");
    EXPECT_EQ(records[0].expectedSizeBytes, 50'000'000);

    // The stored form: a JSON array of objects with all five keys, the id as hyphenated text.
    const auto json = Json::parse(stored());
    ASSERT_TRUE(json && json->is_array() && json->size() == 1);
    const auto& object = json->at(0);
    EXPECT_EQ(object.size(), 5u);
    EXPECT_EQ(object.at("expectedSizeBytes").get<qint64>(), 50'000'000);
    EXPECT_TRUE(object.at("expectedSizeBytes").is_number_integer());
    EXPECT_EQ(QUuid::fromString(QString::fromStdString(object.at("id").get<std::string>())), records[0].id);
    EXPECT_EQ(object.at("id").get<std::string>().size(), 36u);
}

TEST_F(CustomWhisperModelCatalogTest, AddKeepsTheOrderOfAdding)
{
    CustomWhisperModelCatalog::add("First", "a/b", "first", 100, defaults);
    CustomWhisperModelCatalog::add("Second", "a/b", "second", 100, defaults);
    const auto models = CustomWhisperModelCatalog::models(defaults);
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].variant, "first");
    EXPECT_EQ(models[1].variant, "second");
    const auto catalogue = AIModel::catalogModels(defaults);
    ASSERT_EQ(catalogue.size(), AIModel::availableModels().size() + 2);
    EXPECT_EQ(catalogue.back().variant, "second");
}

TEST_F(CustomWhisperModelCatalogTest, ValidationRefusesWithTheFirstFailingRule)
{
    struct Addition {
        const char* label;
        QString name;
        QString repository;
        QString variant;
        qint64 sizeMB;
        std::optional<Case> expected;
    };
    const std::vector<Addition> additions = {
        {"valid", "Model", "own.er-1/na_me.v2", "ggml-model", 50, std::nullopt},
        {"accented and non-Latin letters", "Modell", "Åse/模型", "modèle-ü-ग्रह", 60, std::nullopt},
        {"dots inside a variant", "Model", "a/b", "ggml.small.en", 60, std::nullopt},
        {"empty name", " \n", "a/b", "v", 60, Case::missingName},
        {"empty name wins over everything else", "", "a/b/c", "..", 1, Case::missingName},
        {"three pieces", "Model", "a/b/c", "v", 60, Case::invalidRepository},
        {"no slash", "Model", "ab", "v", 60, Case::invalidRepository},
        {"empty owner", "Model", "/b", "v", 60, Case::invalidRepository},
        {"empty name piece", "Model", "a/", "v", 60, Case::invalidRepository},
        {"blank inside", "Model", "a b/c", "v", 60, Case::invalidRepository},
        {"repository wins over variant", "Model", "a b/c", "a/b", 1, Case::invalidRepository},
        {"owner of one dot", "Model", "./b", "v", 60, Case::invalidRepository},
        {"owner of two dots", "Model", "../b", "v", 60, Case::invalidRepository},
        {"name of two dots", "Model", "a/..", "v", 60, Case::invalidRepository},
        {"hidden name", "Model", "a/.git", "v", 60, Case::invalidRepository},
        {"hidden owner", "Model", ".config/b", "v", 60, Case::invalidRepository},
        {"two dots alone", "Model", "a/b", "..", 60, Case::invalidVariant},
        {"two dots inside", "Model", "a/b", "x..y", 60, Case::invalidVariant},
        {"slash", "Model", "a/b", "x/y", 60, Case::invalidVariant},
        {"path out", "Model", "a/b", "../x", 60, Case::invalidVariant},
        {"empty", "Model", "a/b", " ", 60, Case::invalidVariant},
        {"one dot", "Model", "a/b", ".", 60, Case::invalidVariant},
        {"hidden", "Model", "a/b", ".cache", 60, Case::invalidVariant},
        {"blank inside", "Model", "a/b", "x y", 60, Case::invalidVariant},
        {"variant wins over size", "Model", "a/b", "x y", 1, Case::invalidVariant},
        {"49 MB", "Model", "a/b", "v", 49, Case::invalidSize},
        {"negative", "Model", "a/b", "v", -100, Case::invalidSize},
        {"bytes beyond 64 bits", "Model", "a/b", "v", std::numeric_limits<qint64>::max() / 1'000'000 + 1,
         Case::invalidSize},
        {"size wins over duplicate", "Model", "a/b", "openai_whisper-tiny", 10, Case::invalidSize},
        {"built-in variant", "Model", "a/b", "openai_whisper-tiny", 60, Case::duplicateVariant},
        {"earlier user-added variant", "Again", "c/d", "ggml-model", 60, Case::duplicateVariant},
        {"other capitals are another variant", "Model", "a/b", "OpenAI_Whisper-Tiny", 60, std::nullopt},
    };
    for (const auto& addition : additions) {
        SCOPED_TRACE(addition.label);
        const QByteArray before = stored();
        const auto outcome = refusal(addition.name, addition.repository, addition.variant, addition.sizeMB);
        EXPECT_EQ(outcome, addition.expected);
        if (outcome) {
            EXPECT_EQ(stored(), before) << "a refused addition stores nothing";
        }
    }
    EXPECT_EQ(CustomWhisperModelCatalog::records(defaults).size(), 4u);
}

TEST_F(CustomWhisperModelCatalogTest, LargestSizeThatFitsIsAccepted)
{
    const qint64 largest = std::numeric_limits<qint64>::max() / 1'000'000;
    CustomWhisperModelCatalog::add("Huge", "a/b", "huge", largest, defaults);
    EXPECT_EQ(CustomWhisperModelCatalog::records(defaults).at(0).expectedSizeBytes, largest * 1'000'000);
}

TEST_F(CustomWhisperModelCatalogTest, EveryRefusalCarriesItsSentence)
{
    const std::vector<std::pair<Case, QString>> sentences = {
        {Case::missingName, "Give the model a name."},
        {Case::invalidRepository, "Use a Hugging Face repository in owner/repository format."},
        {Case::invalidVariant, "The model folder may contain only letters, numbers, dots, hyphens, and underscores."},
        {Case::invalidSize, "Set an expected download size of at least 50 MB."},
        {Case::duplicateVariant, "A model with this folder name is already in your library."},
    };
    for (const auto& [errorCase, sentence] : sentences) {
        const CustomWhisperModelCatalog::ValidationError error(errorCase);
        EXPECT_EQ(error.errorDescription(), sentence);
        EXPECT_EQ(QString::fromUtf8(error.what()), sentence);
    }
}

TEST_F(CustomWhisperModelCatalogTest, CatalogueEntryOfAUserAddedModel)
{
    CustomWhisperModelCatalog::add("Large v2", "someone/whisper-ggml", "ggml-large-v2", 1500, defaults);
    const auto models = CustomWhisperModelCatalog::models(defaults);
    ASSERT_EQ(models.size(), 1u);
    const AIModel& model = models[0];
    EXPECT_NE(model.id, CustomWhisperModelCatalog::records(defaults)[0].id);
    EXPECT_EQ(model.name, "Large v2");
    EXPECT_EQ(model.variant, "ggml-large-v2");
    EXPECT_EQ(model.details, "Custom Whisper ggml • someone/whisper-ggml");
    EXPECT_EQ(model.rating, "Custom");
    EXPECT_EQ(model.size, "1.5 GB");
    EXPECT_EQ(model.speed, 5.0);
    EXPECT_EQ(model.accuracy, 5.0);
    EXPECT_EQ(model.expectedSizeBytes, 1'500'000'000);
    EXPECT_EQ(model.minimumRAMGB, 4);
    EXPECT_EQ(model.engine, TranscriptionEngineKind::whisper);
    EXPECT_EQ(model.englishOnlyOverride, std::nullopt);
    EXPECT_EQ(model.modelRepository, "someone/whisper-ggml");
    EXPECT_EQ(model.minimumMacOSMajor, 14);
    EXPECT_FALSE(model.isNorwegianSpecialized);
    EXPECT_TRUE(model.isCustom);
    // A fresh id on every read.
    EXPECT_NE(CustomWhisperModelCatalog::models(defaults)[0].id, model.id);
}

TEST_F(CustomWhisperModelCatalogTest, SizeIsShownInDecimalUnitsWithoutTrailingZeros)
{
    const std::vector<std::pair<qint64, QString>> sizes = {
        {50, "50 MB"},     {464, "464 MB"},  {999, "999 MB"},     {1000, "1 GB"},
        {1234, "1.23 GB"}, {2500, "2.5 GB"}, {1'000'000, "1 TB"},
    };
    for (const auto& [megabytes, text] : sizes) {
        const QString variant = QStringLiteral("size-%1").arg(megabytes);
        CustomWhisperModelCatalog::add("Sized", "a/b", variant, megabytes, defaults);
        EXPECT_EQ(AIModel::catalogModels(defaults).back().size, text) << megabytes;
    }
}

TEST_F(CustomWhisperModelCatalogTest, RemoveTakesEveryRecordOfExactlyThatVariant)
{
    defaults.setValue(CustomWhisperModelCatalog::storageKey,
                      QByteArray(R"([{"id":"0E8A3C2B-1D4F-4A6B-9C7D-2E5F8A1B3C4D","name":"One","repository":"a/b",)"
                                 R"("variant":"twin","expectedSizeBytes":60000000},)"
                                 R"({"id":"1E8A3C2B-1D4F-4A6B-9C7D-2E5F8A1B3C4D","name":"Other","repository":"a/b",)"
                                 R"("variant":"Twin","expectedSizeBytes":60000000},)"
                                 R"({"id":"2E8A3C2B-1D4F-4A6B-9C7D-2E5F8A1B3C4D","name":"Two","repository":"a/b",)"
                                 R"("variant":"twin","expectedSizeBytes":60000000}])"));
    CustomWhisperModelCatalog::remove(" twin", defaults);
    EXPECT_EQ(CustomWhisperModelCatalog::records(defaults).size(), 3u);

    CustomWhisperModelCatalog::remove("twin", defaults);
    const auto records = CustomWhisperModelCatalog::records(defaults);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].variant, "Twin");
}

TEST_F(CustomWhisperModelCatalogTest, RemoveWritesTheListEvenWhenNothingMatched)
{
    CustomWhisperModelCatalog::remove("absent", defaults);
    EXPECT_EQ(defaults.persistedValue(CustomWhisperModelCatalog::storageKey), QVariant(QByteArray("[]")));
}

TEST_F(CustomWhisperModelCatalogTest, UnreadableListReadsAsEmptyAndIsSetAsideBeforeAnyWrite)
{
    const std::vector<std::pair<const char*, QVariant>> unreadable = {
        {"not JSON", QByteArray("[{")},
        {"not an array", QByteArray(R"({"id":"x"})")},
        {"missing key",
         QByteArray(R"([{"id":"0E8A3C2B-1D4F-4A6B-9C7D-2E5F8A1B3C4D","name":"n","repository":"a/b",)"
                    R"("variant":"v"}])")},
        {"size as text",
         QByteArray(R"([{"id":"0E8A3C2B-1D4F-4A6B-9C7D-2E5F8A1B3C4D","name":"n","repository":"a/b",)"
                    R"("variant":"v","expectedSizeBytes":"60000000"}])")},
        {"id not a UUID",
         QByteArray(R"([{"id":"seven","name":"n","repository":"a/b","variant":"v",)"
                    R"("expectedSizeBytes":60000000}])")},
        {"size beyond 64 bits",
         QByteArray(R"([{"id":"0E8A3C2B-1D4F-4A6B-9C7D-2E5F8A1B3C4D","name":"n","repository":"a/b",)"
                    R"("variant":"v","expectedSizeBytes":18446744073709551615}])")},
        {"one good record beside a bad one", oneRecord.chopped(1) + R"(,{"name":"n"}])"},
        {"not bytes at all", QVariantList {1, 2}},
        {"in a form this version cannot read",
         QVariant::fromValue(DefaultsFileFormat::UnreadableValue {R"({"compressedBytes":"KLUv"})"})},
    };
    for (const auto& [label, value] : unreadable) {
        SCOPED_TRACE(label);
        for (const bool byRemoving : {false, true}) {
            TemporaryFolder own;
            DefaultsStore store(own.filePath("defaults.json"));
            store.setValue(CustomWhisperModelCatalog::storageKey, value);
            EXPECT_TRUE(CustomWhisperModelCatalog::records(store).empty());
            EXPECT_EQ(AIModel::catalogModels(store).size(), AIModel::availableModels().size());

            if (byRemoving) {
                CustomWhisperModelCatalog::remove("v", store);
            } else {
                CustomWhisperModelCatalog::add("New", "a/b", "new", 60, store);
            }
            EXPECT_EQ(store.storedValue(CustomWhisperModelCatalog::unreadableStorageKey), value);
            EXPECT_EQ(CustomWhisperModelCatalog::records(store).size(), byRemoving ? 0u : 1u);
        }
    }
}

TEST_F(CustomWhisperModelCatalogTest, ReadableListIsNotSetAside)
{
    defaults.setValue(CustomWhisperModelCatalog::storageKey, oneRecord);
    CustomWhisperModelCatalog::add("New", "a/b", "new", 60, defaults);
    CustomWhisperModelCatalog::remove("kept", defaults);
    EXPECT_FALSE(defaults.contains(CustomWhisperModelCatalog::unreadableStorageKey));
    ASSERT_EQ(CustomWhisperModelCatalog::records(defaults).size(), 1u);
    EXPECT_EQ(CustomWhisperModelCatalog::records(defaults)[0].variant, "new");
}

TEST_F(CustomWhisperModelCatalogTest, StoredIdentifiersReadOnlyInTheirStandardForm)
{
    for (const auto& form : uuidTextForms) {
        SCOPED_TRACE(form.what);
        defaults.setValue(CustomWhisperModelCatalog::storageKey,
                          QByteArray(oneRecord).replace("0E8A3C2B-1D4F-4A6B-9C7D-2E5F8A1B3C4D", form.text));
        const auto records = CustomWhisperModelCatalog::records(defaults);
        ASSERT_EQ(records.size(), form.readable ? 1u : 0u);
        if (form.readable) {
            EXPECT_EQ(records[0].id, QUuid::fromString(QString::fromLatin1(form.text)));
        }
    }
}

TEST_F(CustomWhisperModelCatalogTest, StoredRecordsThatNameAPathAreSkippedAndLogged)
{
    const std::pair<const char*, const char*> pathLike[] = {
        {"../outside", "v1"}, {".hidden/name", "v2"},   {"owner/.hidden", "v3"},
        {"a/b/c", "v4"},      {"a/b", "../outside"},    {"a/b", ".."},
        {"a/b", "."},         {"a/b", "nested/folder"}, {"a/b", "/absolute"},
        {"a/b", ".hidden"},
    };
    auto list = Json::json::parse(oneRecord.toStdString());
    for (const auto& [repository, variant] : pathLike) {
        list.push_back({{"id", QUuid::createUuid()},
                        {"name", "Bad"},
                        {"repository", repository},
                        {"variant", variant},
                        {"expectedSizeBytes", 60000000}});
    }
    const QByteArray stored = Json::dump(list);
    defaults.setValue(CustomWhisperModelCatalog::storageKey, stored);

    LogCapture log;
    const auto records = CustomWhisperModelCatalog::records(defaults);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].variant, "kept");
    for (const auto& [repository, variant] : pathLike) {
        const QString named = QStringLiteral("\"%1\" or folder \"%2\"").arg(repository, variant);
        EXPECT_TRUE(std::any_of(log.entries().cbegin(), log.entries().cend(), [&](const LogCapture::Entry& entry) {
            return entry.text.contains(named);
        })) << variant;
    }

    // The skipped records are kept for the user before the list is next written.
    CustomWhisperModelCatalog::add("New", "a/b", "new", 60, defaults);
    EXPECT_EQ(defaults.dataValue(CustomWhisperModelCatalog::unreadableStorageKey), stored);
    EXPECT_EQ(CustomWhisperModelCatalog::records(defaults).size(), 2u);
}
