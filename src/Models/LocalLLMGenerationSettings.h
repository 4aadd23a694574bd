#pragma once

#include <QString>

// The generation limits a caller hands to the rewriting service with each request.
struct LocalLLMGenerationSettings {
    int maximumContextTokens = 0; // context window to ask a local model for
    int maximumOutputTokens = 0; // upper bound on the tokens of the answer
    bool disablesReasoning = false; // no reasoning, or as little as the back-end allows
    QString keepAlive; // how long a local server keeps the model loaded, e.g. "15m"
    double temperature = 0.1;
    bool allowsLookups = false; // the back-end may look things up on the web

    bool operator==(const LocalLLMGenerationSettings&) const = default;
};
