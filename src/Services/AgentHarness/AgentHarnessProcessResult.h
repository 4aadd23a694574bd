#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

// What a one-shot child left behind. A non-zero status is no failure of the runner: the
// caller judges it.
struct AgentHarnessProcessResult {
    // The exit code of a normal exit, 128 plus the signal that ended the child, or -1 when
    // waiting for it failed. Empty when the run ended early on a complete reply.
    std::optional<int32_t> exitStatus;
    // Never more than the run's output limit.
    QByteArray standardOutput;
    // The first 65,536 bytes; later ones are dropped.
    QByteArray standardError;

    bool operator==(const AgentHarnessProcessResult&) const = default;
};
