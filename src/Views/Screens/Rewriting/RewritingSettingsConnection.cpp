// Whether the configured destination answers, its models, the test that verifies a cloud
// destination, and the API keys in the system keyring.

#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include "Services/KeychainHelper.h"
#include "Services/RewritingConfigurationStore.h"
#include "Utilities/DescribedError.h"
#include "Views/Screens/Rewriting/RewritingConnectionServicing.h"

namespace {

const QString azureMessage = QStringLiteral("Enter an Azure deployment name, then test the connection.");

// One decimal with a full stop whatever the locale; nothing below zero.
QString formattedSeconds(double seconds)
{
    return QString::number(seconds > 0 ? seconds : 0.0, 'f', 1) + QStringLiteral(" s");
}

QString counted(qsizetype count, const QString& noun)
{
    return QString::number(count) + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

QCoro::Task<> nothingToAwait()
{
    co_return;
}

}

void RewritingSettingsModel::runConnectionTask(ConnectionTask task)
{
    QTimer::singleShot(0, this, [this, task] {
        switch (task) {
        case ConnectionTask::checkConnection: checkConnection(); break;
        case ConnectionTask::verifySelectedCloudModel: verifySelectedCloudModel(); break;
        case ConnectionTask::locateAgentHarness: locateAgentHarness(); break;
        }
    });
}

void RewritingSettingsModel::setConnectionMessage(std::optional<QString> message)
{
    connectionMessage_ = std::move(message);
    emit statePublished();
}

void RewritingSettingsModel::setCheckingConnection(bool checking)
{
    isCheckingConnection_ = checking;
    emit statePublished();
}

bool RewritingSettingsModel::isCurrentRuntime(const LLMPostProcessingConfiguration& snapshot) const
{
    return configuration_.provider == snapshot.provider && configuration_.endpoint == snapshot.endpoint;
}

bool RewritingSettingsModel::isCurrentCloudModel(const LLMPostProcessingConfiguration& snapshot,
                                                 const QUuid& credentialRevision) const
{
    return isCurrentRuntime(snapshot) && configuration_.model == snapshot.model
        && cloudCredentialRevision_ == credentialRevision;
}

QCoro::Task<> RewritingSettingsModel::checkConnection()
{
    const LLMPostProcessingConfiguration snapshot = configuration_;
    setCheckingConnection(true);
    if (snapshot.provider == LLMProvider::azureOpenAI) {
        // Deployments cannot be listed with an API key; the user types one and tests it.
        setConnectionMessage(azureMessage);
        setCheckingConnection(false);
        co_return;
    }
    if (isAgentHarness(snapshot.provider)) {
        auto checking = checkAgentHarness(snapshot);
        co_await std::move(checking);
        setCheckingConnection(false);
        co_return;
    }

    std::vector<LocalLLMModel> models;
    std::exception_ptr failure;
    try {
        auto listing = connection_.availableModels(snapshot);
        models = co_await std::move(listing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isCurrentRuntime(snapshot)) {
        setCheckingConnection(false);
        co_return;
    }
    if (failure) {
        setConnectionMessage(describedError(failure));
        setCheckingConnection(false);
        co_return;
    }

    availableModels_ = std::move(models);
    emit statePublished();
    if (configuration_.model.isEmpty() && !availableModels_.empty()) {
        const QString first = availableModels_.front().id;
        editConfiguration([&](auto& next) { next.model = first; });
        if (isCloud(configuration_.provider)) {
            auto verifying = verifySelectedCloudModel();
            co_await std::move(verifying);
            setCheckingConnection(false);
            co_return;
        }
    }
    const qsizetype count = qsizetype(availableModels_.size());
    auto refreshing = refreshLoadedModels();
    co_await std::move(refreshing);
    const QString noun = isCloud(configuration_.provider) ? QStringLiteral(" model") : QStringLiteral(" local model");
    setConnectionMessage(QStringLiteral("Connected. Found ") + counted(count, noun) + QStringLiteral("."));
    setCheckingConnection(false);
}

QCoro::Task<> RewritingSettingsModel::verifySelectedCloudModel()
{
    const LLMPostProcessingConfiguration snapshot = configuration_;
    if (!isCloud(snapshot.provider)) {
        co_return;
    }
    const QUuid revision = cloudCredentialRevision_;
    isVerifyingRefinement_ = true;
    emit statePublished();
    editConfiguration([](auto& next) { next.isEnabled = false; });
    editConfiguration([](auto& next) { next.isCloudConnectionVerified = false; });
    const QString name = displayName(snapshot.provider);
    setConnectionMessage(QStringLiteral("Testing ") + name + QStringLiteral("…"));

    std::optional<double> seconds;
    std::exception_ptr failure;
    try {
        auto testing = connection_.verifyCloudRefinementConnection(snapshot);
        seconds = co_await std::move(testing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (isCurrentCloudModel(snapshot, revision)) {
        if (seconds) {
            editConfiguration([](auto& next) { next.isCloudConnectionVerified = true; });
            editConfiguration([](auto& next) { next.isEnabled = true; });
            setConnectionMessage(QStringLiteral("Connected in ") + formattedSeconds(*seconds) + QStringLiteral(". ")
                                 + name
                                 + QStringLiteral(" responded to a short test request. Full rewrites take longer as "
                                                  "the reply grows."));
        } else {
            editConfiguration([](auto& next) { next.isCloudConnectionVerified = false; });
            editConfiguration([](auto& next) { next.isEnabled = false; });
            setConnectionMessage(QStringLiteral("Connection test failed: ") + describedError(failure));
        }
    }
    isVerifyingRefinement_ = false;
    emit statePublished();
    discardWatchIfLearningOff();
}

void RewritingSettingsModel::selectModel(const LocalLLMModel& model)
{
    editConfiguration([&](auto& next) { next.model = model.id; });
    if (isCloud(configuration_.provider)) {
        editConfiguration([](auto& next) { next.isEnabled = false; });
        start(ConnectionTask::verifySelectedCloudModel);
        return;
    }
    editConfiguration([](auto& next) { next.isEnabled = true; });
    setConnectionMessage(QStringLiteral("Selected ") + model.displayName + QStringLiteral(" for rewriting."));
}

QCoro::Task<> RewritingSettingsModel::changeCredential(std::function<QCoro::Task<>()> keyringChange)
{
    flushSettings();
    // The store switches the stored configuration off first; only then is the revision
    // replaced and the keyring changed, so a store that cannot write leaves both alone.
    auto switchingOff = configurationStore_->changeCredential([this] {
        cloudCredentialRevision_ = QUuid::createUuid();
        return nothingToAwait();
    });
    co_await std::move(switchingOff);
    auto changing = keyringChange();
    co_await std::move(changing);
}

QCoro::Task<> RewritingSettingsModel::saveCloudAPIKey()
{
    const QString key = apiKeyInput_.trimmed();
    const LLMProvider provider = configuration_.provider;
    if (!requiresAPIKey(provider) || key.isEmpty()) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        auto saving = changeCredential([this, key, provider] { return keychain_.saveCloudAPIKey(key, provider); });
        co_await std::move(saving);
    } catch (...) {
        failure = std::current_exception();
    }
    reloadCredentialState();
    if (failure) {
        setConnectionMessage(QStringLiteral("Could not save the API key to the system keyring: ")
                             + describedError(failure));
        co_return;
    }
    apiKeyInput_.clear();
    if (configuration_.provider == provider) {
        ++storedKeyRequest_; // an earlier answer no longer holds
        hasStoredAPIKey_ = true;
    }
    setConnectionMessage(
        QStringLiteral("Saved the API key in the system keyring. Test the connection to turn rewriting back on."));
}

QCoro::Task<> RewritingSettingsModel::removeCloudAPIKey()
{
    const LLMProvider provider = configuration_.provider;
    std::exception_ptr failure;
    try {
        auto removing = changeCredential([this, provider] { return keychain_.deleteCloudAPIKey(provider); });
        co_await std::move(removing);
    } catch (...) {
        failure = std::current_exception();
    }
    reloadCredentialState();
    if (failure) {
        setConnectionMessage(QStringLiteral("Could not remove the API key from the system keyring: ")
                             + describedError(failure));
        co_return;
    }
    if (configuration_.provider == provider) {
        ++storedKeyRequest_;
        hasStoredAPIKey_ = false;
    }
    apiKeyInput_.clear();
    availableModels_.clear();
    setConnectionMessage(QStringLiteral("Removed the API key. Cloud rewriting is off."));
}
