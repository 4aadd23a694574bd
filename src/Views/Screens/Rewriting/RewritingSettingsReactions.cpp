// The records' hooks: what each assignment saves, which other settings it withdraws and which
// services it tells.

#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

void RewritingSettingsModel::configurationChanged(const LLMPostProcessingConfiguration& old)
{
    if (isReconciling_) {
        return;
    }
    const Reconciling reconciling(isReconciling_);
    if (settingsAreReadOnly_) {
        setConfiguration(old);
        return;
    }

    const bool providerDiffers = old.provider != configuration_.provider;
    const bool endpointDiffers = old.endpoint != configuration_.endpoint;
    const bool commandDiffers = old.harnessArguments != configuration_.harnessArguments
        && configuration_.provider == LLMProvider::customCommand;
    if (providerDiffers) {
        editConfiguration([](auto& next) { next.endpoint = defaultEndpoint(next.provider); });
        editConfiguration([](auto& next) { next.model = defaultModel(next.provider); });
    }
    // A cloud destination or model used only after a passed test: a new one is off until verified.
    const bool needsCheck = commandDiffers
        || (isCloud(configuration_.provider)
            && (providerDiffers || endpointDiffers || configuration_.model != old.model));
    if (needsCheck) {
        editConfiguration([](auto& next) { next.isEnabled = false; });
        editConfiguration([](auto& next) { next.isCloudConnectionVerified = false; });
    }

    pendingInstructionSave_.stop();
    if (onlyInstructionTextChanged(old)) {
        scheduleInstructionSave();
        return;
    }
    if (!persistConfiguration()) {
        return;
    }
    if (providerDiffers) {
        providerChanged(configuration_.provider);
    } else if (endpointDiffers || commandDiffers) {
        endpointChanged();
    }
    discardWatchIfLearningOff();
    tellCompanionSettingsChanged();
}

bool RewritingSettingsModel::onlyInstructionTextChanged(const LLMPostProcessingConfiguration& old) const
{
    LLMPostProcessingConfiguration withOldTexts = configuration_;
    withOldTexts.defaultPrompt = old.defaultPrompt;
    if (withOldTexts.appRules.size() != old.appRules.size()) {
        return false;
    }
    for (size_t index = 0; index < old.appRules.size(); ++index) {
        withOldTexts.appRules[index].prompt = old.appRules[index].prompt;
    }
    return withOldTexts == old;
}

void RewritingSettingsModel::providerChanged(LLMProvider provider)
{
    editWritingContext([](auto& next) { next.cloudGrant.reset(); });
    editCompanion([](auto& next) { next.cloudGrant.reset(); });
    editCompanion([](auto& next) { next.lookupGrant.reset(); });
    editCompanion([](auto& next) { next.model.reset(); });
    resetLearningDestination(true);
    clearConnectionState();
    pendingHarnessCheck_.stop();
    setApiKeyInput(QString());
    refreshStoredAPIKey(provider);
    if (isAgentHarness(provider)) {
        // A command of the user's own has no usual place to look for it.
        if (provider != LLMProvider::customCommand) {
            start(ConnectionTask::locateAgentHarness);
        }
    } else if (!isCloud(provider)) {
        start(ConnectionTask::checkConnection);
    }
}

void RewritingSettingsModel::endpointChanged()
{
    editWritingContext([](auto& next) { next.cloudGrant.reset(); });
    editCompanion([](auto& next) { next.cloudGrant.reset(); });
    editCompanion([](auto& next) { next.lookupGrant.reset(); });
    resetLearningDestination(false);
    clearConnectionState();
    if (isAgentHarness(configuration_.provider)) {
        pendingHarnessCheck_.start();
    }
}

void RewritingSettingsModel::resetLearningDestination(bool clearingModel)
{
    if (clearingModel) {
        editLearning([](auto& next) { next.learningModel.reset(); });
    }
    editLearning([](auto& next) { next.contextGrant.reset(); });
    editLearning([](auto& next) { next.knowledgeGrant.reset(); });
    editLearning([](auto& next) { next.styleNeedsPermission = true; });
    services_.removeAllContext();
    services_.cancelStyleLearning();
}

void RewritingSettingsModel::clearConnectionState()
{
    availableModels_.clear();
    agentHarnessStatus_.reset();
    connectionMessage_.reset();
    emit statePublished();
}

void RewritingSettingsModel::discardWatchIfLearningOff()
{
    // A verification switches rewriting on when it passes, and with it learning that follows it.
    if (isVerifyingRefinement_) {
        return;
    }
    if (!learning_.isEnabled(configuration_)) {
        services_.discardFollowing();
    }
}

void RewritingSettingsModel::writingContextChanged()
{
    writingContext_.save(defaults_);
    if (writingContext_.isEnabled) {
        services_.removeContext(writingContext_.excludedBundleIdentifiers);
    } else {
        editLearning([](auto& next) { next.contextGrant.reset(); });
        services_.removeAllContext();
    }
    tellCompanionSettingsChanged();
}

void RewritingSettingsModel::learningChanged()
{
    learning_.save(defaults_);
    if (!learning_.isEnabled(configuration_)) {
        services_.discardFollowing();
    }
    services_.knowledgeSettingsChanged();
}

void RewritingSettingsModel::companionChanged()
{
    companion_.save(defaults_);
    tellCompanionSettingsChanged();
}

void RewritingSettingsModel::setRewritingEnabled(bool enabled)
{
    if (enabled && isCloud(configuration_.provider) && !configuration_.isCloudConnectionVerified) {
        if (!isVerifyingRefinement_) {
            start(ConnectionTask::verifySelectedCloudModel);
        }
        return;
    }
    editConfiguration([enabled](auto& next) { next.isEnabled = enabled; });
}

void RewritingSettingsModel::setLearningEnabled(bool enabled)
{
    editLearning([enabled](auto& next) { next.choice = enabled; });
}
