#pragma once

#include "Models/LLMProvider.h"
#include "Services/AgentHarness/AgentHarnessCapabilities.h"
#include "Utilities/SharedTask.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <stop_token>

// One probe per installed version of a tool for the life of the app: callers that arrive while
// a tool is being probed wait for that probe, a successful probe is kept, a failed one is
// forgotten so the next request tries again. Replacing the tool's file (a new build, a moved
// version link) makes it a new tool.
//
//     const AgentHarnessCapabilities capabilities = co_await cache.value(provider, tool,
//         [=] { return probe.probe(provider, tool); }, stopToken);
//
// GUI thread only.
class AgentHarnessCapabilityCache {
public:
    using Probe = std::function<QCoro::Task<AgentHarnessCapabilities>()>;

    AgentHarnessCapabilityCache();

    // The capabilities found for this tool, probing it when no probe is kept or running. A
    // cancelled caller fails at once with CancellationError while the probe runs on for the
    // others, and is kept when it succeeds. Throws the probe's failure.
    QCoro::Task<AgentHarnessCapabilities> value(LLMProvider provider, QString executable, Probe probe,
                                                std::stop_token stopToken = {});

    // "provider|path|resolved path|modification time|size" of the installed file; the time
    // and size read "0.0" and "0" when they cannot be read.
    static QString identity(LLMProvider provider, const QString& executable);

private:
    struct Entry {
        quint64 id;
        SharedTask<AgentHarnessCapabilities> task;
    };
    using Entries = QHash<QString, Entry>;

    static QCoro::Task<AgentHarnessCapabilities> forgettingFailure(Probe probe, std::weak_ptr<Entries> entries,
                                                                   QString key, quint64 id);

    // Shared with the running probes, which outlive the cache if it goes first.
    std::shared_ptr<Entries> entries_;
    quint64 lastEntryID_ = 0;
};
