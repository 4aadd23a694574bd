#pragma once

#include <QString>

// What an agent tool answered, not judged yet; an empty text stays empty.
struct AgentHarnessReply {
    QString text;
    bool reachedLimit = false; // the tool stopped at its output-token or turn limit

    bool operator==(const AgentHarnessReply&) const = default;
};
