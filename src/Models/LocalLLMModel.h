#pragma once

#include <QString>
#include <optional>

// A model a provider or an agent tool offers, as the user picks it from a list.
struct LocalLLMModel {
    QString id; // stored in the configuration as the model name; also its identity in lists
    QString displayName;
    std::optional<QString> detail;

    bool operator==(const LocalLLMModel&) const = default;
};
