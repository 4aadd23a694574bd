#include "RewritingSettingsFixture.h"

#include "Views/Screens/Rewriting/RewritingConnectionSection.h"

#include <QSignalSpy>

namespace {

class RewritingConnectionSectionTest : public RewritingSettingsFixture { };

}

TEST_F(RewritingConnectionSectionTest, ShowsTheBlocksOfTheProviderKindAndWordsItsButtons)
{
    struct Case {
        LLMProvider provider;
        bool usesAPIKey, isOllama, isAgentTool, canFindTool, canTest;
    };
    for (const Case& test : std::vector<Case> {{LLMProvider::ollama, false, true, false, false, false},
                                               {LLMProvider::openAICompatible, false, false, false, false, false},
                                               {LLMProvider::anthropic, true, false, false, false, true},
                                               {LLMProvider::geminiCLI, false, false, true, true, true},
                                               {LLMProvider::customCommand, false, false, true, false, true}}) {
        SCOPED_TRACE(toRaw(test.provider).toStdString());
        storeConfiguration(configured(test.provider));
        makeModel();
        RewritingConnectionSection section(*model);
        EXPECT_EQ(section.providerName(), displayName(test.provider));
        EXPECT_EQ(section.usesAPIKey(), test.usesAPIKey);
        EXPECT_EQ(section.isOllama(), test.isOllama);
        EXPECT_EQ(section.isAgentTool(), test.isAgentTool);
        EXPECT_EQ(section.canFindTool(), test.canFindTool);
        EXPECT_EQ(section.canTest(), test.canTest);
    }

    storeConfiguration(configured(LLMProvider::openAI));
    makeModel();
    RewritingConnectionSection cloud(*model);
    EXPECT_EQ(cloud.saveKeyTitle(), "Save key");
    cloud.setApiKeyInput("  ");
    EXPECT_FALSE(cloud.canSaveKey());
    cloud.setApiKeyInput("sk-1");
    EXPECT_TRUE(cloud.canSaveKey());
    cloud.saveKey();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cloud.hasStoredAPIKey(); }, 2000));
    EXPECT_EQ(cloud.saveKeyTitle(), "Replace key");
    EXPECT_EQ(cloud.apiKeyInput(), QString());
    EXPECT_EQ(cloud.ollamaButtonTitle(), "Get Ollama");
}

TEST_F(RewritingConnectionSectionTest, TheCommandFieldEditsOnlyAnAgentToolsPath)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();
    RewritingConnectionSection section(*model);
    section.setCommand("/usr/bin/ollama");
    EXPECT_EQ(model->configuration().endpoint, defaultEndpoint(LLMProvider::ollama));
    EXPECT_EQ(section.command(), QString());

    storeConfiguration(configured(LLMProvider::customCommand));
    makeModel();
    RewritingConnectionSection command(*model);
    QSignalSpy changed(&command, &RewritingConnectionSection::changed);
    command.setCommand("/usr/local/bin/rewrite");
    EXPECT_EQ(stored().endpoint, "/usr/local/bin/rewrite");
    EXPECT_EQ(command.command(), "/usr/local/bin/rewrite");
    EXPECT_FALSE(changed.isEmpty());
}
