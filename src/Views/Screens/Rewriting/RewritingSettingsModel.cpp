// The model's state, its collaborators and how the rewriting configuration is saved; the hooks
// are in RewritingSettingsReactions.cpp, grants and learning actions in RewritingSettingsGrants.cpp,
// instruction versions in RewritingSettingsVersions.cpp.

#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/HistoryService.h"
#include "Services/KeychainHelper.h"
#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/LanguageModelSettings.h"
#include "Services/Learning/CorrectionObserver.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/Learning/StyleLearningService.h"
#include "Services/OllamaApplication.h"
#include "Services/PermissionMonitor.h"
#include "Services/RewritingConfigurationStore.h"
#include "Utilities/AppEnvironment.h"
#include "Views/Screens/Rewriting/DialogExecutableChooser.h"
#include "Views/Screens/Rewriting/RewritingConnectionService.h"

#include <QDesktopServices>

namespace {

template <typename Function>
void fillIn(Function& function, Function standard)
{
    if (!function) {
        function = std::move(standard);
    }
}

RewritingSettingsModel::Collaborators withStandardServices(RewritingSettingsModel::Collaborators services)
{
    fillIn(services.readAccessibilityTrust,
           std::function<void(QObject*, std::function<void(bool)>)>(
               [](QObject* context, std::function<void(bool)> answered) {
                   PermissionMonitor::shared().readAccessibility(context, std::move(answered));
               }));
    fillIn(services.now, std::function<QDateTime()>([] { return QDateTime::currentDateTimeUtc(); }));
    fillIn(services.discardFollowing, std::function<void()>([] { CorrectionObserver::shared().discard(); }));
    fillIn(services.removeAllContext, std::function<void()>([] { LearningStore::shared().removeAllContext(); }));
    fillIn(services.removeContext, std::function<void(const QStringList&)>([](const QStringList& apps) {
               LearningStore::shared().removeContext(apps);
           }));
    fillIn(services.resetLearned, std::function<void()>([] { LearningStore::shared().reset(); }));
    fillIn(services.styleText, std::function<QString(const LearningScope&)>([](const LearningScope& scope) {
               return LearningStore::shared().styleText(scope);
           }));
    fillIn(services.restoreStyle,
           std::function<void(const PromptRevision&, const QDateTime&)>(
               [](const PromptRevision& revision, const QDateTime& now) {
                   LearningStore::shared().restoreStyle(revision, now);
               }));
    fillIn(services.runStyleLearningIfDue,
           std::function<bool(bool)>([](bool force) { return StyleLearningService::shared().runIfDue(force); }));
    fillIn(services.isDictating, std::function<bool()>([] { return StyleLearningService::shared().isDictating(); }));
    fillIn(services.cancelStyleLearning, std::function<void()>([] { StyleLearningService::shared().cancel(); }));
    fillIn(services.knowledgeSettingsChanged,
           std::function<void()>([] { KnowledgeLearningService::shared().settingsChanged(); }));
    fillIn(services.forgetKnowledge,
           std::function<void()>([] { KnowledgeLearningService::shared().forgetEverything(); }));
    fillIn(services.removeHistoryLearningRecords,
           std::function<void()>([] { HistoryService::shared().removeLearningRecords(); }));
    fillIn(services.locateOllama, std::function<QCoro::Task<std::optional<QString>>()>([] {
               return OllamaApplication::locate(AgentHarnessEnvironment::shared());
           }));
    fillIn(services.startOllama, std::function<void(const QString&)>([](const QString& executable) {
               OllamaApplication::serve(executable);
           }));
    fillIn(services.openURL, std::function<void(const QUrl&)>([](const QUrl& url) { QDesktopServices::openUrl(url); }));
    return services;
}

}

RewritingSettingsModel::Reconciling::Reconciling(bool& flag)
    : flag_(flag)
    , previous_(flag)
{
    flag_ = true;
}

RewritingSettingsModel::Reconciling::~Reconciling()
{
    flag_ = previous_;
}

RewritingSettingsModel::RewritingSettingsModel(QObject* parent)
    : RewritingSettingsModel(Collaborators {}, parent)
{
}

RewritingSettingsModel::RewritingSettingsModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(withStandardServices(std::move(collaborators)))
    , defaults_(services_.defaults ? *services_.defaults : AppEnvironment::defaults())
    , configurationStore_(services_.configurationStore ? services_.configurationStore
                                                       : RewritingConfigurationStore::store(defaults_))
    , promptHistory_(services_.promptHistory ? *services_.promptHistory : PromptHistoryStore::shared())
    , keychain_(services_.keychain ? *services_.keychain : KeychainHelper::shared())
    , connection_(services_.connection ? *services_.connection : RewritingConnectionService::shared())
    , executableChooser_(services_.executableChooser ? *services_.executableChooser : DialogExecutableChooser::shared())
    , now_(services_.now)
{
    if (!services_.startConnectionTask) {
        services_.startConnectionTask = [this](ConnectionTask task) { runConnectionTask(task); };
    }
    readAccessibilityTrust();
    pendingInstructionSave_.setSingleShot(true);
    pendingInstructionSave_.setInterval(instructionSaveDelay);
    connect(&pendingInstructionSave_, &QTimer::timeout, this, &RewritingSettingsModel::flushSettings);
    pendingInstructionSave_.setObjectName(QStringLiteral("pendingInstructionSave"));
    pendingHarnessCheck_.setSingleShot(true);
    pendingHarnessCheck_.setInterval(harnessCheckDelay);
    pendingHarnessCheck_.setObjectName(QStringLiteral("pendingHarnessCheck"));
    connect(&pendingHarnessCheck_, &QTimer::timeout, this, [this] { start(ConnectionTask::checkConnection); });

    const RewritingConfigurationStore::Loaded loaded = configurationStore_->load();
    configuration_ = loaded.configuration;
    lastSavedConfiguration_ = loaded.configuration;
    settingsStorageMessage_ = loaded.message;
    settingsAreReadOnly_ = loaded.isReadOnly;

    writingContext_ = WritingContextSettings::load(defaults_);
    learning_ = LearningSettings::load(defaults_);
    companion_ = WritingCompanionSettings::load(defaults_);

    refreshStoredAPIKey(configuration_.provider);
    if (!loaded.isReadOnly) {
        promptHistory_.seed(configuration_, now());
    }
}

RewritingSettingsModel& RewritingSettingsModel::shared()
{
    static auto* model = [] {
        auto* made = new RewritingSettingsModel();
        CompanionPastePermission::setShared(made);
        LanguageModelSettingsSource::setShared(made);
        return made;
    }();
    return *model;
}

void RewritingSettingsModel::setConfiguration(const LLMPostProcessingConfiguration& configuration)
{
    const LLMPostProcessingConfiguration old = configuration_;
    configuration_ = configuration;
    emit configurationPublished();
    configurationChanged(old);
}

void RewritingSettingsModel::setWritingContext(const WritingContextSettings& writingContext)
{
    writingContext_ = writingContext;
    emit writingContextPublished();
    writingContextChanged();
}

void RewritingSettingsModel::setLearning(const LearningSettings& learning)
{
    learning_ = learning;
    emit learningPublished();
    learningChanged();
}

void RewritingSettingsModel::setCompanion(const WritingCompanionSettings& companion)
{
    companion_ = companion;
    emit companionPublished();
    companionChanged();
}

void RewritingSettingsModel::setAccessibilityGranted(bool granted)
{
    accessibilityGranted_ = granted;
    emit statePublished();
}

void RewritingSettingsModel::readAccessibilityTrust()
{
    services_.readAccessibilityTrust(this, [this](bool trusted) {
        if (trusted != accessibilityGranted_) {
            setAccessibilityGranted(trusted);
        }
    });
}

void RewritingSettingsModel::setModelToPull(const QString& name)
{
    modelToPull_ = name;
    emit statePublished();
}

void RewritingSettingsModel::setApiKeyInput(const QString& text)
{
    apiKeyInput_ = text;
    emit statePublished();
}

void RewritingSettingsModel::setHasStoredAPIKey(bool stored)
{
    hasStoredAPIKey_ = stored;
    emit statePublished();
}

void RewritingSettingsModel::setCompanionHooks(CompanionSettingsHooks hooks)
{
    companionHooks_ = std::move(hooks);
}

void RewritingSettingsModel::tellCompanionSettingsChanged()
{
    if (companionHooks_.settingsChanged) {
        companionHooks_.settingsChanged();
    }
}

void RewritingSettingsModel::start(ConnectionTask task)
{
    services_.startConnectionTask(task);
}

bool RewritingSettingsModel::persistConfiguration()
{
    if (configuration_ == lastSavedConfiguration_) {
        return true;
    }
    try {
        configurationStore_->save(configuration_);
    } catch (...) {
        // Whatever failed, the sentence says what the user can do; the store's own error adds nothing to it.
        setConfiguration(lastSavedConfiguration_);
        settingsStorageMessage_ = saveFailedMessage;
        emit statePublished();
        return false;
    }
    lastSavedConfiguration_ = configuration_;
    settingsStorageMessage_.reset();
    emit statePublished();
    promptHistory_.record(configuration_, now());
    return true;
}

void RewritingSettingsModel::scheduleInstructionSave()
{
    pendingInstructionSave_.start();
}

void RewritingSettingsModel::flushSettings()
{
    pendingInstructionSave_.stop();
    if (settingsAreReadOnly_) {
        return;
    }
    const Reconciling reconciling(isReconciling_);
    persistConfiguration();
}

void RewritingSettingsModel::retrySavedSettings()
{
    configurationStore_->reload();
    reloadCredentialState();
    if (settingsAreReadOnly_) {
        return;
    }
    promptHistory_.seed(configuration_, now());
    hasCheckedConnection_ = false;
    refreshConnectionIfNeeded();
}

void RewritingSettingsModel::reloadCredentialState()
{
    const RewritingConfigurationStore::Loaded loaded = configurationStore_->load();
    {
        const Reconciling reconciling(isReconciling_);
        setConfiguration(loaded.configuration);
        lastSavedConfiguration_ = loaded.configuration;
        settingsAreReadOnly_ = loaded.isReadOnly;
        settingsStorageMessage_ = loaded.message;
        emit statePublished();
    }
    tellCompanionSettingsChanged();
}

void RewritingSettingsModel::refreshConnectionIfNeeded()
{
    readAccessibilityTrust();
    refreshOllamaApplication();
    if (hasCheckedConnection_ || settingsAreReadOnly_) {
        return;
    }
    hasCheckedConnection_ = true;
    const LLMProvider provider = configuration_.provider;
    if (isAgentHarness(provider)) {
        start(configuration_.endpoint.trimmed().isEmpty() ? ConnectionTask::locateAgentHarness
                                                          : ConnectionTask::checkConnection);
    } else if (!isCloud(provider)) {
        start(ConnectionTask::checkConnection);
    }
}

void RewritingSettingsModel::refreshStoredAPIKey(LLMProvider provider)
{
    answerStoredAPIKey(QPointer(this), &keychain_, provider, ++storedKeyRequest_);
}

QCoro::Task<> RewritingSettingsModel::answerStoredAPIKey(QPointer<RewritingSettingsModel> self,
                                                         KeychainHelper* keychain, LLMProvider provider,
                                                         quint64 request)
{
    const bool stored = co_await keychain->hasStoredCloudAPIKey(provider);
    if (self && self->storedKeyRequest_ == request && self->configuration_.provider == provider) {
        self->setHasStoredAPIKey(stored);
    }
}

bool RewritingSettingsModel::mayPost(const QString& appIdentity) const
{
    const WritingFollowPolicy policy = companion_.policy(writingContext_);
    return policy.suggests && companion_.readiness(configuration_) == WritingCompanionSettings::Readiness::ready
        && !policy.excludesApp(appIdentity);
}

LanguageModelSettings RewritingSettingsModel::currentSettings() const
{
    return {companion_, learning_, configuration_, writingContext_};
}
