// Where the agent tool's executable is: found, chosen by the user, and checked.

#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Services/LLMPostProcessingError.h"
#include "Utilities/DescribedError.h"
#include "Views/Screens/Rewriting/ExecutableChooser.h"
#include "Views/Screens/Rewriting/RewritingConnectionServicing.h"

#include <QFileInfo>

namespace {

QString foundSentence(const QString& name, const AgentHarnessStatus& status, bool verified)
{
    QString sentence = QStringLiteral("Found ") + name;
    if (status.version) {
        sentence += QLatin1Char(' ') + *status.version;
    }
    sentence += QLatin1Char('.');
    if (const auto count = qsizetype(status.models.size()); count > 0) {
        sentence += QStringLiteral(" It offers ") + QString::number(count) + QStringLiteral(" model")
            + (count == 1 ? QString() : QStringLiteral("s")) + QLatin1Char('.');
    }
    if (!verified) {
        sentence += QStringLiteral(" Test the connection to confirm it is signed in.");
    }
    return sentence;
}

}

void RewritingSettingsModel::setLocatingHarness(bool locating)
{
    isLocatingHarness_ = locating;
    emit statePublished();
}

QCoro::Task<> RewritingSettingsModel::locateAgentHarness()
{
    const LLMProvider provider = configuration_.provider;
    // A command of the user's own has no usual place to look for it.
    if (!isAgentHarness(provider) || provider == LLMProvider::customCommand) {
        co_return;
    }
    setLocatingHarness(true);
    auto locating = connection_.locateAgentHarness(provider);
    const std::optional<QString> path = co_await std::move(locating);
    if (configuration_.provider != provider) {
        setLocatingHarness(false);
        co_return;
    }
    if (!path) {
        availableModels_.clear();
        connectionMessage_ = QStringLiteral("Tarvik could not find ") + displayName(provider) + QStringLiteral(". ")
            + AgentHarnessProfile::installHint(provider);
        setLocatingHarness(false);
        co_return;
    }
    if (*path == configuration_.endpoint) {
        auto checking = checkConnection();
        co_await std::move(checking);
        setLocatingHarness(false);
        co_return;
    }
    // The endpoint's reaction switches rewriting off and checks the tool at its new path.
    editConfiguration([&](auto& next) { next.endpoint = *path; });
    setLocatingHarness(false);
}

void RewritingSettingsModel::chooseAgentHarnessExecutable()
{
    const LLMProvider provider = configuration_.provider;
    const QString current = configuration_.endpoint.trimmed();
    ExecutableChooser::Request request {
        QStringLiteral("Choose the ") + displayName(provider) + QStringLiteral(" executable."), std::nullopt};
    if (LLMPostProcessingConfiguration::isValidExecutablePath(current)) {
        request.startFolder = QFileInfo(current).path();
    }
    executableChooser_.choose(request, [self = QPointer(this), provider](const QString& path) {
        // The dialog does not block, so the user may have moved on to another provider.
        if (self && self->configuration_.provider == provider) {
            self->editConfiguration([&](auto& next) { next.endpoint = path; });
        }
    });
}

QCoro::Task<> RewritingSettingsModel::checkAgentHarness(LLMPostProcessingConfiguration configuration)
{
    const QString path = configuration.endpoint.trimmed();
    if (!LLMPostProcessingConfiguration::isValidExecutablePath(path)) {
        // Nothing is run: a half-typed or malformed path could name anything.
        availableModels_.clear();
        agentHarnessStatus_.reset();
        if (configuration.endpoint.isEmpty()) {
            setConnectionMessage(std::nullopt);
        } else {
            setConnectionMessage(
                LLMPostProcessingError(LLMPostProcessingError::Case::harnessNotFound).errorDescription());
        }
        co_return;
    }

    std::optional<AgentHarnessStatus> status;
    std::exception_ptr failure;
    try {
        auto asking = connection_.agentHarnessStatus(configuration);
        status = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isCurrentRuntime(configuration)) {
        co_return;
    }
    if (failure) {
        availableModels_.clear();
        agentHarnessStatus_.reset();
        setConnectionMessage(describedError(failure));
        co_return;
    }
    availableModels_ = status->models;
    agentHarnessStatus_ = status;
    if (status->keepsSessionReady) {
        connection_.prepareAgentHarness(configuration, true);
    }
    setConnectionMessage(
        foundSentence(displayName(configuration.provider), *status, configuration_.isCloudConnectionVerified));
}
