#include "Services/AnthropicMessageRequest.h"

#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace {

constexpr qint64 fewestRewriteTokens = 1024;
constexpr qint64 mostRewriteTokens = 8192;

}

AnthropicMessageRequest AnthropicMessageRequest::make(const QString& model, const QString& instructions,
                                                      const QString& input, const QString& transcript,
                                                      const std::optional<LocalLLMGenerationSettings>& settings)
{
    // Anthropic requires a limit: a rewrite is about as long as what was dictated.
    const int limit = settings ? settings->maximumOutputTokens
                               : static_cast<int>(std::clamp<qint64>(TextMetrics::utf8Length(transcript),
                                                                     fewestRewriteTokens, mostRewriteTokens));
    return {model, limit, instructions, {Message::user(input)}};
}

void to_json(Json::json& j, const AnthropicMessageRequest& request)
{
    j = Json::json {
        {"model", request.model},
        {"max_tokens", request.maximumOutputTokens},
        {"system", request.system},
        {"messages", request.messages},
    };
}
