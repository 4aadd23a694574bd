#include "Services/AgentHarness/AgentHarnessService.h"

#include "Services/AgentHarness/AgentHarnessACP.h"
#include "Services/AgentHarness/AgentHarnessACPError.h"
#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/AgentHarness/AgentHarnessOneShot.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Services/AgentHarness/AgentHarnessToolDiscovery.h"
#include "Services/AgentHarness/AgentHarnessToolRun.h"
#include "Services/AgentHarness/AgentHarnessWorkspace.h"
#include "Utilities/MainThread.h"

#include <algorithm>
#include <cmath>

namespace {

using Seconds = std::chrono::duration<double>;

// A request is never granted more than a day: a larger or unreadable time-out would not fit
// the clock's range.
constexpr double longestTimeout = 24 * 60 * 60;
// A one-shot run always gets a moment, even when the request's time has run out.
constexpr double shortestOneShotTimeout = 1;

std::chrono::steady_clock::duration granted(double timeout)
{
    const double seconds = std::isfinite(timeout) ? std::clamp(timeout, 0.0, longestTimeout) : 0.0;
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(seconds));
}

AgentHarnessProcessRunner::ReplyTest replyTest(AgentHarnessOutputFormat format)
{
    if (!AgentHarnessOneShot::supportsEarlyCompletion(format)) {
        return {};
    }
    return [format](const QByteArray& output) { return AgentHarnessProfile::isReplyComplete(output, format); };
}

std::function<void()> removal(const QString& workspace)
{
    return [workspace] { AgentHarnessWorkspace::removeWorkspace(workspace); };
}

}

AgentHarnessService::AgentHarnessService(AgentHarnessEnvironment& environment, AgentHarnessACPPool& servers, Clock now,
                                         AgentHarnessToolProbe::Seconds probeRunTimeout)
    : environment_(environment)
    , servers_(servers)
    , now_(std::move(now))
    , probe_(environment, probeRunTimeout)
{
}

AgentHarnessService::~AgentHarnessService() = default;

AgentHarnessService& AgentHarnessService::shared()
{
    static AgentHarnessService service(AgentHarnessEnvironment::shared(), AgentHarnessACPPool::shared());
    return service;
}

QCoro::Task<AgentHarnessReply> AgentHarnessService::generate(AgentHarnessRequest request, std::stop_token cancellation)
{
    const QString executable = AgentHarnessToolDiscovery::executable(request.executablePath);
    auto probing = capabilities(request.provider, executable, cancellation);
    const AgentHarnessCapabilities capabilities = co_await std::move(probing);
    // Only now: the first probe of a tool does not count against the request.
    const Deadline deadline = now_() + granted(request.timeout);

    bool lookups = false;
    std::optional<Endpoint> endpoint;
    if (request.allowsLookups) {
        endpoint = serverEndpoint(request.provider, executable, capabilities, true);
        lookups = endpoint.has_value();
    }
    if (!endpoint) {
        endpoint = serverEndpoint(request.provider, executable, capabilities, false);
    }
    if (endpoint) {
        try {
            auto replying = pooledReply(request, *endpoint, lookups, deadline, cancellation);
            co_return co_await std::move(replying);
        } catch (const AgentHarnessACPError& error) {
            // An incompatible server leaves the request to a one-shot run, without trying the
            // plain server after the one with lookups.
            if (error.errorCase() != AgentHarnessACPError::Case::incompatible) {
                throw AgentHarnessACP::failure(error);
            }
        }
    }
    const double timeLeft = Seconds(deadline - now_()).count();
    auto running =
        generateOnce(request, executable, capabilities, std::max(timeLeft, shortestOneShotTimeout), cancellation);
    co_return co_await std::move(running);
}

QCoro::Task<AgentHarnessStatus> AgentHarnessService::status(LLMProvider provider, QString executablePath)
{
    const QString executable = AgentHarnessToolDiscovery::executable(executablePath);
    if (provider == LLMProvider::customCommand) {
        co_return AgentHarnessStatus {};
    }
    auto probing = capabilities(provider, executable);
    const AgentHarnessCapabilities capabilities = co_await std::move(probing);
    const std::optional<Endpoint> endpoint = serverEndpoint(provider, executable, capabilities, false);
    if (!endpoint) {
        co_return unpooledStatus(provider, executable, capabilities);
    }
    try {
        auto preparing = environment_.processEnvironment(executable);
        const AgentHarnessEnvironment::Environment environment = co_await std::move(preparing);
        auto listing = servers_.models(*endpoint, environment);
        std::vector<LocalLLMModel> models = co_await std::move(listing);
        if (models.empty()) {
            models = AgentHarnessProfile::suggestedModels(provider, capabilities);
        }
        co_return AgentHarnessStatus {capabilities.version, std::move(models), true, std::nullopt};
    } catch (const AgentHarnessACPError& error) {
        if (error.errorCase() != AgentHarnessACPError::Case::incompatible) {
            throw AgentHarnessACP::failure(error);
        }
    }
    co_return unpooledStatus(provider, executable, capabilities);
}

QCoro::Task<std::optional<QString>> AgentHarnessService::locate(LLMProvider provider)
{
    return AgentHarnessToolDiscovery::locate(provider, environment_);
}

void AgentHarnessService::prepare(LLMProvider provider, const QString& executablePath, const QString& model,
                                  bool minimizesReasoning)
{
    // From the event loop, so that nothing of the warm-up runs in the caller's call, and on the
    // GUI thread whoever calls.
    MainThread::post([this, provider, executablePath, model,
                      minimizesReasoning] { warmUp(provider, executablePath, model, minimizesReasoning); },
                     &context_);
}

QCoro::Task<AgentHarnessCapabilities> AgentHarnessService::capabilities(LLMProvider provider, QString executable,
                                                                        std::stop_token stopToken)
{
    if (provider == LLMProvider::customCommand) {
        co_return AgentHarnessCapabilities::none();
    }
    auto cached = capabilityCache_.value(provider, executable, probeOf(provider, executable), std::move(stopToken));
    co_return co_await std::move(cached);
}

AgentHarnessCapabilityCache::Probe AgentHarnessService::probeOf(LLMProvider provider, const QString& executable)
{
    return [this, provider, executable] { return probe_.probe(provider, executable); };
}

std::optional<AgentHarnessService::Endpoint>
AgentHarnessService::serverEndpoint(LLMProvider provider, const QString& executable,
                                    const AgentHarnessCapabilities& capabilities, bool lookups) const
{
    std::optional<AgentHarnessACPLaunch> launch = AgentHarnessProfile::acpLaunch(provider, capabilities, lookups);
    if (!launch) {
        return std::nullopt;
    }
    // The identity changes with the installed file, so an updated tool gets a server of its own
    // and is tried again even after its earlier version proved incompatible.
    Endpoint endpoint {provider, executable, AgentHarnessCapabilityCache::identity(provider, executable),
                       std::move(*launch)};
    if (servers_.isIncompatible(endpoint)) {
        return std::nullopt;
    }
    return endpoint;
}

QCoro::Task<AgentHarnessReply> AgentHarnessService::pooledReply(AgentHarnessRequest request, Endpoint endpoint,
                                                                bool lookups, Deadline deadline,
                                                                std::stop_token cancellation)
{
    auto preparing = environment_.processEnvironment(endpoint.executable, cancellation);
    AgentHarnessEnvironment::Environment environment = co_await std::move(preparing);
    const QString prompt =
        AgentHarnessProfile::acpPrompt(request.instructions, request.input, request.inputIsStructured, lookups);
    const AgentHarnessACPPool::SessionSettings settings {request.model, request.minimizesReasoning};
    auto replying = servers_.reply(std::move(endpoint), std::move(environment), settings, prompt, deadline,
                                   std::move(cancellation));
    co_return co_await std::move(replying);
}

QCoro::Task<AgentHarnessReply> AgentHarnessService::generateOnce(AgentHarnessRequest request, QString executable,
                                                                 AgentHarnessCapabilities capabilities, double timeout,
                                                                 std::stop_token cancellation)
{
    const AgentHarnessInvocation invocation = AgentHarnessProfile::invocation(
        request.provider, capabilities, request.model, request.instructions, request.input, request.inputIsStructured,
        request.customArguments, request.allowsLookups);
    auto preparing = environment_.processEnvironment(executable, cancellation);
    AgentHarnessEnvironment::Environment environment = co_await std::move(preparing);
    // The profile's variables win over the login shell's.
    environment.insert(invocation.environment);
    const QString workspace = AgentHarnessWorkspace::makeWorkspace();
    auto running = AgentHarnessToolRun::run(
        executable, invocation.arguments, std::move(environment), workspace, invocation.standardInput.toUtf8(),
        Seconds(timeout), replyTest(invocation.outputFormat), removal(workspace), std::move(cancellation));
    const AgentHarnessProcessResult result = co_await std::move(running);
    co_return AgentHarnessOneShot::reply(result, invocation.outputFormat);
}

QCoro::Task<> AgentHarnessService::warmUp(LLMProvider provider, QString executablePath, QString model,
                                          bool minimizesReasoning)
{
    // Whatever fails here is met again, and reported, by the request that follows.
    try {
        auto resolving = environment_.searchDirectories();
        co_await std::move(resolving);
        if (provider == LLMProvider::customCommand) {
            co_return;
        }
        const QString executable = AgentHarnessToolDiscovery::executable(executablePath);
        auto probing = capabilities(provider, executable);
        const AgentHarnessCapabilities capabilities = co_await std::move(probing);
        const std::optional<Endpoint> endpoint = serverEndpoint(provider, executable, capabilities, false);
        if (!endpoint) {
            co_return;
        }
        auto preparing = environment_.processEnvironment(executable);
        AgentHarnessEnvironment::Environment environment = co_await std::move(preparing);
        auto warming = servers_.prepare(*endpoint, std::move(environment), {model, minimizesReasoning});
        co_await std::move(warming);
    } catch (...) {
    }
}

AgentHarnessStatus AgentHarnessService::unpooledStatus(LLMProvider provider, const QString& executable,
                                                       const AgentHarnessCapabilities& capabilities) const
{
    return {capabilities.version, AgentHarnessProfile::suggestedModels(provider, capabilities), false,
            AgentHarnessProfile::updateNotice(provider, capabilities, executable)};
}
