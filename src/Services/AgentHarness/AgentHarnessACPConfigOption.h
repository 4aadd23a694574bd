#pragma once

#include "Services/AgentHarness/AgentHarnessJSON.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace AgentHarnessACP {

// One selectable value of a session's configuration option.
struct ConfigChoice {
    QString value; // sent to select it
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<AgentHarnessJSON> meta; // the choice's "_meta" as it came

    bool operator==(const ConfigChoice&) const = default;
};

// One configuration option of a session, its groups of choices flattened.
struct ConfigOption {
    QString id;
    std::optional<QString> category; // what it sets, such as "model" or "thought_level"
    std::optional<QString> currentValue;
    std::vector<ConfigChoice> choices;

    QStringList values() const
    {
        QStringList result;
        for (const auto& choice : choices) {
            result.append(choice.value);
        }
        return result;
    }

    bool operator==(const ConfigOption&) const = default;
};

}
