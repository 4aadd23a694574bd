#include "Services/Transcription/WhisperService.h"

#include "Models/AIModel.h"
#include "Models/AIModelSource.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Platform/Speech/Whisper/WhisperEngine.h"
#include "Utilities/DescribedError.h"
#include "Utilities/ModelStorage.h"
#include "Utilities/PlainFolderName.h"
#include "Utilities/StandardOutput.h"
#include "Utilities/WorkerThread.h"

#include <QCoroTimer>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <chrono>
#include <exception>
#include <unistd.h>
#include <utility>

namespace {

QString sentence(WhisperService::TranscriptionError::Case errorCase)
{
    using Case = WhisperService::TranscriptionError::Case;
    switch (errorCase) {
    case Case::notInitialized: return QStringLiteral("Model is not initialized");
    case Case::fileNotFound: return QStringLiteral("Audio file not found");
    case Case::alreadyLoading: return QStringLiteral("Model loading already in progress");
    case Case::loadingTimeout:
        return QStringLiteral("Model loading timed out — this computer may not have enough RAM for this model");
    }
    return {};
}

}

WhisperService::TranscriptionError::TranscriptionError(Case errorCase)
    : std::runtime_error(sentence(errorCase).toStdString())
    , case_(errorCase)
{
}

QString WhisperService::TranscriptionError::errorDescription() const
{
    return sentence(case_);
}

WhisperService::ModelLocationError::ModelLocationError(const QString& variant)
    : std::runtime_error(
        QStringLiteral("Tarvik cannot find the files of the speech model \"%1\" inside its models folder.")
            .arg(variant)
            .toStdString())
{
}

WhisperService::WhisperService(DefaultsStore& defaults, QString dataDirectory, EngineLoader engineLoader,
                               AudioLoader audioLoader, EngineTranscriber transcriber, QObject* parent)
    : SpeechToTextEngine(parent)
    , defaults_(defaults)
    , dataDirectory_(std::move(dataDirectory))
    , engineLoader_(std::move(engineLoader))
    , audioLoader_(std::move(audioLoader))
    , transcriber_(std::move(transcriber))
{
    if (!engineLoader_) {
        // The weights are read into the page cache with the load, so the first dictation waits for
        // no disk and runs at the speed of the next; the idle app keeps none of them mapped.
        engineLoader_ = [](const std::filesystem::path& file) {
            std::shared_ptr<Speech::WhisperEngine> engine = Speech::WhisperEngine::load(file);
            engine->modelFile().warmPageCache();
            return engine;
        };
    }
    if (!transcriber_) {
        transcriber_ = [](const Speech::WhisperEngine& engine, std::span<const float> samples,
                          const Speech::WhisperDecodingOptions& options) {
            const auto releasePages = qScopeGuard([&engine] { engine.modelFile().releasePages(); });
            return engine.transcribe(samples, options);
        };
    }
    if (!audioLoader_) {
        audioLoader_ = [](const std::filesystem::path& file) { return Speech::loadSpeechAudio(file); };
    }
}

WhisperService::~WhisperService() = default;

WhisperService& WhisperService::shared()
{
    static auto* service = new WhisperService(AppEnvironment::defaults(), AppEnvironment::dataDirectory());
    return *service;
}

int WhisperService::deviceRAMGB()
{
    static const int gibibytes = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        return pages > 0 && pageSize > 0 ? static_cast<int>((static_cast<qint64>(pages) * pageSize) >> 30) : 0;
    }();
    return gibibytes;
}

bool WhisperService::isReady(const QString& variant) const
{
    return isInitialized_ && currentModelVariant_ == variant && pipe_;
}

QCoro::Task<> WhisperService::loadModel(QString variant)
{
    if (isReady(variant)) {
        StandardOutput::writeLine(QStringLiteral("✅ Model %1 already loaded, skipping").arg(variant));
        co_return;
    }
    // A load of another variant finishes first. Waiting again when yet another one started
    // meanwhile keeps two engine creations from ever running side by side.
    bool waited = false;
    while (activeLoadTask_ && activeLoadVariant_ != variant) {
        const std::shared_ptr<QCoro::Task<>> running = activeLoadTask_;
        const QString runningVariant = activeLoadVariant_;
        setLoadingStage(QStringLiteral("Finishing current model load..."));
        StandardOutput::writeLine(QStringLiteral("⏳ Waiting for current model load (%1) to finish before loading %2")
                                      .arg(runningVariant, variant));
        try {
            co_await *running;
        } catch (...) {
            // That load's caller hears of its failure; this one goes on with its own load.
            StandardOutput::writeLine(
                QStringLiteral("⚠️ In-flight model load (%1) failed while waiting: %2. Continuing with %3.")
                    .arg(runningVariant, describedError(std::current_exception()), variant));
        }
        waited = true;
    }
    if (waited && isReady(variant)) {
        StandardOutput::writeLine(
            QStringLiteral("✅ Model %1 became ready while waiting, skipping duplicate load").arg(variant));
        co_return;
    }
    if (activeLoadTask_) {
        const std::shared_ptr<QCoro::Task<>> running = activeLoadTask_;
        setLoadingStage(QStringLiteral("Model is still warming up..."));
        StandardOutput::writeLine(
            QStringLiteral("⏳ Model %1 load already in progress, waiting for completion").arg(variant));
        co_await *running;
        co_return;
    }

    const QUuid token = QUuid::createUuid();
    auto task = std::make_shared<QCoro::Task<>>(performModelLoad(variant));
    activeLoadTask_ = task;
    activeLoadVariant_ = variant;
    activeLoadToken_ = token;
    std::exception_ptr failure;
    try {
        co_await *task;
    } catch (...) {
        failure = std::current_exception();
    }
    if (activeLoadToken_ == token) {
        activeLoadTask_.reset();
        activeLoadVariant_.clear();
        activeLoadToken_.reset();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> WhisperService::performModelLoad(QString variant)
{
    // The caller records this load before any of it runs, so a request arriving meanwhile finds it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));

    StandardOutput::writeLine(QStringLiteral("🔄 Initializing the Whisper engine with model %1").arg(variant));
    StandardOutput::writeLine(QStringLiteral("💻 Device RAM: %1 GB").arg(deviceRAMGB()));
    for (const AIModel& model : AIModel::catalogModels(defaults_)) {
        if (model.variant == variant) {
            if (deviceRAMGB() < model.minimumRAMGB) {
                StandardOutput::writeLine(
                    QStringLiteral("⚠️ WARNING: Model %1 recommends %2GB+ RAM, device has %3GB. "
                                   "Loading may fail or be very slow.")
                        .arg(variant)
                        .arg(model.minimumRAMGB)
                        .arg(deviceRAMGB()));
            }
            break;
        }
    }

    setLoading(true);
    setInitialized(false);
    setLoadingModelVariant(variant);
    setLoadingStartedAt(QDateTime::currentDateTimeUtc());
    setLoadingStage(QStringLiteral("Preparing %1...").arg(modelDisplayName(variant)));
    if (pipe_) {
        setLoadingStage(QStringLiteral("Switching models and freeing memory..."));
        StandardOutput::writeLine(QStringLiteral("🗑️ Releasing previous model from memory..."));
        // Only this service's reference: a running recognition keeps the model it started with.
        pipe_.reset();
    }

    // Built before the wait: GCC 12 destroys locals of a try block that spans a co_await twice.
    std::function<std::shared_ptr<Speech::WhisperEngine>()> createEngine = [loader = engineLoader_,
                                                                            file = modelFile(variant), variant] {
        if (!file) {
            throw ModelLocationError(variant);
        }
        return loader(*file);
    };
    setLoadingStage(QStringLiteral("Loading model into memory..."));
    QElapsedTimer clock;
    clock.start();
    std::exception_ptr failure;
    try {
        pipe_ = co_await WorkerThread::run<std::shared_ptr<Speech::WhisperEngine>>(std::move(createEngine));
    } catch (...) {
        failure = std::current_exception();
    }

    if (!failure) {
        StandardOutput::writeLine(
            QStringLiteral("⏱️ Model loaded in %1s").arg(static_cast<double>(clock.elapsed()) / 1000.0, 0, 'f', 2));
        setCurrentModelVariant(variant);
        setInitialized(true);
    }
    setLoading(false);
    setLoadingStage(QString());
    setLoadingModelVariant(QString());
    setLoadingStartedAt(QDateTime());
    if (failure) {
        StandardOutput::writeLine(QStringLiteral("❌ Failed to initialize the Whisper engine with %1: %2")
                                      .arg(variant, describedError(failure)));
        std::rethrow_exception(failure);
    }
    StandardOutput::writeLine(QStringLiteral("✅ Whisper engine initialized and prewarmed with %1").arg(variant));
}

std::optional<std::filesystem::path> WhisperService::modelFile(const QString& variant) const
{
    const auto folder =
        ModelStorage::whisperModelFolder(AIModel::modelRepositoryFor(variant, defaults_), variant, dataDirectory_);
    const auto source = AIModelSource::forVariant(variant, defaults_);
    const QString fileName = source ? source->files.value(0) : QString();
    if (!folder || !PlainFolderName::isPlain(fileName)) {
        return std::nullopt;
    }
    return (*folder + QLatin1Char('/') + fileName).toStdString();
}

QString WhisperService::modelDisplayName(const QString& variant) const
{
    for (const AIModel& model : AIModel::catalogModels(defaults_)) {
        if (model.variant == variant) {
            return model.name;
        }
    }
    return variant;
}

QCoro::Task<> WhisperService::unloadModel()
{
    if (activeLoadTask_) {
        const std::shared_ptr<QCoro::Task<>> running = activeLoadTask_;
        try {
            co_await *running;
        } catch (...) {
            // Whatever that load left is what there is to unload.
        }
    }
    if (activeLoadTask_ || isTranscribing_) {
        co_return;
    }
    // The last reference frees the model; one held by a recognition elsewhere waits for it to end.
    pipe_.reset();
    setInitialized(false);
}

void WhisperService::setInitialized(bool value)
{
    if (std::exchange(isInitialized_, value) != value) {
        emit isInitializedChanged();
    }
}

void WhisperService::setTranscribing(bool value)
{
    if (std::exchange(isTranscribing_, value) != value) {
        emit isTranscribingChanged();
    }
}

void WhisperService::setLoading(bool value)
{
    if (std::exchange(isLoading_, value) != value) {
        emit isLoadingChanged();
    }
}

void WhisperService::setLoadingStage(const QString& stage)
{
    if (std::exchange(loadingStage_, stage) != stage) {
        emit loadingStageChanged();
    }
}

void WhisperService::setCurrentModelVariant(const QString& variant)
{
    if (std::exchange(currentModelVariant_, variant) != variant) {
        emit currentModelVariantChanged();
    }
}

void WhisperService::setLoadingModelVariant(const QString& variant)
{
    if (std::exchange(loadingModelVariant_, variant) != variant) {
        emit loadingModelVariantChanged();
    }
}

void WhisperService::setLoadingStartedAt(const QDateTime& startedAt)
{
    if (std::exchange(loadingStartedAt_, startedAt) != startedAt) {
        emit loadingStartedAtChanged();
    }
}
