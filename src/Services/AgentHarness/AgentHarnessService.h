#pragma once

#include "Services/AgentHarness/AgentHarnessACPPool.h"
#include "Services/AgentHarness/AgentHarnessCapabilities.h"
#include "Services/AgentHarness/AgentHarnessCapabilityCache.h"
#include "Services/AgentHarness/AgentHarnessToolProbe.h"
#include "Services/AgentHarnessServicing.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <optional>

class AgentHarnessEnvironment;

// The one way the app uses a command-line agent tool as a language model. A request goes to
// the tool's protocol server in the pool when its profile offers one that has not proved
// incompatible, and otherwise runs the tool once in a private folder; either way its failure
// reaches the caller as the LLMPostProcessingError whose sentence the user sees.
//
//     AgentHarnessService::shared().prepare(provider, path, model, false);   // while dictating
//     const AgentHarnessReply reply = co_await AgentHarnessService::shared().generate(request, stopToken);
//
// GUI thread only. It remembers nothing itself: probes live in its capability cache, servers and
// incompatible launches in the pool, the login-shell reading in the environment; all of them
// must outlive the tasks it starts. Nothing is logged: requests and tool output are the user's.
class AgentHarnessService : public AgentHarnessServicing {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The clock times requests: a steady one, so that setting the wall clock neither cuts a
    // request short nor stretches it.
    AgentHarnessService(AgentHarnessEnvironment& environment, AgentHarnessACPPool& servers,
                        Clock now = std::chrono::steady_clock::now,
                        AgentHarnessToolProbe::Seconds probeRunTimeout = AgentHarnessToolProbe::Seconds(20.0));
    ~AgentHarnessService() override;
    static AgentHarnessService& shared();

    // Throws LLMPostProcessingError (harnessNotFound before anything runs for a path that is
    // no executable file), std::filesystem::filesystem_error when a working folder cannot be
    // made, or CancellationError once the stop token is triggered.
    QCoro::Task<AgentHarnessReply> generate(AgentHarnessRequest request, std::stop_token cancellation) override;
    QCoro::Task<AgentHarnessStatus> status(LLMProvider provider, QString executablePath) override;
    QCoro::Task<std::optional<QString>> locate(LLMProvider provider) override;
    void prepare(LLMProvider provider, const QString& executablePath, const QString& model,
                 bool minimizesReasoning) override;

private:
    using Endpoint = AgentHarnessACPPool::Endpoint;
    using Deadline = AgentHarnessACPPool::Deadline;

    // None for the custom command, which is never probed; the cached or a fresh probe otherwise.
    QCoro::Task<AgentHarnessCapabilities> capabilities(LLMProvider provider, QString executable,
                                                       std::stop_token stopToken = {});
    AgentHarnessCapabilityCache::Probe probeOf(LLMProvider provider, const QString& executable);
    // The tool's pooled server, unless its profile offers none or it proved incompatible.
    std::optional<Endpoint> serverEndpoint(LLMProvider provider, const QString& executable,
                                           const AgentHarnessCapabilities& capabilities, bool lookups) const;
    QCoro::Task<AgentHarnessReply> pooledReply(AgentHarnessRequest request, Endpoint endpoint, bool lookups,
                                               Deadline deadline, std::stop_token cancellation);
    QCoro::Task<AgentHarnessReply> generateOnce(AgentHarnessRequest request, QString executable,
                                                AgentHarnessCapabilities capabilities, double timeout,
                                                std::stop_token cancellation);
    QCoro::Task<> warmUp(LLMProvider provider, QString executablePath, QString model, bool minimizesReasoning);
    AgentHarnessStatus unpooledStatus(LLMProvider provider, const QString& executable,
                                      const AgentHarnessCapabilities& capabilities) const;

    AgentHarnessEnvironment& environment_;
    AgentHarnessACPPool& servers_;
    const Clock now_;
    AgentHarnessToolProbe probe_;
    AgentHarnessCapabilityCache capabilityCache_;
    // Warm-ups posted for later are dropped once the service is gone.
    QObject context_;
};
