#pragma once

#include <QHashFunctions>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// How a tool is started as a protocol server that stays ready between dictations; any change of
// a field means another server.
struct AgentHarnessACPLaunch {
    QStringList arguments; // after the executable
    std::optional<QString> preferredMode; // asked for in a new session when the agent offers it
    QStringList ignoredNoticePrefixes; // chunks dropped while no reply text has arrived
    std::optional<QString> retryNoticePrefix; // with "retrying...", discards what was collected
    QSet<QString> allowedToolKinds; // permission requests of these kinds are granted

    bool operator==(const AgentHarnessACPLaunch&) const = default;
};

// Over every field, so launches can key the pool's servers.
size_t qHash(const AgentHarnessACPLaunch& launch, size_t seed = 0);
