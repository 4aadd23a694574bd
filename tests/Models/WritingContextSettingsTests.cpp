#include "Constants/BuildConfig.h"
#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/WritingContextSettings.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

class WritingContextSettingsTest : public testing::Test {
protected:
    WritingContextSettings loadedFrom(const QByteArray& stored)
    {
        store.setValue(WritingContextSettings::storageKey, stored);
        return WritingContextSettings::load(store);
    }

    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
};

LLMPostProcessingConfiguration cloudConfiguration()
{
    LLMPostProcessingConfiguration configuration;
    configuration.provider = LLMProvider::openAI;
    configuration.endpoint = "https://api.openai.com";
    configuration.model = "gpt-5.4-mini";
    return configuration;
}

}

TEST_F(WritingContextSettingsTest, SavedSettingsReadBackAndTheGrantIsWrittenOnlyWhenPresent)
{
    EXPECT_EQ(WritingContextSettings::load(store), WritingContextSettings {});

    WritingContextSettings settings;
    settings.isEnabled = true;
    settings.excludedBundleIdentifiers = {"org.gnome.Evolution", "slack"};
    settings.save(store);
    EXPECT_EQ(Json::parse(*store.dataValue("writingContextSettings")),
              Json::json::parse(R"({"isEnabled":true,"excludedBundleIdentifiers":["org.gnome.Evolution","slack"]})"));
    EXPECT_EQ(WritingContextSettings::load(store), settings);

    settings.cloudGrant = WritingContextSettings::CloudGrant {LLMProvider::anthropic, "https://api.anthropic.com"};
    settings.save(store);
    EXPECT_EQ(Json::parse(*store.dataValue("writingContextSettings"))->at("cloudGrant"),
              Json::json::parse(R"({"provider":"anthropic","endpoint":"https://api.anthropic.com"})"));
    EXPECT_EQ(WritingContextSettings::load(store), settings);
}

TEST_F(WritingContextSettingsTest, MissingKeysTakeDefaultsAndABrokenValueReadsAsTheDefaults)
{
    EXPECT_EQ(loadedFrom("{}"), WritingContextSettings {});

    const WritingContextSettings onlyEnabled = loadedFrom(R"({"isEnabled":true})");
    EXPECT_TRUE(onlyEnabled.isEnabled);
    EXPECT_TRUE(onlyEnabled.excludedBundleIdentifiers.isEmpty());
    EXPECT_FALSE(onlyEnabled.cloudGrant);

    const char* const broken[] = {
        "not json",
        "[]",
        R"({"isEnabled":"yes"})",
        R"({"isEnabled":true,"excludedBundleIdentifiers":"slack"})",
        R"({"isEnabled":true,"excludedBundleIdentifiers":["slack",3]})",
        R"({"isEnabled":true,"cloudGrant":{"provider":"openAI"}})",
        R"({"isEnabled":true,"cloudGrant":{"endpoint":"https://api.openai.com"}})",
        R"({"isEnabled":true,"cloudGrant":{"provider":"OpenAI","endpoint":"https://api.openai.com"}})",
    };
    for (const char* stored : broken) {
        EXPECT_EQ(loadedFrom(stored), WritingContextSettings {}) << stored;
        EXPECT_EQ(store.dataValue("writingContextSettings"), QByteArray(stored)) << "the stored value is kept";
    }
}

TEST(WritingContextSettings, ReadsOnlyFromAllowedApps)
{
    WritingContextSettings settings;
    settings.excludedBundleIdentifiers = {"Org.Gnome.Evolution"};
    EXPECT_FALSE(settings.allows("org.gnome.TextEditor")) << "reading is off";

    settings.isEnabled = true;
    EXPECT_TRUE(settings.allows("org.gnome.TextEditor"));
    EXPECT_TRUE(settings.excludes("org.gnome.evolution"));
    EXPECT_FALSE(settings.allows("ORG.GNOME.EVOLUTION"));
    EXPECT_FALSE(settings.excludes(std::nullopt));
    EXPECT_FALSE(settings.allows(std::nullopt));
    EXPECT_FALSE(settings.allows(""));

    settings.excludedBundleIdentifiers.clear();
    EXPECT_FALSE(settings.allows(QString::fromLatin1(BuildConfig::appIdentifier))) << "never Tarvik itself";
}

TEST(WritingContextSettings, CloudContextNeedsAGrantForTheCurrentDestination)
{
    LLMPostProcessingConfiguration configuration = cloudConfiguration();
    WritingContextSettings settings;
    settings.isEnabled = true;
    EXPECT_FALSE(settings.allowsCloudContext(configuration)) << "no grant";

    settings.cloudGrant = WritingContextSettings::CloudGrant {LLMProvider::openAI, configuration.consentDestination()};
    EXPECT_TRUE(settings.allowsCloudContext(configuration));
    configuration.isEnabled = false;
    EXPECT_TRUE(settings.allowsCloudContext(configuration)) << "whether rewriting is on is not asked";

    configuration.endpoint = "https://api.openai.com/v1";
    EXPECT_FALSE(settings.allowsCloudContext(configuration)) << "the destination changed after the grant";

    configuration = cloudConfiguration();
    configuration.provider = LLMProvider::openRouter;
    EXPECT_FALSE(settings.allowsCloudContext(configuration)) << "another provider at the same address";

    LLMPostProcessingConfiguration local;
    settings.cloudGrant = WritingContextSettings::CloudGrant {LLMProvider::ollama, local.consentDestination()};
    EXPECT_FALSE(settings.allowsCloudContext(local)) << "a local server is not a cloud destination";

    settings.cloudGrant =
        WritingContextSettings::CloudGrant {LLMProvider::openAI, cloudConfiguration().consentDestination()};
    settings.isEnabled = false;
    EXPECT_FALSE(settings.allowsCloudContext(cloudConfiguration())) << "reading is off";
}
