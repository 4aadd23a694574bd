#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What a probe found out about an installed agent tool: every flag the harness passes must be
// listed in the tool's help.
struct AgentHarnessCapabilities {
    QString helpText;
    std::optional<QString> version; // shown in the tool's status only
    QString modelHelpText; // a second help that lists models, where a tool has one
    QStringList toolServers; // tool servers configured in the tool, each switched off for a run

    // A tool that is never probed (the custom command): it supports nothing.
    static AgentHarnessCapabilities none() { return {}; }

    // Whether the help lists the flag as a whole option word: not preceded or followed by a
    // word character or a hyphen, so "--model" is not found inside "--models" or "--model-x".
    bool supports(const QString& flag) const;

    bool operator==(const AgentHarnessCapabilities&) const = default;
};
