#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LocalLLMModel.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// What the setup guide's model step asks when it looks around this computer for model servers
// and agent tools. An empty member takes the app's own. Main thread only.
struct SetupModelSearch {
    // The models a server lists for a probe configuration; throws when it does not answer.
    std::function<QCoro::Task<std::vector<LocalLLMModel>>(LLMPostProcessingConfiguration)> listModels;
    // Where each local server is probed: its standard address on the loopback interface.
    std::function<QString(LLMProvider)> endpoint;
    // The agent tool's executable; nothing when it is not installed. Never fails.
    std::function<QCoro::Task<std::optional<QString>>(LLMProvider)> locate;

    // The members left empty filled with the shared rewriting service's.
    SetupModelSearch completed() const;
};
