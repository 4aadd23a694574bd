#include "Services/AgentHarness/AgentHarnessToolProbe.h"

#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Services/AgentHarness/AgentHarnessToolRun.h"
#include "Services/AgentHarness/AgentHarnessWorkspace.h"
#include "Services/LLMPostProcessingError.h"
#include "Utilities/IcuRegex.h"

#include <QScopeGuard>
#include <exception>

namespace {

// A dotted number of at least two parts, with an optional "-" or "+" suffix: 2.1, 1.2.3-beta.4.
std::optional<QString> versionIn(const QByteArray& output)
{
    static const std::optional<IcuRegex> pattern =
        IcuRegex::compile(QStringLiteral(R"(\d+(\.\d+)+([-+][0-9A-Za-z.-]+)?)"));
    const QList<QStringList> matches = pattern->allMatches(QString::fromUtf8(output));
    if (matches.isEmpty()) {
        return std::nullopt;
    }
    return matches.first().first();
}

bool succeeded(const std::optional<AgentHarnessProcessResult>& run)
{
    return run && run->exitStatus == 0;
}

}

AgentHarnessToolProbe::AgentHarnessToolProbe(AgentHarnessEnvironment& environment, Seconds runTimeout)
    : environment_(environment)
    , runTimeout_(runTimeout)
{
}

QCoro::Task<AgentHarnessCapabilities> AgentHarnessToolProbe::probe(LLMProvider provider, QString executable)
{
    const std::optional<QStringList> helpArguments = AgentHarnessProfile::helpArguments(provider);
    if (!helpArguments) {
        co_return AgentHarnessCapabilities::none();
    }
    const AgentHarnessProcessRunner::Environment environment = co_await environment_.processEnvironment(executable);
    const QString workspace = AgentHarnessWorkspace::makeWorkspace();
    const auto removal = qScopeGuard([workspace] { AgentHarnessWorkspace::removeWorkspace(workspace); });

    // Help and version run at the same time; the listings follow one another meanwhile.
    auto helpRun =
        AgentHarnessToolRun::run(executable, *helpArguments, environment, workspace, QByteArray(), runTimeout_);
    std::stop_source versionStop;
    auto versionRun =
        optionalRun(executable, {QStringLiteral("--version")}, environment, workspace, versionStop.get_token());

    AgentHarnessCapabilities capabilities;
    if (const auto help =
            co_await listing(AgentHarnessProfile::modelHelpArguments(provider), executable, environment, workspace)) {
        capabilities.modelHelpText = QString::fromUtf8(*help);
    }
    if (const auto list =
            co_await listing(AgentHarnessProfile::toolServerArguments(provider), executable, environment, workspace)) {
        capabilities.toolServers = AgentHarnessProfile::codexToolServers(*list);
    }

    std::exception_ptr helpFailure;
    try {
        const AgentHarnessProcessResult help = co_await std::move(helpRun);
        // The exit status is not judged: some tools print their help as an error.
        capabilities.helpText =
            QString::fromUtf8(help.standardOutput) + QLatin1Char('\n') + QString::fromUtf8(help.standardError);
    } catch (...) {
        helpFailure = std::current_exception();
    }
    if (helpFailure || !capabilities.helpText.contains(QLatin1String("--"))) {
        versionStop.request_stop();
        co_await std::move(versionRun);
        if (helpFailure) {
            std::rethrow_exception(helpFailure);
        }
        throw LLMPostProcessingError(LLMPostProcessingError::Case::harnessUnsupported);
    }

    if (const auto version = co_await std::move(versionRun); succeeded(version)) {
        capabilities.version = versionIn(version->standardOutput);
    }
    co_return capabilities;
}

QCoro::Task<std::optional<AgentHarnessProcessResult>>
AgentHarnessToolProbe::optionalRun(QString executable, QStringList arguments,
                                   AgentHarnessProcessRunner::Environment environment, QString workingDirectory,
                                   std::stop_token stopToken)
{
    try {
        co_return co_await AgentHarnessToolRun::run(std::move(executable), std::move(arguments), std::move(environment),
                                                    std::move(workingDirectory), QByteArray(), runTimeout_, {}, {},
                                                    std::move(stopToken));
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QByteArray>>
AgentHarnessToolProbe::listing(std::optional<QStringList> arguments, QString executable,
                               AgentHarnessProcessRunner::Environment environment, QString workingDirectory)
{
    if (!arguments) {
        co_return std::nullopt;
    }
    const auto run = co_await optionalRun(std::move(executable), std::move(*arguments), std::move(environment),
                                          std::move(workingDirectory));
    if (!succeeded(run)) {
        co_return std::nullopt;
    }
    co_return run->standardOutput;
}
