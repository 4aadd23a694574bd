#include "Views/Screens/Models/RewritingModelSection.h"

#include "Models/OllamaQuickModel.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QVariantMap>
#include <algorithm>

RewritingModelSection::RewritingModelSection(RewritingSettingsModel& settings, AppNavigator& navigator, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , navigator_(navigator)
    , shownProvider_(settings.configuration().provider)
{
    connect(&settings_, &RewritingSettingsModel::statePublished, this, &RewritingModelSection::changed);
    connect(&settings_, &RewritingSettingsModel::learningPublished, this, &RewritingModelSection::changed);
    connect(&settings_, &RewritingSettingsModel::configurationPublished, this,
            &RewritingModelSection::configurationPublished);
}

LLMProvider RewritingModelSection::provider() const
{
    return settings_.configuration().provider;
}

void RewritingModelSection::configurationPublished()
{
    // The search belongs to one provider's list.
    if (provider() != shownProvider_) {
        shownProvider_ = provider();
        searchQuery_.clear();
    }
    emit changed();
}

QString RewritingModelSection::rewritingStatus() const
{
    return settings_.configuration().isEnabled ? QStringLiteral("Rewriting is on") : QStringLiteral("Rewriting is off");
}

bool RewritingModelSection::showsModelField() const
{
    return isCloud(provider());
}

QString RewritingModelSection::modelLabel() const
{
    return provider() == LLMProvider::azureOpenAI ? QStringLiteral("Deployment name") : QStringLiteral("Model ID");
}

QString RewritingModelSection::model() const
{
    return settings_.configuration().model;
}

void RewritingModelSection::setModel(const QString& model)
{
    if (model != settings_.configuration().model) {
        auto configuration = settings_.configuration();
        configuration.model = model;
        settings_.setConfiguration(configuration);
    }
    // Read-only settings put the stored model back; the field shows it again.
    emit changed();
}

QString RewritingModelSection::modelPlaceholder() const
{
    const LLMProvider p = provider();
    if (p == LLMProvider::azureOpenAI) {
        return QStringLiteral("Enter the Azure deployment name");
    }
    if (isAgentHarness(p)) {
        return QStringLiteral("Leave blank to use the tool's default model");
    }
    if (defaultModel(p).isEmpty()) {
        return QStringLiteral("Enter the model or deployment name");
    }
    return defaultModel(p);
}

QString RewritingModelSection::modelHelp() const
{
    const LLMProvider p = provider();
    if (p == LLMProvider::azureOpenAI) {
        return QStringLiteral("Type the deployment name from Azure AI Foundry, not the model name.");
    }
    if (p == LLMProvider::customCommand) {
        return QStringLiteral(
            "Optional. Tarvik passes the model to the command as the TARVIK_MODEL environment variable.");
    }
    if (!isAgentHarness(p)) {
        return QStringLiteral("Choose a model below, or enter an exact model ID.");
    }
    if (!settings_.availableModels().empty()) {
        return QStringLiteral("Choose a model below or enter any model ID the tool accepts. Leave it blank for its "
                              "default. A small, fast model keeps dictation quick.");
    }
    return QStringLiteral("Enter a model ID the tool accepts, or leave it blank for its default. A small, fast model "
                          "keeps dictation quick.");
}

QString RewritingModelSection::testTitle() const
{
    return settings_.isVerifyingRefinement() ? QStringLiteral("Testing…") : QStringLiteral("Test connection");
}

bool RewritingModelSection::canTestConnection() const
{
    if (settings_.isVerifyingRefinement()) {
        return false;
    }
    const auto& configuration = settings_.configuration();
    if (isAgentHarness(configuration.provider)) {
        return LLMPostProcessingConfiguration::isValidExecutablePath(configuration.endpoint);
    }
    return !configuration.model.trimmed().isEmpty();
}

QString RewritingModelSection::updateNotice() const
{
    const auto& status = settings_.agentHarnessStatus();
    if (!isCloud(provider()) || !status || !status->notice) {
        return {};
    }
    return *status->notice;
}

bool RewritingModelSection::showsDownload() const
{
    return provider() == LLMProvider::ollama;
}

QString RewritingModelSection::modelToPull() const
{
    return settings_.modelToPull();
}

void RewritingModelSection::setModelToPull(const QString& name)
{
    settings_.setModelToPull(name);
}

QString RewritingModelSection::downloadTitle() const
{
    return settings_.isPullingModel() ? QStringLiteral("Preparing…") : QStringLiteral("Download");
}

bool RewritingModelSection::canDownload() const
{
    return !settings_.modelToPull().trimmed().isEmpty() && !settings_.isPullingModel()
        && !settings_.isCheckingConnection();
}

QVariantList RewritingModelSection::suggestedDownloads() const
{
    QVariantList suggestions;
    for (const OllamaQuickModel& model : OllamaQuickModel::all()) {
        suggestions.append(QVariantMap {{QStringLiteral("id"), model.id},
                                        {QStringLiteral("title"), model.title},
                                        {QStringLiteral("detail"), model.detail}});
    }
    return suggestions;
}

bool RewritingModelSection::showsModelList() const
{
    return provider() != LLMProvider::azureOpenAI && provider() != LLMProvider::customCommand;
}

QString RewritingModelSection::listTitle() const
{
    return displayName(provider()) + QStringLiteral(" models");
}

bool RewritingModelSection::isDeletingModel() const
{
    return settings_.isDeletingModel();
}

QString RewritingModelSection::emptyListText() const
{
    if (!settings_.availableModels().empty()) {
        return {};
    }
    const LLMProvider p = provider();
    const QString name = displayName(p);
    if (isAgentHarness(p)) {
        if (settings_.isCheckingConnection() || settings_.isLocatingHarness()) {
            return QStringLiteral("Looking for the models ") + name + QStringLiteral(" offers…");
        }
        return name + QStringLiteral(" did not list its models. Enter a model ID above.");
    }
    if (!isCloud(p)) {
        return QStringLiteral("Refresh to see the models available here.");
    }
    return QStringLiteral("Save an API key, then refresh to see your models.");
}

bool RewritingModelSection::showsSearch() const
{
    // Six models are taken in at a glance.
    return settings_.availableModels().size() >= 7;
}

QString RewritingModelSection::searchPlaceholder() const
{
    return QStringLiteral("Search ") + listTitle();
}

void RewritingModelSection::setSearchQuery(const QString& query)
{
    if (query != searchQuery_) {
        searchQuery_ = query;
        emit changed();
    }
}

std::vector<LocalLLMModel> RewritingModelSection::filteredModels() const
{
    const QString query = searchQuery_.trimmed();
    const auto& models = settings_.availableModels();
    if (query.isEmpty()) {
        return models;
    }
    std::vector<LocalLLMModel> matching;
    std::copy_if(models.begin(), models.end(), std::back_inserter(matching), [&](const LocalLLMModel& model) {
        return model.displayName.contains(query, Qt::CaseInsensitive) || model.id.contains(query, Qt::CaseInsensitive);
    });
    return matching;
}

QString RewritingModelSection::noMatchText() const
{
    if (settings_.availableModels().empty() || !filteredModels().empty()) {
        return {};
    }
    return QStringLiteral("No models match “") + searchQuery_ + QStringLiteral("”.");
}

std::vector<RewritingModelSection::Row> RewritingModelSection::modelRows() const
{
    const auto& configuration = settings_.configuration();
    const auto& learning = settings_.learning();
    const std::optional<QString> learningModel = learning.usesModel ? learning.trimmedLearningModel() : std::nullopt;
    const bool isOllama = configuration.provider == LLMProvider::ollama;
    const auto& unloading = settings_.unloadingModelID();
    const bool deleting = settings_.isDeletingModel();
    const bool checking = settings_.isCheckingConnection();
    const bool pulling = settings_.isPullingModel();

    std::vector<Row> rows;
    for (const LocalLLMModel& model : filteredModels()) {
        Row row;
        row.model = model;
        row.usedForLearning = learningModel == model.id;
        row.loaded = isOllama && settings_.loadedModelIDs().contains(model.id);
        row.unloading = row.loaded && unloading == model.id;
        row.canUnload = row.loaded && !unloading && !deleting;
        row.selected = model.id == configuration.model;
        row.canUse = !checking && !settings_.isVerifyingRefinement() && !pulling && !deleting;
        row.showsRemove = isOllama;
        row.canRemove = isOllama && !checking && !pulling && !deleting;
        rows.push_back(std::move(row));
    }
    return rows;
}

QVariantList RewritingModelSection::rows() const
{
    QVariantList list;
    for (const Row& row : modelRows()) {
        list.append(QVariantMap {
            {QStringLiteral("id"), row.model.id},
            {QStringLiteral("name"), row.model.displayName},
            {QStringLiteral("detail"), row.model.detail.value_or(QString())},
            {QStringLiteral("usedForLearning"), row.usedForLearning},
            {QStringLiteral("loaded"), row.loaded},
            {QStringLiteral("unloading"), row.unloading},
            {QStringLiteral("canUnload"), row.canUnload},
            {QStringLiteral("selected"), row.selected},
            {QStringLiteral("canUse"), row.canUse},
            {QStringLiteral("showsRemove"), row.showsRemove},
            {QStringLiteral("canRemove"), row.canRemove},
        });
    }
    return list;
}

bool RewritingModelSection::showsLocalRuntimeNote() const
{
    return provider() == LLMProvider::openAICompatible;
}

QString RewritingModelSection::removalTitle() const
{
    return QStringLiteral("Remove ") + (pendingRemoval_ ? pendingRemoval_->displayName : QStringLiteral("model"))
        + QStringLiteral("?");
}

std::optional<LocalLLMModel> RewritingModelSection::listedModel(const QString& id) const
{
    const auto& models = settings_.availableModels();
    const auto found = std::find_if(models.begin(), models.end(), [&](const auto& model) { return model.id == id; });
    if (found == models.end()) {
        return std::nullopt;
    }
    return *found;
}

void RewritingModelSection::appeared()
{
    settings_.refreshLoadedModels();
}

void RewritingModelSection::test()
{
    settings_.verifySelectedCloudModel();
}

void RewritingModelSection::download()
{
    settings_.pullModel();
}

void RewritingModelSection::fillDownload(const QString& id)
{
    settings_.setModelToPull(id);
}

void RewritingModelSection::useModel(const QString& id)
{
    if (const auto model = listedModel(id)) {
        settings_.selectModel(*model);
    }
}

void RewritingModelSection::unloadModel(const QString& id)
{
    if (const auto model = listedModel(id)) {
        settings_.unloadModel(*model);
    }
}

void RewritingModelSection::askToRemove(const QString& id)
{
    pendingRemoval_ = listedModel(id);
    emit changed();
}

void RewritingModelSection::confirmRemoval()
{
    if (!pendingRemoval_) {
        return;
    }
    const LocalLLMModel model = *std::exchange(pendingRemoval_, std::nullopt);
    emit changed();
    settings_.deleteModel(model);
}

void RewritingModelSection::cancelRemoval()
{
    if (pendingRemoval_) {
        pendingRemoval_.reset();
        emit changed();
    }
}

void RewritingModelSection::openRewriting()
{
    navigator_.show(SidebarItem::rewriting);
}
