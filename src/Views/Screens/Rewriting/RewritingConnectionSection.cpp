#include "Views/Screens/Rewriting/RewritingConnectionSection.h"

#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

RewritingConnectionSection::RewritingConnectionSection(RewritingSettingsModel& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{
    connect(&settings_, &RewritingSettingsModel::statePublished, this, &RewritingConnectionSection::changed);
    connect(&settings_, &RewritingSettingsModel::configurationPublished, this, &RewritingConnectionSection::changed);
}

QString RewritingConnectionSection::providerName() const
{
    return displayName(settings_.configuration().provider);
}

bool RewritingConnectionSection::usesAPIKey() const
{
    return requiresAPIKey(settings_.configuration().provider);
}

bool RewritingConnectionSection::isOllama() const
{
    return settings_.configuration().provider == LLMProvider::ollama;
}

bool RewritingConnectionSection::isAgentTool() const
{
    return isAgentHarness(settings_.configuration().provider);
}

bool RewritingConnectionSection::canFindTool() const
{
    return isAgentTool() && settings_.configuration().provider != LLMProvider::customCommand;
}

QString RewritingConnectionSection::command() const
{
    return isAgentTool() ? settings_.configuration().endpoint : QString();
}

void RewritingConnectionSection::setCommand(const QString& path)
{
    if (!isAgentTool() || path == settings_.configuration().endpoint) {
        return;
    }
    auto configuration = settings_.configuration();
    configuration.endpoint = path;
    settings_.setConfiguration(configuration);
}

QString RewritingConnectionSection::apiKeyInput() const
{
    return settings_.apiKeyInput();
}

void RewritingConnectionSection::setApiKeyInput(const QString& text)
{
    settings_.setApiKeyInput(text);
}

QString RewritingConnectionSection::saveKeyTitle() const
{
    return settings_.hasStoredAPIKey() ? QStringLiteral("Replace key") : QStringLiteral("Save key");
}

bool RewritingConnectionSection::canSaveKey() const
{
    return usesAPIKey() && !settings_.apiKeyInput().trimmed().isEmpty();
}

bool RewritingConnectionSection::hasStoredAPIKey() const
{
    return settings_.hasStoredAPIKey();
}

bool RewritingConnectionSection::canTest() const
{
    return isCloud(settings_.configuration().provider);
}

bool RewritingConnectionSection::isBusy() const
{
    return settings_.isCheckingConnection() || settings_.isVerifyingRefinement() || settings_.isLocatingHarness();
}

QString RewritingConnectionSection::connectionMessage() const
{
    return settings_.connectionMessageText();
}

QString RewritingConnectionSection::modelToPull() const
{
    return settings_.modelToPull();
}

void RewritingConnectionSection::setModelToPull(const QString& name)
{
    settings_.setModelToPull(name);
}

bool RewritingConnectionSection::isPullingModel() const
{
    return settings_.isPullingModel();
}

QString RewritingConnectionSection::ollamaButtonTitle() const
{
    return settings_.ollamaApplicationURL() ? QStringLiteral("Open Ollama") : QStringLiteral("Get Ollama");
}

void RewritingConnectionSection::check()
{
    settings_.checkConnection();
}

void RewritingConnectionSection::test()
{
    settings_.verifySelectedCloudModel();
}

void RewritingConnectionSection::saveKey()
{
    settings_.saveCloudAPIKey();
}

void RewritingConnectionSection::removeKey()
{
    settings_.removeCloudAPIKey();
}

void RewritingConnectionSection::pullModel()
{
    settings_.pullModel();
}

void RewritingConnectionSection::openOllama()
{
    settings_.openOrInstallOllama();
}

void RewritingConnectionSection::findTool()
{
    settings_.locateAgentHarness();
}

void RewritingConnectionSection::chooseTool()
{
    settings_.chooseAgentHarnessExecutable();
}
