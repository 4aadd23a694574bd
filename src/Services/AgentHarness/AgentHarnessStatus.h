#pragma once

#include "Models/LocalLLMModel.h"

#include <QString>
#include <optional>
#include <vector>

// What the settings pages show for an agent tool.
struct AgentHarnessStatus {
    std::optional<QString> version;
    std::vector<LocalLLMModel> models;
    bool keepsSessionReady = false; // driven through a persistent server that keeps a session open
    std::optional<QString> notice; // update advice

    bool operator==(const AgentHarnessStatus&) const = default;
};
