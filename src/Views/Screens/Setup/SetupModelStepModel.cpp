#include "Views/Screens/Setup/SetupModelStepModel.h"

#include "Models/SetupDecision.h"
#include "Models/SetupRecommendation.h"
#include "Views/Screens/Models/RewritingModelSection.h"
#include "Views/Screens/Rewriting/RewritingConnectionSection.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Setup/SetupGuideModel.h"

#include <QVariantMap>
#include <algorithm>

namespace {

const QString setupModelReadyIcon = QStringLiteral("checkmark.circle.fill");

SetupModelStepModel::Status setupModelReadyStatus(const QString& modelSummary)
{
    return {SetupModelStepModel::Status::Kind::ready, QStringLiteral("Ready. %1.").arg(modelSummary),
            setupModelReadyIcon, QString()};
}

}

const std::vector<LLMProvider>& SetupModelStepModel::localServers()
{
    static const std::vector<LLMProvider> servers {LLMProvider::ollama, LLMProvider::openAICompatible};
    return servers;
}

const std::vector<LLMProvider>& SetupModelStepModel::agentTools()
{
    // The user's own command is never looked for: it has no standard executable.
    static const std::vector<LLMProvider> tools {LLMProvider::claudeCode, LLMProvider::githubCopilot,
                                                 LLMProvider::openAICodex, LLMProvider::factoryDroid,
                                                 LLMProvider::geminiCLI};
    return tools;
}

QString SetupModelStepModel::serverDetail(int models)
{
    if (models <= 0) {
        return QStringLiteral("Running, with no models yet");
    }
    return QStringLiteral("Running, with %1 model%2").arg(models).arg(models == 1 ? QString() : QStringLiteral("s"));
}

std::optional<LLMProvider> SetupModelStepModel::recommended(const std::vector<Found>& found)
{
    if (std::ranges::any_of(
            found, [](const Found& entry) { return entry.provider == LLMProvider::ollama && entry.models > 0; })) {
        return LLMProvider::ollama;
    }
    const auto tool = std::ranges::find_if(found, [](const Found& entry) { return isAgentHarness(entry.provider); });
    if (tool != found.end()) {
        return tool->provider;
    }
    return found.empty() ? std::nullopt : std::optional(found.front().provider);
}

std::vector<SetupModelStepModel::Card> SetupModelStepModel::cards(const std::vector<Found>& found,
                                                                  LLMProvider configured)
{
    const std::optional<LLMProvider> best = recommended(found);
    std::vector<Card> result;
    for (const Found& entry : found) {
        const QString detail = isAgentHarness(entry.provider)
            ? QStringLiteral("Installed. Uses the sign-in you already have, and your text goes through the tool.")
            : entry.detail + QStringLiteral(". Nothing leaves this computer.");
        result.push_back({entry.provider, displayName(entry.provider), detail,
                          entry.provider == best ? QStringLiteral("Recommended") : QString(),
                          entry.provider == configured});
    }
    return result;
}

SetupModelStepModel::Status SetupModelStepModel::status(const StatusFacts& facts)
{
    const LLMPostProcessingConfiguration& configuration = facts.configuration;
    if (configuration.provider == LLMProvider::ollama && !facts.isLooking && !facts.found.empty()) {
        if (facts.isPulling) {
            return {Status::Kind::pulling,
                    facts.connectionMessage.isEmpty() ? QStringLiteral("Downloading…") : facts.connectionMessage,
                    QString(), QString()};
        }
        const std::vector<LocalLLMModel>& listed = facts.availableModels;
        if (std::ranges::any_of(listed, [&](const LocalLLMModel& model) { return model.id == configuration.model; })) {
            return setupModelReadyStatus(facts.modelSummary);
        }
        if (!listed.empty()) {
            return {Status::Kind::useListed,
                    QStringLiteral("Ollama has %1 Tarvik can use.")
                        .arg(listed.size() == 1 ? QStringLiteral("a model") : QStringLiteral("models")),
                    QString(), QStringLiteral("Use ") + listed.front().displayName};
        }
        const OllamaQuickModel& suggested = SetupRecommendation::localModel(facts.ramGB);
        return {Status::Kind::download,
                QStringLiteral("Ollama has no models yet. %1 suits this computer, and it downloads while you carry on.")
                    .arg(suggested.title),
                QString(), QStringLiteral("Download ") + suggested.title};
    }
    if (isAgentHarness(configuration.provider) && std::ranges::any_of(facts.found, [&](const Found& entry) {
            return entry.provider == configuration.provider;
        })) {
        return setupModelReadyStatus(facts.modelSummary);
    }
    if (isCloud(configuration.provider)) {
        if (configuration.isCloudConnectionVerified) {
            return setupModelReadyStatus(facts.modelSummary);
        }
        return {Status::Kind::key,
                QStringLiteral("Enter the key for %1 below. Tarvik tests it with one short request before it sends any "
                               "of your text.")
                    .arg(displayName(configuration.provider)),
                QStringLiteral("key"), QString()};
    }
    return {};
}

bool SetupModelStepModel::needsModel(const SetupChoices& choices, bool learningUndecided)
{
    return choices.writingMode != SetupChoices::WritingMode::dictationOnly || learningUndecided
        || choices.learnsFromDictation || choices.learnsFromWriting;
}

QString SetupModelStepModel::localAdvice(int ramGB)
{
    return QStringLiteral("Keeps everything on this computer. Install Ollama, then come back here. With %1 GB of "
                          "memory, %2 is a good start, and Tarvik downloads it for you.")
        .arg(ramGB)
        .arg(SetupRecommendation::localModel(ramGB).title);
}

SetupModelStepModel::SetupModelStepModel(SetupGuideModel& guide, SetupModelSearch search, AppNavigator& navigator,
                                         QObject* parent)
    : QObject(parent)
    , guide_(guide)
    , settings_(guide.settings())
    , search_(search.completed())
    , connection_(new RewritingConnectionSection(settings_, this))
    , modelSection_(new RewritingModelSection(settings_, navigator, this))
{
    for (const auto change :
         {&SetupGuideModel::settingsChanged, &SetupGuideModel::choicesChanged, &SetupGuideModel::undecidedChanged}) {
        connect(&guide_, change, this, &SetupModelStepModel::changed);
    }
}

QVariantList SetupModelStepModel::cards() const
{
    QVariantList rows;
    for (const Card& card : cards(found_, settings_.configuration().provider)) {
        rows.append(QVariantMap {{QStringLiteral("provider"), toRaw(card.provider)},
                                 {QStringLiteral("title"), card.title},
                                 {QStringLiteral("detail"), card.detail},
                                 {QStringLiteral("badge"), card.badge},
                                 {QStringLiteral("isSelected"), card.isSelected}});
    }
    return rows;
}

QString SetupModelStepModel::localAdvice() const
{
    return localAdvice(guide_.capability().ramGB);
}

SetupModelStepModel::Status SetupModelStepModel::status() const
{
    return status({settings_.configuration(), isLooking_, found_, settings_.isPullingModel(),
                   settings_.connectionMessageText(), settings_.availableModels(), settings_.rewritingModelSummary(),
                   guide_.capability().ramGB});
}

QString SetupModelStepModel::statusKind() const
{
    switch (status().kind) {
    case Status::Kind::none: return QString();
    case Status::Kind::pulling: return QStringLiteral("pulling");
    case Status::Kind::ready: return QStringLiteral("ready");
    case Status::Kind::useListed: return QStringLiteral("useListed");
    case Status::Kind::download: return QStringLiteral("download");
    case Status::Kind::key: return QStringLiteral("key");
    }
    return QString();
}

bool SetupModelStepModel::showsSkipNote() const
{
    return !needsModel(guide_.choices(), guide_.isUndecided(SetupDecision::learning));
}

void SetupModelStepModel::setShowsDetails(bool shows)
{
    if (shows != showsDetails_) {
        showsDetails_ = shows;
        emit changed();
    }
}

bool SetupModelStepModel::isRewritingEnabled() const
{
    return settings_.isRewritingEnabled();
}

bool SetupModelStepModel::canSwitchRewriting() const
{
    return settings_.configuration().hasRewritingModel();
}

void SetupModelStepModel::appeared()
{
    settings_.refreshConnectionIfNeeded();
    lookAround(QPointer(this), search_);
}

QCoro::Task<> SetupModelStepModel::lookAround(QPointer<SetupModelStepModel> step, SetupModelSearch search)
{
    std::vector<Found> found;
    for (const LLMProvider server : localServers()) {
        LLMPostProcessingConfiguration probe;
        probe.provider = server;
        probe.endpoint = search.endpoint(server);
        std::optional<int> models;
        try {
            auto listing = search.listModels(probe);
            models = static_cast<int>((co_await std::move(listing)).size());
        } catch (...) {
            // A server that is not running, or answers with something unreadable, is left out.
        }
        if (!step) {
            co_return;
        }
        if (models) {
            found.push_back({server, serverDetail(*models), *models});
        }
    }
    for (const LLMProvider tool : agentTools()) {
        auto locating = search.locate(tool);
        const std::optional<QString> path = co_await std::move(locating);
        if (!step) {
            co_return;
        }
        if (path) {
            found.push_back({tool, QStringLiteral("Installed"), 0});
        }
    }
    step->finishSearch(std::move(found));
}

void SetupModelStepModel::finishSearch(std::vector<Found> found)
{
    found_ = std::move(found);
    // Overrides what the user chose with the details button meanwhile.
    showsDetails_ = found_.empty() && !settings_.configuration().hasRewritingModel();
    isLooking_ = false;
    emit changed();
}

void SetupModelStepModel::use(const QString& provider)
{
    const std::optional<LLMProvider> chosen = fromRaw<LLMProvider>(provider);
    if (!chosen) {
        return;
    }
    LLMPostProcessingConfiguration configuration = settings_.configuration();
    configuration.provider = *chosen;
    settings_.setConfiguration(configuration);
    if (*chosen == LLMProvider::ollama) {
        // Lists Ollama's models, so the status can offer or confirm one; it belongs to the
        // settings model and finishes even when the page goes.
        settings_.checkConnection();
    }
}

void SetupModelStepModel::runStatusAction()
{
    const Status current = status();
    if (current.kind == Status::Kind::useListed) {
        settings_.selectModel(settings_.availableModels().front());
    } else if (current.kind == Status::Kind::download) {
        settings_.setModelToPull(SetupRecommendation::localModel(guide_.capability().ramGB).id);
        settings_.pullModel();
    }
}

void SetupModelStepModel::getOllama()
{
    settings_.openOrInstallOllama();
}

void SetupModelStepModel::setRewritingEnabled(bool enabled)
{
    if (enabled && !canSwitchRewriting()) {
        return;
    }
    settings_.setRewritingEnabled(enabled);
}
