#include "Views/Screens/Models/SpeechModelDownloadBytes.h"
#include "Views/Screens/Models/SpeechModelGroups.h"
#include "Views/Screens/Models/SpeechModelRemoval.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

AIModel catalogueModel(const QString& variant, const QString& name = QString())
{
    AIModel model;
    model.variant = variant;
    model.name = name.isEmpty() ? variant : name;
    return model;
}

AIModel sizedModel(const QString& name, const QString& size, qint64 expected = 7)
{
    AIModel model = catalogueModel(name.toLower(), name);
    model.size = size;
    model.expectedSizeBytes = expected;
    return model;
}

QStringList groupTitles(const std::vector<SpeechModelGroup>& groups)
{
    QStringList titles;
    for (const SpeechModelGroup& group : groups) {
        titles.append(group.title);
    }
    return titles;
}

QStringList variantsOf(const SpeechModelGroup& group)
{
    QStringList variants;
    for (const AIModel& model : group.models) {
        variants.append(model.variant);
    }
    return variants;
}

}

TEST(SpeechModelGroupsTest, FamiliesTakeTheirModelsInCatalogueOrderWithoutTheRecommendedModel)
{
    AIModel parakeet = catalogueModel(QStringLiteral("parakeet-v3"));
    parakeet.engine = TranscriptionEngineKind::parakeet;
    const AIModel whisperSmall = catalogueModel(QStringLiteral("whisper-small"));
    const AIModel whisperBase = catalogueModel(QStringLiteral("whisper-base"));
    AIModel norwegianHere = catalogueModel(QStringLiteral("nb-here")); // in the default repository too
    norwegianHere.isNorwegianSpecialized = true;
    AIModel norwegianElsewhere = catalogueModel(QStringLiteral("nb-elsewhere"));
    norwegianElsewhere.isNorwegianSpecialized = true;
    norwegianElsewhere.modelRepository = QStringLiteral("nb/whisper");
    AIModel ownElsewhere = catalogueModel(QStringLiteral("own"));
    ownElsewhere.isCustom = true;
    ownElsewhere.modelRepository = QStringLiteral("me/models");

    const std::vector<AIModel> catalogue {parakeet,    whisperSmall,       norwegianHere,
                                          whisperBase, norwegianElsewhere, ownElsewhere};
    const std::vector<SpeechModelGroup> groups = speechModelGroups(catalogue, QStringLiteral("parakeet-v3"));
    EXPECT_EQ(groupTitles(groups), (QStringList {"NB-Whisper", "Whisper", "Custom"}));
    EXPECT_EQ(variantsOf(groups[0]), (QStringList {"nb-here", "nb-elsewhere"}));
    EXPECT_EQ(variantsOf(groups[1]), (QStringList {"whisper-small", "nb-here", "whisper-base"}));
    EXPECT_EQ(variantsOf(groups[2]), QStringList {"own"});
    EXPECT_EQ(groups[0].subtitle, QStringLiteral("Nasjonalbiblioteket · tuned for Norwegian"));
    EXPECT_TRUE(groups[2].isCustom());
    EXPECT_FALSE(groups[1].isCustom());

    const std::vector<SpeechModelGroup> withParakeet = speechModelGroups(catalogue, QStringLiteral("whisper-base"));
    EXPECT_EQ(groupTitles(withParakeet), (QStringList {"Parakeet", "NB-Whisper", "Whisper", "Custom"}));
    EXPECT_EQ(variantsOf(withParakeet[2]), (QStringList {"whisper-small", "nb-here"}));
}

TEST(SpeechModelGroupsTest, CustomStaysWhenEmptyAndAnEmptiedFamilyGoes)
{
    AIModel onlyParakeet = catalogueModel(QStringLiteral("parakeet-v3"));
    onlyParakeet.engine = TranscriptionEngineKind::parakeet;
    const std::vector<SpeechModelGroup> groups = speechModelGroups(
        {onlyParakeet, catalogueModel(QStringLiteral("whisper-base"))}, QStringLiteral("parakeet-v3"));
    EXPECT_EQ(groupTitles(groups), (QStringList {"Whisper", "Custom"}));
    EXPECT_TRUE(groups[1].models.empty());
    // A user's model whose repository is the default one is a Whisper model and their own.
    AIModel ownHere = catalogueModel(QStringLiteral("own"));
    ownHere.isCustom = true;
    const std::vector<SpeechModelGroup> twice = speechModelGroups({ownHere}, QStringLiteral("parakeet-v3"));
    EXPECT_EQ(groupTitles(twice), (QStringList {"Whisper", "Custom"}));
}

TEST(SpeechModelDownloadBytesTest, ReadsTheShownSizeOrFallsBackToTheExpectedSize)
{
    const std::pair<const char*, qint64> cases[] = {
        {"~464 MB", 464'000'000},
        {"244 MB", 244'000'000},
        {"1.5 GB", 1'500'000'000},
        {"~2 GB", 2'000'000'000},
        {"0.5 gb", 500'000'000},
        {"  1.5   GB ", 1'500'000'000},
        {"1.0000000005 GB", 1'000'000'000}, // the fraction of a byte dropped
        {"9 000 000 GB", 7}, // three pieces
        {"1,5 GB", 7},
        {"1.5GB", 7},
        {"1.5 TB", 7},
        {"1.5", 7},
        {"", 7},
        {"+1.5 GB", 7},
        {"9.3e9 GB", 7}, // past 64 bits
        {"9.2e9 GB", 9'200'000'000'000'000'000},
        {"inf GB", 7},
        {"nan MB", 7},
        {"1.5 ＧＢ", 7},
    };
    for (const auto& [size, bytes] : cases) {
        EXPECT_EQ(speechModelDownloadBytes(sizedModel(QStringLiteral("Model"), QString::fromUtf8(size))), bytes)
            << size;
    }
}

TEST(SpeechModelRemovalTextTest, TitlesAndMessagesNameTheModelsAndTheSpaceTheyFree)
{
    AIModel base = sizedModel(QStringLiteral("Base"), QStringLiteral("1.5 GB"));
    AIModel own = sizedModel(QStringLiteral("Own"), QStringLiteral("500 MB"));
    own.isCustom = true;
    const AIModel small = sizedModel(QStringLiteral("Small"), QStringLiteral("~464 MB"));
    const QString downloadAgain = QStringLiteral(" You can download it again at any time.");
    const QString selectedWarning =
        QStringLiteral(" You dictate with this model, so choose another one before you dictate again.");

    struct Case {
        const char* name;
        PendingRemoval request;
        QString selected;
        QString title;
        QString message;
    };
    const Case cases[] = {
        {"one",
         {{base}, false},
         QString(),
         "Remove Base?",
         "This deletes it from this computer and frees about 1.5 GB." + downloadAgain},
        {"the selected one",
         {{base}, false},
         "base",
         "Remove Base?",
         "This deletes it from this computer and frees about 1.5 GB." + downloadAgain + selectedWarning},
        {"a custom one singly",
         {{own}, false},
         QString(),
         "Remove Own?",
         "This deletes it from this computer and frees about 500 MB. It is also removed from your custom models."},
        {"a custom one as the only unused",
         {{own}, true},
         QString(),
         "Remove Own?",
         "This deletes it from this computer and frees about 500 MB." + downloadAgain},
        {"three",
         {{base, own, small}, true},
         QString(),
         "Remove 3 unused models?",
         "This deletes Base, Own, and Small from this computer and frees about 2.46 GB. You can download any of "
         "them again at any time."},
        {"none", {}, QString(), "", ""},
    };
    for (const Case& example : cases) {
        EXPECT_EQ(SpeechModelRemoval::title(example.request), example.title) << example.name;
        EXPECT_EQ(SpeechModelRemoval::message(example.request, example.selected), example.message) << example.name;
    }
}

TEST(SpeechModelRemovalTextTest, TheUnusedLineCountsFromTwoModels)
{
    const AIModel base = sizedModel(QStringLiteral("Base"), QStringLiteral("1.5 GB"));
    const AIModel small = sizedModel(QStringLiteral("Small"), QStringLiteral("~464 MB"));
    EXPECT_EQ(SpeechModelRemoval::unusedText({base}),
              QStringLiteral("Base is installed but not in use. It takes about 1.5 GB."));
    EXPECT_EQ(SpeechModelRemoval::unusedButtonTitle({base}), QStringLiteral("Remove it"));
    EXPECT_EQ(SpeechModelRemoval::unusedText({base, small}),
              QStringLiteral("2 installed models are not in use. They take about 1.96 GB."));
    EXPECT_EQ(SpeechModelRemoval::unusedButtonTitle({base, small}), QStringLiteral("Remove them"));
}
