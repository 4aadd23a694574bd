#pragma once

#include "Models/LocalLLMGenerationSettings.h"
#include "Utilities/Json.h"

// The sampling and size limits of an Ollama chat request.
struct OllamaGenerationOptions {
    double temperature = 0.1;
    int maximumContextTokens = 0;
    int maximumOutputTokens = 0;

    static OllamaGenerationOptions from(const LocalLLMGenerationSettings& settings);

    bool operator==(const OllamaGenerationOptions&) const = default;
};

// "temperature", "num_ctx" and "num_predict", all always written.
void to_json(Json::json& j, const OllamaGenerationOptions& options);
