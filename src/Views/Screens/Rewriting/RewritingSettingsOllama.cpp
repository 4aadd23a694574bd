// The models of a local Ollama server: which are in memory, downloading, removing and
// unloading one, and starting Ollama itself.

#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include "Services/OllamaApplication.h"
#include "Utilities/DescribedError.h"
#include "Views/Screens/Rewriting/RewritingConnectionServicing.h"

bool RewritingSettingsModel::isCurrentOllamaEndpoint(const QString& endpoint) const
{
    return configuration_.provider == LLMProvider::ollama && configuration_.endpoint == endpoint;
}

QCoro::Task<> RewritingSettingsModel::refreshLoadedModels()
{
    const QString endpoint = configuration_.endpoint;
    refreshOllamaApplication();
    if (configuration_.provider != LLMProvider::ollama) {
        loadedModelIDs_.clear();
        emit statePublished();
        co_return;
    }
    QSet<QString> loaded;
    try {
        auto asking = connection_.loadedOllamaModels(endpoint);
        loaded = co_await std::move(asking);
    } catch (...) {
        // A stopped server holds nothing in memory; the check says why it cannot be reached.
    }
    if (isCurrentOllamaEndpoint(endpoint)) {
        loadedModelIDs_ = std::move(loaded);
        emit statePublished();
    }
}

QCoro::Task<> RewritingSettingsModel::pullModel()
{
    const QString name = modelToPull_.trimmed();
    if (name.isEmpty()) {
        co_return;
    }
    const QString endpoint = configuration_.endpoint;
    isPullingModel_ = true;
    setConnectionMessage(QStringLiteral("Downloading ") + name + QStringLiteral("…"));

    std::optional<std::vector<LocalLLMModel>> models;
    std::exception_ptr failure;
    try {
        auto pulling = connection_.pullOllamaModel(name, endpoint);
        co_await std::move(pulling);
        if (isCurrentOllamaEndpoint(endpoint)) {
            // Listed apart from the user's configuration, whose instructions stay untouched.
            LLMPostProcessingConfiguration listing;
            listing.isEnabled = configuration_.isEnabled;
            listing.provider = LLMProvider::ollama;
            listing.endpoint = endpoint;
            listing.model = name;
            auto listingModels = connection_.availableModels(listing);
            models = co_await std::move(listingModels);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (isCurrentOllamaEndpoint(endpoint)) {
        if (failure) {
            connectionMessage_ = describedError(failure);
        } else if (models) {
            modelToPull_.clear();
            editConfiguration([&](auto& next) { next.model = name; });
            connectionMessage_ = QStringLiteral("Connected. ") + name + QStringLiteral(" is ready.");
            availableModels_ = std::move(*models);
        }
    }
    isPullingModel_ = false;
    emit statePublished();
}

QCoro::Task<> RewritingSettingsModel::deleteModel(LocalLLMModel model)
{
    const QString endpoint = configuration_.endpoint;
    isDeletingModel_ = true;
    emit statePublished();

    std::exception_ptr failure;
    try {
        auto deleting = connection_.deleteOllamaModel(model.id, endpoint);
        co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (isCurrentOllamaEndpoint(endpoint)) {
        if (failure) {
            connectionMessage_ = describedError(failure);
        } else {
            std::erase_if(availableModels_, [&](const LocalLLMModel& listed) { return listed.id == model.id; });
            loadedModelIDs_.remove(model.id);
            if (learning_.trimmedLearningModel() == model.id) {
                editLearning([](auto& next) { next.learningModel.reset(); });
            }
            if (companion_.trimmedModel() == model.id) {
                editCompanion([](auto& next) { next.model.reset(); });
            }
            if (configuration_.model == model.id) {
                editConfiguration([](auto& next) { next.model.clear(); });
                editConfiguration([](auto& next) { next.isEnabled = false; });
                connectionMessage_ = QStringLiteral("Removed ") + model.displayName
                    + QStringLiteral(". Rewriting is off, so Tarvik will paste transcripts as spoken.");
            } else {
                connectionMessage_ =
                    QStringLiteral("Removed ") + model.displayName + QStringLiteral(" from this computer.");
            }
        }
    }
    isDeletingModel_ = false;
    emit statePublished();
}

QCoro::Task<> RewritingSettingsModel::unloadModel(LocalLLMModel model)
{
    const QString endpoint = configuration_.endpoint;
    unloadingModelID_ = model.id;
    emit statePublished();

    std::exception_ptr failure;
    try {
        auto unloading = connection_.unloadOllamaModel(model.id, endpoint);
        co_await std::move(unloading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (isCurrentOllamaEndpoint(endpoint)) {
        if (failure) {
            connectionMessage_ = QStringLiteral("Could not unload ") + model.displayName + QStringLiteral(": ")
                + describedError(failure);
        } else {
            loadedModelIDs_.remove(model.id);
        }
    }
    unloadingModelID_.reset();
    emit statePublished();
}

void RewritingSettingsModel::openOrInstallOllama()
{
    if (ollamaApplicationURL_) {
        services_.startOllama(*ollamaApplicationURL_);
    } else {
        services_.openURL(OllamaApplication::downloadPage());
    }
}

void RewritingSettingsModel::refreshOllamaApplication()
{
    answerOllamaApplication(QPointer(this), services_.locateOllama);
}

QCoro::Task<>
RewritingSettingsModel::answerOllamaApplication(QPointer<RewritingSettingsModel> self,
                                                std::function<QCoro::Task<std::optional<QString>>()> locate)
{
    auto locating = locate();
    const std::optional<QString> found = co_await std::move(locating);
    if (self && self->ollamaApplicationURL_ != found) {
        self->ollamaApplicationURL_ = found;
        emit self->statePublished();
    }
}
