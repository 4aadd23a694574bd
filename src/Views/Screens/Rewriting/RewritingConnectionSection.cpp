#include "Views/Screens/Rewriting/RewritingConnectionSection.h"

#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QVariantMap>
#include <array>

namespace {

struct ProviderGroup {
    ProviderKind kind;
    const char* title;
};

constexpr std::array<ProviderGroup, 3> providerGroups {{
    {ProviderKind::localServer, "On this computer"},
    {ProviderKind::cloud, "Cloud providers"},
    {ProviderKind::agentTool, "AI tools"},
}};

}

RewritingConnectionSection::RewritingConnectionSection(RewritingSettingsModel& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{
    connect(&settings_, &RewritingSettingsModel::statePublished, this, &RewritingConnectionSection::statePublished);
    connect(&settings_, &RewritingSettingsModel::configurationPublished, this, &RewritingConnectionSection::changed);
}

LLMProvider RewritingConnectionSection::provider() const
{
    return settings_.configuration().provider;
}

void RewritingConnectionSection::statePublished()
{
    // Nothing tells when Ollama is installed, so it is looked for again whenever something
    // happens on the card.
    Activity activity {settings_.isCheckingConnection(), settings_.isVerifyingRefinement(),
                       settings_.isLocatingHarness(),    settings_.isPullingModel(),
                       settings_.isDeletingModel(),      settings_.unloadingModelID(),
                       settings_.connectionMessage()};
    if (activity != lastActivity_) {
        lastActivity_ = activity;
        if (isOllama()) {
            settings_.refreshOllamaApplication();
        }
    }
    emit changed();
}

template <typename Edit>
void RewritingConnectionSection::editConfiguration(Edit edit)
{
    auto configuration = settings_.configuration();
    edit(configuration);
    if (!(configuration == settings_.configuration())) {
        settings_.setConfiguration(configuration);
    }
    emit changed();
}

QVariantList RewritingConnectionSection::providerEntries() const
{
    QVariantList entries;
    for (const ProviderGroup& group : providerGroups) {
        entries.append(QVariantMap {{QStringLiteral("isHeader"), true},
                                    {QStringLiteral("title"), QString::fromLatin1(group.title)},
                                    {QStringLiteral("provider"), QString()}});
        for (const LLMProvider provider : allLLMProviders) {
            if (kind(provider) == group.kind) {
                entries.append(QVariantMap {{QStringLiteral("isHeader"), false},
                                            {QStringLiteral("title"), displayName(provider)},
                                            {QStringLiteral("provider"), toRaw(provider)}});
            }
        }
    }
    return entries;
}

int RewritingConnectionSection::providerIndex() const
{
    const QString raw = toRaw(provider());
    const QVariantList entries = providerEntries();
    for (int index = 0; index < entries.size(); ++index) {
        if (entries[index].toMap().value(QStringLiteral("provider")).toString() == raw) {
            return index;
        }
    }
    return -1;
}

QString RewritingConnectionSection::providerName() const
{
    return displayName(provider());
}

bool RewritingConnectionSection::showsEndpoint() const
{
    return !isAgentHarness(provider());
}

QString RewritingConnectionSection::endpointLabel() const
{
    return isCloud(provider()) ? QStringLiteral("Endpoint") : QStringLiteral("Local runtime address");
}

QString RewritingConnectionSection::endpoint() const
{
    return showsEndpoint() ? settings_.configuration().endpoint : QString();
}

void RewritingConnectionSection::setEndpoint(const QString& endpoint)
{
    if (isEndpointEditable()) {
        editConfiguration([&](auto& next) { next.endpoint = endpoint; });
    }
}

bool RewritingConnectionSection::isEndpointEditable() const
{
    const LLMProvider p = provider();
    return !isCloud(p) || p == LLMProvider::azureOpenAI || p == LLMProvider::customOpenAICompatible;
}

bool RewritingConnectionSection::showsRefresh() const
{
    return showsEndpoint() && provider() != LLMProvider::azureOpenAI;
}

QString RewritingConnectionSection::refreshTitle() const
{
    return settings_.isCheckingConnection() ? QStringLiteral("Refreshing…") : QStringLiteral("Refresh");
}

bool RewritingConnectionSection::canRefresh() const
{
    return !settings_.isCheckingConnection() && !settings_.isPullingModel();
}

QString RewritingConnectionSection::endpointHelp() const
{
    return ::endpointHelp(provider());
}

bool RewritingConnectionSection::usesAPIKey() const
{
    return requiresAPIKey(provider());
}

QString RewritingConnectionSection::apiKeyInput() const
{
    return settings_.apiKeyInput();
}

void RewritingConnectionSection::setApiKeyInput(const QString& text)
{
    settings_.setApiKeyInput(text);
}

QString RewritingConnectionSection::keyPlaceholder() const
{
    return settings_.hasStoredAPIKey() ? QStringLiteral("A key is stored in the system keyring")
                                       : QStringLiteral("Paste API key");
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

QString RewritingConnectionSection::keyNote() const
{
    return QStringLiteral("Your key stays in the system keyring. Rewriting and learning send text, never audio, to ")
        + providerName() + QStringLiteral(". Text near the cursor goes only if you allow it under Settings, Privacy.");
}

bool RewritingConnectionSection::isOllama() const
{
    return provider() == LLMProvider::ollama;
}

QString RewritingConnectionSection::ollamaButtonTitle() const
{
    return settings_.ollamaApplicationURL() ? QStringLiteral("Open Ollama") : QStringLiteral("Get Ollama");
}

QString RewritingConnectionSection::ollamaButtonSymbol() const
{
    return settings_.ollamaApplicationURL() ? QStringLiteral("arrow.up.forward.app")
                                            : QStringLiteral("arrow.down.circle");
}

QString RewritingConnectionSection::ollamaHint() const
{
    return settings_.ollamaApplicationURL() ? QStringLiteral("Open Ollama if its local service is not running.")
                                            : QStringLiteral("Install once, then refresh.");
}

bool RewritingConnectionSection::isAgentTool() const
{
    return isAgentHarness(provider());
}

bool RewritingConnectionSection::canFindTool() const
{
    return isAgentTool() && provider() != LLMProvider::customCommand;
}

QString RewritingConnectionSection::findTitle() const
{
    return settings_.isLocatingHarness() ? QStringLiteral("Finding…") : QStringLiteral("Find");
}

bool RewritingConnectionSection::canFind() const
{
    return !settings_.isLocatingHarness() && !settings_.isCheckingConnection();
}

QString RewritingConnectionSection::command() const
{
    return isAgentTool() ? settings_.configuration().endpoint : QString();
}

void RewritingConnectionSection::setCommand(const QString& path)
{
    if (isAgentTool()) {
        editConfiguration([&](auto& next) { next.endpoint = path; });
    }
}

QString RewritingConnectionSection::commandPlaceholder() const
{
    const QStringList names = AgentHarnessProfile::executableNames(provider());
    return names.isEmpty() ? QStringLiteral("/path/to/command") : QStringLiteral("/usr/local/bin/") + names.first();
}

QString RewritingConnectionSection::commandAccessibleName() const
{
    return providerName() + QStringLiteral(" command path");
}

bool RewritingConnectionSection::isCustomCommand() const
{
    return provider() == LLMProvider::customCommand;
}

QString RewritingConnectionSection::arguments() const
{
    return settings_.configuration().harnessArguments;
}

void RewritingConnectionSection::setArguments(const QString& arguments)
{
    if (isCustomCommand()) {
        editConfiguration([&](auto& next) { next.harnessArguments = arguments; });
    }
}

QString RewritingConnectionSection::disclosureText() const
{
    const LLMProvider p = provider();
    if (p == LLMProvider::customCommand) {
        return QStringLiteral("Tarvik runs this command on this computer and treats it like a cloud provider: it must "
                              "pass a connection test, and text near the cursor goes only if you allow it under "
                              "Settings, Privacy.");
    }
    const QString name = providerName();
    const auto signIn = AgentHarnessProfile::signInCommand(p);
    return QStringLiteral("Tarvik runs ") + name
        + QStringLiteral(" on this computer with your own sign-in, so no API key is needed.")
        + (signIn ? QStringLiteral(" To sign in, run ") + *signIn + QStringLiteral(" once in a terminal.") : QString())
        + QStringLiteral(" Your text, never audio, goes to the service ") + name
        + QStringLiteral(" uses, under its own limits and history settings. Tarvik turns its tools off where it can "
                         "and runs each request in an empty folder. Text near the cursor goes only if you allow it "
                         "under Settings, Privacy.");
}

QString RewritingConnectionSection::fileAccessWarning() const
{
    const auto& status = settings_.agentHarnessStatus();
    const std::optional<bool> keepsSessionReady =
        status ? std::optional<bool>(status->keepsSessionReady) : std::nullopt;
    return AgentHarnessProfile::fileAccessWarning(provider(), keepsSessionReady).value_or(QString());
}

QString RewritingConnectionSection::connectionMessage() const
{
    return settings_.connectionMessageText();
}

QString RewritingConnectionSection::messageColorRole() const
{
    return messageColorRole(connectionMessage());
}

QString RewritingConnectionSection::messageColorRole(const QString& message)
{
    // The settings model words its sentences so that the first word tells what happened.
    if (message.startsWith(QStringLiteral("Enter"))) {
        return QStringLiteral("textSecondary");
    }
    static const QStringList successes {"Connected", "Found", "Removed", "Selected", "Saved", "Testing", "Downloading"};
    for (const QString& success : successes) {
        if (message.startsWith(success)) {
            return QStringLiteral("accentSuccess");
        }
    }
    return QStringLiteral("accentError");
}

void RewritingConnectionSection::chooseProvider(const QString& raw)
{
    if (const auto chosen = fromRaw<LLMProvider>(raw)) {
        editConfiguration([&](auto& next) { next.provider = *chosen; });
    } else {
        emit changed();
    }
}

void RewritingConnectionSection::check()
{
    settings_.checkConnection();
}

void RewritingConnectionSection::saveKey()
{
    settings_.saveCloudAPIKey();
}

void RewritingConnectionSection::removeKey()
{
    settings_.removeCloudAPIKey();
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
