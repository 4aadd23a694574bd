#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/WritingCompanionSettings.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

using CloudGrant = WritingContextSettings::CloudGrant;
using Readiness = WritingCompanionSettings::Readiness;
using SuggestionTiming = WritingCompanionSettings::SuggestionTiming;

class WritingCompanionSettingsTest : public testing::Test {
protected:
    WritingCompanionSettings loadedFrom(const QByteArray& stored)
    {
        store.setValue(WritingCompanionSettings::storageKey, stored);
        return WritingCompanionSettings::load(store);
    }

    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
};

LLMPostProcessingConfiguration configuration(LLMProvider provider, const QString& model, bool verified = true)
{
    LLMPostProcessingConfiguration result;
    result.isEnabled = true;
    result.provider = provider;
    result.endpoint = provider == LLMProvider::claudeCode || provider == LLMProvider::geminiCLI
            || provider == LLMProvider::customCommand
        ? QStringLiteral("/usr/local/bin/tool")
        : defaultEndpoint(provider);
    result.model = model;
    result.isCloudConnectionVerified = verified;
    return result;
}

}

TEST_F(WritingCompanionSettingsTest, SavedSettingsReadBackWithOptionalKeysOnlyWhenPresent)
{
    EXPECT_EQ(WritingCompanionSettings::load(store), WritingCompanionSettings {});

    WritingCompanionSettings settings;
    settings.suggests = true;
    settings.suggestionTiming = SuggestionTiming::onRequest;
    settings.excludedSites = {"bank.example"};
    settings.save(store);
    EXPECT_EQ(Json::parse(*store.dataValue("writingCompanionSettings")),
              Json::json::parse(R"({"learnsFromWriting":false,"suggests":true,"suggestionTiming":"onRequest",
                                    "showsProgressAtCursor":false,"excludedSites":["bank.example"]})"));

    settings.model = " small-model ";
    settings.cloudGrant = CloudGrant {LLMProvider::openAI, "https://api.openai.com"};
    settings.lookupGrant = CloudGrant {LLMProvider::claudeCode, "/usr/local/bin/tool"};
    settings.save(store);
    EXPECT_EQ(WritingCompanionSettings::load(store), settings);
}

TEST_F(WritingCompanionSettingsTest, AnUnreadableTimingKeepsTheRestButOtherFaultsReadAsDefaults)
{
    const WritingCompanionSettings odd = loadedFrom(R"({"suggests":true,"suggestionTiming":"whenIdle",
                                                        "excludedSites":["bank.example"]})");
    EXPECT_TRUE(odd.suggests);
    EXPECT_EQ(odd.suggestionTiming, SuggestionTiming::asYouType);
    EXPECT_EQ(odd.excludedSites, QStringList {"bank.example"});
    EXPECT_EQ(loadedFrom(R"({"suggests":true,"suggestionTiming":7})").suggestionTiming, SuggestionTiming::asYouType);

    const char* const broken[] = {
        "{",
        R"({"suggests":true,"lookupGrant":{"provider":"claudeCode"}})",
        R"({"suggests":true,"cloudGrant":{"provider":"skynet","endpoint":"x"}})",
        R"({"suggests":true,"model":5})",
        R"({"suggests":1})",
    };
    for (const char* stored : broken) {
        EXPECT_EQ(loadedFrom(stored), WritingCompanionSettings {}) << stored;
    }
}

TEST(WritingCompanionSettings, TimingsHaveTheirTitles)
{
    EXPECT_EQ(title(SuggestionTiming::asYouType), "As you type");
    EXPECT_EQ(title(SuggestionTiming::onRequest), "Only when I ask");
    EXPECT_EQ(fromRaw<SuggestionTiming>("onRequest"), SuggestionTiming::onRequest);
    EXPECT_EQ(fromRaw<SuggestionTiming>("OnRequest"), std::nullopt);
}

TEST(WritingCompanionSettings, TrimmedModelIsAbsentForBlanks)
{
    WritingCompanionSettings settings;
    EXPECT_EQ(settings.trimmedModel(), std::nullopt);
    settings.model = " \n ";
    EXPECT_EQ(settings.trimmedModel(), std::nullopt);
    settings.model = " small-model\n";
    EXPECT_EQ(settings.trimmedModel(), "small-model");
}

TEST(WritingCompanionSettings, ReadinessFollowsModelVerificationAndConsent)
{
    const LLMPostProcessingConfiguration openAI = configuration(LLMProvider::openAI, "gpt");
    const CloudGrant matching = WritingCompanionSettings::grant(openAI);
    EXPECT_EQ(matching, (CloudGrant {LLMProvider::openAI, "https://api.openai.com"}));
    CloudGrant offByOne = matching;
    offByOne.endpoint += "/";

    WritingCompanionSettings granted;
    granted.cloudGrant = matching;
    WritingCompanionSettings mismatched;
    mismatched.cloudGrant = offByOne;

    struct Case {
        const char* what;
        WritingCompanionSettings settings;
        LLMPostProcessingConfiguration configuration;
        Readiness expected;
    };
    const std::vector<Case> cases = {
        {"local with a model, no grant", {}, configuration(LLMProvider::ollama, "qwen", false), Readiness::ready},
        {"local with a model and a grant", granted, configuration(LLMProvider::ollama, "qwen"), Readiness::ready},
        {"local without a model", granted, configuration(LLMProvider::ollama, "  "), Readiness::needsModel},
        {"cloud, unverified", granted, configuration(LLMProvider::openAI, "gpt", false),
         Readiness::needsVerifiedConnection},
        {"cloud, verified, matching grant", granted, openAI, Readiness::ready},
        {"cloud, grant one character off", mismatched, openAI, Readiness::needsConsent},
        {"cloud, no grant", {}, openAI, Readiness::needsConsent},
        {"agent tool without a model name", {}, configuration(LLMProvider::claudeCode, ""), Readiness::needsConsent},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.settings.readiness(c.configuration), c.expected) << c.what;
    }

    const LLMPostProcessingConfiguration agent = configuration(LLMProvider::claudeCode, "");
    WritingCompanionSettings agentGranted;
    agentGranted.cloudGrant = WritingCompanionSettings::grant(agent);
    EXPECT_EQ(agentGranted.readiness(agent), Readiness::ready);

    WritingCompanionSettings ownModel;
    ownModel.model = "own";
    EXPECT_EQ(ownModel.readiness(configuration(LLMProvider::ollama, "")), Readiness::needsModel)
        << "the companion's own model does not count";
}

TEST(WritingCompanionSettings, LookupsNeedACapableToolAndAMatchingGrant)
{
    for (const LLMProvider provider : allLLMProviders) {
        const LLMPostProcessingConfiguration tool = configuration(provider, "m");
        WritingCompanionSettings settings;
        settings.lookupGrant = WritingCompanionSettings::grant(tool);
        const bool capable = provider == LLMProvider::claudeCode || provider == LLMProvider::githubCopilot
            || provider == LLMProvider::factoryDroid || provider == LLMProvider::openAICodex;
        EXPECT_EQ(settings.allowsLookups(tool), capable) << toRaw(provider).toStdString();
    }
    const LLMPostProcessingConfiguration claude = configuration(LLMProvider::claudeCode, "");
    WritingCompanionSettings stale;
    stale.lookupGrant = CloudGrant {LLMProvider::claudeCode, "/opt/old/claude"};
    EXPECT_FALSE(stale.allowsLookups(claude));
    EXPECT_FALSE(WritingCompanionSettings {}.allowsLookups(claude));
}

TEST(WritingCompanionSettings, CompanionConfigurationUsesItsOwnModelAndMode)
{
    const LLMPostProcessingConfiguration local = configuration(LLMProvider::ollama, "qwen");
    WritingCompanionSettings settings;
    auto companion = settings.configuration(local, LocalLLMRefinementMode::standard);
    ASSERT_TRUE(companion);
    LLMPostProcessingConfiguration expected = local;
    expected.refinementMode = LocalLLMRefinementMode::standard;
    EXPECT_EQ(*companion, expected);

    settings.model = "  small  ";
    companion = settings.configuration(local, LocalLLMRefinementMode::fast);
    ASSERT_TRUE(companion);
    EXPECT_EQ(companion->model, "small");
    EXPECT_EQ(companion->endpoint, local.endpoint);

    EXPECT_FALSE(settings.configuration(configuration(LLMProvider::openAI, "gpt"), LocalLLMRefinementMode::fast))
        << "not ready without consent";
}

TEST(WritingCompanionSettings, PolicyJoinsTheUsersExclusionsWithThePasswordManagers)
{
    WritingCompanionSettings settings;
    settings.learnsFromWriting = true;
    settings.excludedSites = {"bank.example", "mail.example"};
    WritingContextSettings context;
    context.excludedBundleIdentifiers = {"Org.Gnome.Evolution"};

    const WritingFollowPolicy policy = settings.policy(context);
    EXPECT_TRUE(policy.learns);
    EXPECT_FALSE(policy.suggests);
    EXPECT_TRUE(policy.isActive());
    EXPECT_EQ(policy.excludedSites, settings.excludedSites);
    EXPECT_TRUE(policy.excludedApps.contains("org.gnome.evolution"));
    for (const QString& app : WritingCompanionSettings::alwaysExcludedApps()) {
        EXPECT_TRUE(policy.excludedApps.contains(app)) << app.toStdString();
        EXPECT_EQ(app, app.toLower());
    }
    EXPECT_EQ(policy.excludedApps.size(), WritingCompanionSettings::alwaysExcludedApps().size() + 1);
    EXPECT_FALSE(WritingCompanionSettings {}.policy({}).isActive());
}
