#include "Services/GeminiInteractionRequest.h"

GeminiInteractionRequest GeminiInteractionRequest::make(const QString& model, const QString& instructions,
                                                        const QString& input,
                                                        const LocalLLMGenerationSettings& settings,
                                                        bool isConnectionTest)
{
    GeminiInteractionRequest request {model, false, input, instructions, std::nullopt};
    if (isConnectionTest) {
        request.generationConfig = GenerationConfig {settings.maximumOutputTokens};
    }
    return request;
}

void to_json(Json::json& j, const GeminiInteractionRequest& request)
{
    j = Json::json {
        {"model", request.model},
        {"store", request.store},
        {"input", request.input},
        {"system_instruction", request.systemInstruction},
    };
    if (request.generationConfig) {
        j["generation_config"] = Json::json {{"max_output_tokens", request.generationConfig->maximumOutputTokens}};
    }
}
