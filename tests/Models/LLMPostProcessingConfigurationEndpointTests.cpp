#include "Models/LLMPostProcessingConfiguration.h"

#include <gtest/gtest.h>

using Configuration = LLMPostProcessingConfiguration;

TEST(LLMPostProcessingConfigurationEndpoints, EndpointURL)
{
    struct Case {
        const char* path;
        const char* endpoint;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"/api/tags", "http://127.0.0.1:11434///", "http://127.0.0.1:11434/api/tags"},
        {"/chat/completions", " \n https://api.example.com/v1/ \t", "https://api.example.com/v1/chat/completions"},
        {"/api/chat", "http://[::1]:11434", "http://[::1]:11434/api/chat"},
        {"/v1/models", "https://api.example.com/v1?x=1", "https://api.example.com/v1?x=1/v1/models"},
        {"/api/tags", "http://127.0.0.1 :11434", std::nullopt},
        {"/api/tags", "http://[::1", std::nullopt},
        {"/api/tags", "http://127.0.0.1\\@example.com", std::nullopt},
        {"/api/tags", "http://127.0.0.1:99999", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto url = Configuration::endpointURL(c.path, c.endpoint);
        EXPECT_EQ(url.has_value(), c.expected.has_value()) << c.endpoint;
        if (url && c.expected) {
            EXPECT_EQ(url->toString().toStdString(), c.expected->toStdString()) << c.endpoint;
        }
    }
}

TEST(LLMPostProcessingConfigurationEndpoints, LoopbackOnlyByNumericAddress)
{
    const char* const accepted[] = {
        "http://127.0.0.1:11434",
        "http://127.0.0.1",
        "https://127.0.0.1:8443/v1",
        "HTTP://127.0.0.1:11434/",
        "http://[::1]:8080/v1",
        "http://[::1]",
        "http://127.0.0.1:11434?x=1#y",
        // Shorthand numeric forms name the same address, and requests go to the dotted form.
        "http://127.1:11434",
        "http://[0:0:0:0:0:0:0:1]:11434",
    };
    const char* const refused[] = {
        "http://localhost:11434",
        "http://LOCALHOST",
        "ftp://127.0.0.1",
        "file:///127.0.0.1",
        "ws://127.0.0.1:11434",
        "http://user@127.0.0.1:11434",
        "http://user:secret@127.0.0.1",
        "http://@127.0.0.1",
        "http://:@127.0.0.1",
        "http://127.0.0.1@example.com",
        "http://127.0.0.1.example.com",
        "http://example.com/127.0.0.1",
        "http://example.com?host=127.0.0.1",
        "http://127.0.0.2",
        "http://0.0.0.0:11434",
        "http://[::ffff:127.0.0.1]",
        "http://[::2]",
        "127.0.0.1:11434",
        "//127.0.0.1:11434",
        " http://127.0.0.1:11434",
        "http://127.0.0.1:11434 ",
        "http://127.0.0.1\\@example.com",
        "http://127.0.0.1:99999",
        "http://",
        "",
    };
    for (const char* endpoint : accepted) {
        EXPECT_TRUE(Configuration::isLoopbackEndpoint(endpoint)) << endpoint;
    }
    for (const char* endpoint : refused) {
        EXPECT_FALSE(Configuration::isLoopbackEndpoint(endpoint)) << endpoint;
    }
}

TEST(LLMPostProcessingConfigurationEndpoints, ExecutablePaths)
{
    for (const QString path : {"/opt/tool/bin/run", "/usr/bin/tool name", "/a"}) {
        EXPECT_TRUE(Configuration::isValidExecutablePath(path)) << path.toStdString();
    }
    const QString refused[] = {
        "run",         "tool/bin/run",    "",
        "/",           "/opt/tool/",      "/opt/tool\n/run",
        "/opt/tool\r", "/opt/\u2028tool", QString("/opt/tool") + QChar(u'\0') + "x",
    };
    for (const QString& path : refused) {
        EXPECT_FALSE(Configuration::isValidExecutablePath(path)) << path.toStdString();
    }
}

TEST(LLMPostProcessingConfigurationEndpoints, WhereEachProviderMaySend)
{
    struct Case {
        LLMProvider provider;
        const char* endpoint;
        bool valid;
    };
    const Case cases[] = {
        // Local servers: the loopback rule.
        {LLMProvider::ollama, "http://127.0.0.1:11434", true},
        {LLMProvider::ollama, "http://localhost:11434", false},
        {LLMProvider::openAICompatible, "http://[::1]:1234/v1", true},
        {LLMProvider::openAICompatible, "https://api.openai.com", false},

        // Official hosts, exactly.
        {LLMProvider::openAI, "https://api.openai.com", true},
        {LLMProvider::openAI, "https://api.openai.com/", true},
        {LLMProvider::openAI, "HTTPS://API.OPENAI.COM", true},
        {LLMProvider::openAI, "http://api.openai.com", false},
        {LLMProvider::openAI, "https://api.openai.com/v1", false},
        {LLMProvider::openAI, "https://api.openai.com:443", false},
        {LLMProvider::openAI, "https://api.openai.com?", false},
        {LLMProvider::openAI, "https://api.openai.com#x", false},
        {LLMProvider::openAI, "https://key@api.openai.com", false},
        {LLMProvider::openAI, "https://api.openai.com.example.com", false},
        {LLMProvider::openAI, "https://example.com/api.openai.com", false},
        {LLMProvider::openAI, "https://xapi.openai.com", false},
        {LLMProvider::openAI, "https://api.openai.com.", false},
        {LLMProvider::openAI, "https://\u0430pi.openai.com", false},
        {LLMProvider::openAI, " https://api.openai.com", false},
        {LLMProvider::openAI, "https://api.anthropic.com", false},
        {LLMProvider::anthropic, "https://api.anthropic.com", true},
        {LLMProvider::anthropic, "https://api.openai.com", false},
        {LLMProvider::gemini, "https://generativelanguage.googleapis.com", true},
        {LLMProvider::gemini, "https://generativelanguage.googleapis.com/v1beta", false},

        // Version paths.
        {LLMProvider::openRouter, "https://openrouter.ai/api/v1", true},
        {LLMProvider::openRouter, "https://openrouter.ai//api/v1//", true},
        {LLMProvider::openRouter, "https://openrouter.ai", false},
        {LLMProvider::openRouter, "https://openrouter.ai:443/api/v1", false},
        {LLMProvider::openRouter, "https://openrouter.ai/api/v1?x=1", false},
        {LLMProvider::openRouter, "https://openrouter.ai/api/v2", false},
        {LLMProvider::groq, "https://api.groq.com/openai/v1", true},
        {LLMProvider::groq, "https://api.groq.com/api/v1", false},

        // Any Azure resource on the two Azure domains.
        {LLMProvider::azureOpenAI, "https://my-resource.openai.azure.com", true},
        {LLMProvider::azureOpenAI, "https://my-resource.cognitiveservices.azure.com/", true},
        {LLMProvider::azureOpenAI, "https://my-resource.openai.azure.com/openai", false},
        {LLMProvider::azureOpenAI, "https://openai.azure.com", false},
        {LLMProvider::azureOpenAI, "https://my-resource.openai.azure.com.example.com", false},
        {LLMProvider::azureOpenAI, "https://evilopenai.azure.com", false},
        {LLMProvider::azureOpenAI, "https://my-resource.openai.azure.com:8443", false},

        // Any HTTPS host for an OpenAI-compatible API, but still no port, user, query or fragment.
        {LLMProvider::customOpenAICompatible, "https://llm.example.org/v1", true},
        {LLMProvider::customOpenAICompatible, "https://llm.example.org/any/path/", true},
        {LLMProvider::customOpenAICompatible, "https://127.0.0.1/v1", true},
        {LLMProvider::customOpenAICompatible, "http://llm.example.org/v1", false},
        {LLMProvider::customOpenAICompatible, "https://llm.example.org:8443/v1", false},
        {LLMProvider::customOpenAICompatible, "https://user:pw@llm.example.org/v1", false},
        {LLMProvider::customOpenAICompatible, "https://llm.example.org/v1?key=1", false},
        {LLMProvider::customOpenAICompatible, "https:///v1", false},
        {LLMProvider::customOpenAICompatible, "https:llm.example.org", false},

        // Agent tools: an executable path, never an address.
        {LLMProvider::claudeCode, "/usr/local/bin/claude", true},
        {LLMProvider::customCommand, "https://api.openai.com", false},
        {LLMProvider::geminiCLI, "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Configuration::isValidEndpoint(QString::fromUtf8(c.endpoint), c.provider), c.valid)
            << toRaw(c.provider).toStdString() << " " << c.endpoint;
    }
}
