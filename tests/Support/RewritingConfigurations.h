#pragma once

#include "Models/LLMPostProcessingConfiguration.h"

// A rewriting configuration on the provider's usual endpoint (an agent tool at a fixed path).
inline LLMPostProcessingConfiguration rewriting(LLMProvider provider, const QString& model, bool isEnabled = true)
{
    LLMPostProcessingConfiguration configuration;
    configuration.isEnabled = isEnabled;
    configuration.provider = provider;
    configuration.endpoint = isAgentHarness(provider) ? QStringLiteral("/usr/bin/tool") : defaultEndpoint(provider);
    configuration.model = model;
    return configuration;
}
