#include "Services/AnthropicMessageRequest.h"
#include "Services/AnthropicMessageResponse.h"
#include "Services/CloudOpenAIChatRequest.h"
#include "Services/DecodedReply.h"
#include "Services/GeminiInteractionRequest.h"
#include "Services/GeminiInteractionResponse.h"
#include "Services/OpenAIChatResponse.h"

#include <gtest/gtest.h>

namespace {

using Case = LLMPostProcessingError::Case;

struct ReplyCase {
    const char* body;
    std::optional<CompletionOutput> expected; // nothing: the reply is refused as invalid
};

// The output of a reply body, or nothing when reading it or taking its output is refused.
template <typename Reply>
std::optional<CompletionOutput> outputOf(const char* body)
{
    try {
        return decodedReply<Reply>(QByteArray(body)).output();
    } catch (const LLMPostProcessingError& error) {
        EXPECT_EQ(error.errorCase(), Case::invalidResponse);
        return std::nullopt;
    }
}

CompletionOutput complete(const QString& text)
{
    return {text, false};
}

CompletionOutput cutOff(const QString& text)
{
    return {text, true};
}

}

TEST(CloudWireFormatTest, OpenAIStyleRepliesAreReadFromTheFirstChoice)
{
    const ReplyCase cases[] = {
        {R"({"choices": [{"message": {"content": "\n Done. \n"}, "finish_reason": "stop"}]})", complete("Done.")},
        {R"({"choices": [{"message": {"content": "Do"}, "finish_reason": "length"}]})", cutOff("Do")},
        {R"({"choices": [{"message": {"content": "Done."}, "finish_reason": null}]})", complete("Done.")},
        {R"({"choices": [{"message": {"content": "Done."}}], "usage": {"total_tokens": 9}})", complete("Done.")},
        {R"({"choices": [{"message": {"content": "Done."}, "finish_reason": "content_filter"}]})", complete("Done.")},
        // A second choice is never read, however it ends.
        {R"({"choices": [{"message": {"content": "One."}}, {"message": {"content": "Two."}, "finish_reason": "length"}]})",
         complete("One.")},
        {R"({"choices": [{"message": {"content": ""}}]})", complete("")},
        {R"({"choices": []})", std::nullopt},
        {R"({"choices": [{"message": {"content": null}}]})", std::nullopt},
        {R"({"choices": [{"message": {"role": "assistant"}}]})", std::nullopt},
        {R"({"choices": [{"message": null}]})", std::nullopt},
        {R"({"choices": [{"finish_reason": "stop"}]})", std::nullopt},
        {R"({"choices": [{"message": {"content": 7}}]})", std::nullopt},
        {R"({"choices": [{"message": {"content": "Done."}, "finish_reason": 1}]})", std::nullopt},
        {R"({"choices": {"message": {"content": "Done."}}})", std::nullopt},
        {R"({"error": {"message": "quota"}})", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outputOf<OpenAIChatResponse>(c.body), c.expected) << c.body;
    }
}

TEST(CloudWireFormatTest, AnthropicRepliesJoinTheirTextBlocks)
{
    const ReplyCase cases[] = {
        {R"({"content": [{"type": "text", "text": " One"}, {"type": "thinking", "thinking": "hm", "text": "no"},
                         {"type": "text", "text": " two. "}], "stop_reason": "end_turn"})",
         complete("One two.")},
        {R"({"content": [{"type": "text", "text": "One"}, {"type": "text", "text": null}, {"type": "text"}],
             "stop_reason": "end_turn"})",
         complete("One")},
        {R"({"content": [{"type": "text", "text": "One"}], "stop_reason": "max_tokens"})", cutOff("One")},
        {R"({"content": [{"type": "text", "text": "One"}], "stop_reason": null})", cutOff("One")},
        {R"({"content": [{"type": "text", "text": "One"}]})", cutOff("One")},
        {R"({"content": [], "stop_reason": "end_turn"})", complete("")},
        {R"({"stop_reason": "end_turn"})", std::nullopt},
        {R"({"content": [{"text": "One"}], "stop_reason": "end_turn"})", std::nullopt},
        {R"({"content": [{"type": "text", "text": 1}], "stop_reason": "end_turn"})", std::nullopt},
        {R"({"content": null, "stop_reason": "end_turn"})", std::nullopt},
        {R"({"type": "error", "error": {"type": "overloaded_error"}})", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outputOf<AnthropicMessageResponse>(c.body), c.expected) << c.body;
    }
}

TEST(CloudWireFormatTest, GeminiRepliesJoinTheTextOfTheirModelOutput)
{
    const ReplyCase cases[] = {
        {R"({"status": "completed", "steps": [
                {"type": "thought", "content": [{"type": "text", "text": "Thinking."}]},
                {"type": "model_output", "content": [{"type": "text", "text": "One"}, {"type": "image", "data": "x"}]},
                {"type": "model_output", "content": [{"type": "text", "text": " two."}, {"type": "text", "text": null}]}]})",
         complete("One two.")},
        {R"({"status": "incomplete", "steps": [{"type": "model_output", "content": [{"type": "text", "text": "One"}]}]})",
         cutOff("One")},
        {R"({"status": null, "steps": [{"type": "model_output", "content": [{"type": "text", "text": "One"}]}]})",
         cutOff("One")},
        {R"({"steps": [{"type": "model_output", "content": [{"type": "text", "text": "One"}]}]})", cutOff("One")},
        {R"({"status": "completed", "steps": []})", complete("")},
        {R"({"status": "completed", "steps": [{"type": "thought", "content": [{"type": "text", "text": "x"}]}]})",
         complete("")},
        {R"({"status": "completed"})", std::nullopt},
        {R"({"status": "completed", "steps": [{"content": []}]})", std::nullopt},
        {R"({"status": "completed", "steps": [{"type": "thought"}]})", std::nullopt},
        {R"({"status": "completed", "steps": [{"type": "model_output", "content": [{"text": "One"}]}]})", std::nullopt},
        {R"({"status": 1, "steps": []})", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outputOf<GeminiInteractionResponse>(c.body), c.expected) << c.body;
    }
}

TEST(CloudWireFormatTest, AnthropicRewritesAskForAsManyTokensAsTheTranscriptHasBytes)
{
    const auto limitFor = [](const QString& transcript) {
        return AnthropicMessageRequest::make("m", "i", transcript, transcript, std::nullopt).maximumOutputTokens;
    };
    EXPECT_EQ(limitFor(QString(500, 'a')), 1024);
    EXPECT_EQ(limitFor(QString(3000, 'a')), 3000);
    EXPECT_EQ(limitFor(QString(20000, 'a')), 8192);
    // Bytes, not characters: 600 characters of two bytes each.
    EXPECT_EQ(limitFor(QString(600, QChar(0x00E9))), 1200);
    // The transcript decides, even when a separate input is sent.
    EXPECT_EQ(AnthropicMessageRequest::make("m", "i", QString(5000, 'a'), "short", std::nullopt).maximumOutputTokens,
              1024);

    LocalLLMGenerationSettings settings;
    settings.maximumOutputTokens = 16;
    settings.temperature = 0.7;
    const auto request = AnthropicMessageRequest::make("m", "i", "input", QString(3000, 'a'), settings);
    EXPECT_EQ(request.maximumOutputTokens, 16);
    EXPECT_FALSE(Json::json(request).contains("temperature"));
}

TEST(CloudWireFormatTest, OpenAIStyleRequestsLeaveOutWhatIsNotSet)
{
    LocalLLMGenerationSettings settings;
    settings.maximumOutputTokens = 16;
    settings.temperature = 0.4;
    const auto keys = [&](LLMProvider provider, bool isConnectionTest) {
        std::vector<std::string> names;
        const Json::json body = CloudOpenAIChatRequest::make(provider, "m", "i", "t", settings, isConnectionTest);
        for (const auto& item : body.items()) {
            names.push_back(item.key());
        }
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(keys(LLMProvider::openAI, false), (Names {"messages", "model", "temperature"}));
    EXPECT_EQ(keys(LLMProvider::customOpenAICompatible, true),
              (Names {"max_completion_tokens", "messages", "model", "temperature"}));
    EXPECT_EQ(keys(LLMProvider::azureOpenAI, false), (Names {"messages", "model"}));
    EXPECT_EQ(keys(LLMProvider::azureOpenAI, true), (Names {"messages", "model"}));
    EXPECT_EQ(
        Json::json(CloudOpenAIChatRequest::make(LLMProvider::groq, "m", "i", "t", settings, false))["temperature"],
        0.4);
}
