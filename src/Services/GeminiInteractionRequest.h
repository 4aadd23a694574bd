#pragma once

#include "Models/LocalLLMGenerationSettings.h"
#include "Utilities/Json.h"

#include <QString>
#include <optional>

// The body of "POST" "/v1/interactions" to Gemini. The model travels here, never in the path,
// and the key never in the address. Nothing is stored on Google's side ("store" false).
struct GeminiInteractionRequest {
    struct GenerationConfig {
        int maximumOutputTokens = 0;

        bool operator==(const GenerationConfig&) const = default;
    };

    QString model;
    bool store = false;
    QString input;
    QString systemInstruction;
    std::optional<GenerationConfig> generationConfig;

    // An output limit from the settings only in a connection test; otherwise the provider's own.
    static GeminiInteractionRequest make(const QString& model, const QString& instructions, const QString& input,
                                         const LocalLLMGenerationSettings& settings, bool isConnectionTest);

    bool operator==(const GeminiInteractionRequest&) const = default;
};

// "generation_config" is left out when not set, never written as null.
void to_json(Json::json& j, const GeminiInteractionRequest& request);
