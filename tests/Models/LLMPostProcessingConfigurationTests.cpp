#include "Models/LLMPostProcessingConfiguration.h"

#include <gtest/gtest.h>

namespace {

const QString builtIn =
    "Edit this dictated text for clarity and correctness while preserving its meaning, voice, language, and factual "
    "content. Keep names, numbers, links, and formatting unless clearly incorrect. Do not add information, "
    "commentary, headings, or quotation marks. Return only the finished text.";

std::optional<LLMPostProcessingConfiguration> decoded(const char* text)
{
    try {
        return Json::json::parse(text).get<LLMPostProcessingConfiguration>();
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}

LLMAppPromptRule rule(const QString& bundleIdentifier, const QString& prompt, bool isEnabled = true)
{
    return {.bundleIdentifier = bundleIdentifier, .applicationName = "App", .prompt = prompt, .isEnabled = isEnabled};
}

}

TEST(LLMPostProcessingConfiguration, PlainConfigurationIsTheFallback)
{
    const LLMPostProcessingConfiguration configuration;
    EXPECT_FALSE(configuration.isEnabled);
    EXPECT_EQ(configuration.provider, LLMProvider::ollama);
    EXPECT_EQ(configuration.endpoint, "http://127.0.0.1:11434");
    EXPECT_EQ(configuration.model, "");
    EXPECT_FALSE(configuration.isCloudConnectionVerified);
    EXPECT_EQ(configuration.refinementMode, LocalLLMRefinementMode::fast);
    EXPECT_EQ(configuration.defaultPrompt, builtIn);
    EXPECT_TRUE(configuration.appRules.empty());
    EXPECT_EQ(configuration.timeoutSeconds, 30);
    EXPECT_EQ(configuration.harnessArguments, "");
    EXPECT_EQ(LLMPostProcessingConfiguration::builtInPrompt(), builtIn);
    EXPECT_EQ(builtIn.size(), 285);
}

TEST(LLMPostProcessingConfiguration, MissingKeysTakeTheirDefaults)
{
    auto empty = decoded("{}");
    ASSERT_TRUE(empty);
    LLMPostProcessingConfiguration expected;
    expected.model = "qwen3.5:9b";
    EXPECT_EQ(*empty, expected);

    // The endpoint stays Ollama's whatever the provider, and only Ollama has a default model.
    auto openAI = decoded(R"({"provider":"openAI"})");
    ASSERT_TRUE(openAI);
    EXPECT_EQ(openAI->provider, LLMProvider::openAI);
    EXPECT_EQ(openAI->endpoint, "http://127.0.0.1:11434");
    EXPECT_EQ(openAI->model, "");

    // Null counts as missing.
    auto nulls = decoded(R"({"provider":null,"model":null,"timeoutSeconds":null,"appRules":null})");
    ASSERT_TRUE(nulls);
    EXPECT_EQ(*nulls, expected);

    // Values are taken as they are, not clamped or corrected.
    auto odd = decoded(R"({"timeoutSeconds":-5,"model":"","endpoint":" ftp://x "})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->timeoutSeconds, -5);
    EXPECT_EQ(odd->model, "");
    EXPECT_EQ(odd->endpoint, " ftp://x ");
}

TEST(LLMPostProcessingConfiguration, APresentKeyOfTheWrongKindFailsTheWholeRead)
{
    const char* const refused[] = {
        R"([])",
        R"("ollama")",
        R"({"isEnabled":1})",
        R"({"isEnabled":"true"})",
        R"({"provider":"Ollama"})",
        R"({"provider":3})",
        R"({"endpoint":11434})",
        R"({"model":false})",
        R"({"isCloudConnectionVerified":0})",
        R"({"refinementMode":"slow"})",
        R"({"defaultPrompt":[]})",
        R"({"appRules":{}})",
        R"({"timeoutSeconds":"30"})",
        R"({"timeoutSeconds":true})",
        R"({"timeoutSeconds":30.5})",
        R"({"timeoutSeconds":18446744073709551615})",
        R"({"harnessArguments":{}})",
        // Rules are read strictly: all five keys, each of its own type.
        R"({"appRules":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","bundleIdentifier":"a","applicationName":"A","prompt":"p"}]})",
        R"({"appRules":[{"id":"not-a-uuid","bundleIdentifier":"a","applicationName":"A","prompt":"p","isEnabled":true}]})",
        R"({"appRules":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","bundleIdentifier":"a","applicationName":"A","prompt":null,"isEnabled":true}]})",
        R"({"appRules":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","bundleIdentifier":"a","applicationName":"A","prompt":"p","isEnabled":"yes"}]})",
        R"({"appRules":["a"]})",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(decoded(text)) << text;
    }
}

TEST(LLMPostProcessingConfiguration, WritesEveryKeyAndReadsItBack)
{
    LLMPostProcessingConfiguration configuration;
    configuration.isEnabled = true;
    configuration.provider = LLMProvider::customCommand;
    configuration.endpoint = "/usr/local/bin/tool";
    configuration.model = "";
    configuration.isCloudConnectionVerified = true;
    configuration.refinementMode = LocalLLMRefinementMode::standard;
    configuration.defaultPrompt = "Tidy up.";
    configuration.appRules = {rule("com.example.mail", "Be brief.", false), rule("org.example.editor", "Be exact.")};
    configuration.timeoutSeconds = 4'000'000'000;
    configuration.harnessArguments = "--fast";

    const Json::json encoded = configuration;
    for (const char* key : {"isEnabled", "provider", "endpoint", "model", "isCloudConnectionVerified", "refinementMode",
                            "defaultPrompt", "appRules", "timeoutSeconds", "harnessArguments"}) {
        EXPECT_TRUE(encoded.contains(key)) << key;
    }
    EXPECT_EQ(encoded.size(), 10u);
    EXPECT_EQ(encoded["provider"], "customCommand");
    EXPECT_EQ(encoded["refinementMode"], "standard");
    EXPECT_TRUE(encoded["timeoutSeconds"].is_number_integer());
    EXPECT_EQ(encoded["appRules"][0]["id"].get<QString>(),
              configuration.appRules[0].id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(encoded["appRules"][0].size(), 5u);

    // An empty model stays empty for every provider once written, Ollama's included.
    EXPECT_EQ(encoded.get<LLMPostProcessingConfiguration>(), configuration);
    LLMPostProcessingConfiguration plain;
    EXPECT_EQ(Json::json(plain).get<LLMPostProcessingConfiguration>(), plain);
}

TEST(LLMPostProcessingConfiguration, PromptForAnApp)
{
    struct Case {
        const char* name;
        std::vector<LLMAppPromptRule> rules;
        QString defaultPrompt;
        std::optional<QString> bundleIdentifier;
        QString expected;
    };
    const Case cases[] = {
        {"a disabled rule is skipped; matching ignores case and blanks",
         {rule("com.example.mail", "A", false), rule("  COM.EXAMPLE.MAIL \n", "  B  ")},
         "Default",
         "com.example.mail",
         "B"},
        {"the identifier asked about is trimmed and lower-cased too",
         {rule("com.example.mail", "A")},
         "Default",
         " Com.Example.Mail\t",
         "A"},
        {"only the first enabled match counts, even with a blank prompt",
         {rule("com.example.mail", "   "), rule("com.example.mail", "B")},
         "  Default  ",
         "com.example.mail",
         "Default"},
        {"a blank rule and a blank default give the built-in instruction",
         {rule("com.example.mail", " \n ")},
         "   ",
         "com.example.mail",
         builtIn},
        {"no identifier ignores every rule", {rule("", "A")}, "Default", std::nullopt, "Default"},
        {"an empty identifier matches a rule for an empty identifier", {rule(" ", "A")}, "Default", "", "A"},
        {"another app gets the default", {rule("com.example.mail", "A")}, "Default", "com.example.other", "Default"},
    };
    for (const Case& c : cases) {
        LLMPostProcessingConfiguration configuration;
        configuration.appRules = c.rules;
        configuration.defaultPrompt = c.defaultPrompt;
        EXPECT_EQ(configuration.prompt(c.bundleIdentifier), c.expected) << c.name;
    }
}

TEST(LLMPostProcessingConfiguration, DestinationTexts)
{
    struct Case {
        LLMProvider provider;
        QString endpoint;
        QString harnessArguments;
        QString consentDestination;
        QString destinationDescription;
    };
    const Case cases[] = {
        {LLMProvider::ollama, "  http://127.0.0.1:11434/ \n", "--ignored", "http://127.0.0.1:11434/",
         "Ollama at http://127.0.0.1:11434/"},
        {LLMProvider::openAI, "", "", "", "OpenAI at "},
        {LLMProvider::customCommand, " /usr/local/bin/tool ", "  --fast ", "/usr/local/bin/tool --fast",
         "Custom command (/usr/local/bin/tool)"},
        {LLMProvider::customCommand, "/usr/local/bin/tool", "  ", "/usr/local/bin/tool",
         "Custom command (/usr/local/bin/tool)"},
        {LLMProvider::claudeCode, "/usr/local/bin/tool", "--fast", "/usr/local/bin/tool",
         "Claude Code (/usr/local/bin/tool)"},
        {LLMProvider::claudeCode, "  ", "", "", "Claude Code"},
    };
    for (const Case& c : cases) {
        LLMPostProcessingConfiguration configuration;
        configuration.provider = c.provider;
        configuration.endpoint = c.endpoint;
        configuration.harnessArguments = c.harnessArguments;
        SCOPED_TRACE(c.destinationDescription.toStdString());
        EXPECT_EQ(configuration.consentDestination(), c.consentDestination);
        EXPECT_EQ(configuration.destinationDescription(), c.destinationDescription);
    }
}
