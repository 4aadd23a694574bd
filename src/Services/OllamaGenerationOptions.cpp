#include "Services/OllamaGenerationOptions.h"

OllamaGenerationOptions OllamaGenerationOptions::from(const LocalLLMGenerationSettings& settings)
{
    return {settings.temperature, settings.maximumContextTokens, settings.maximumOutputTokens};
}

void to_json(Json::json& j, const OllamaGenerationOptions& options)
{
    j = Json::json {
        {"temperature", options.temperature},
        {"num_ctx", options.maximumContextTokens},
        {"num_predict", options.maximumOutputTokens},
    };
}
