#include "Services/Transcription/ParakeetEngine.h"

#include "Platform/Speech/Parakeet/ParakeetDecoderState.h"
#include "Platform/Speech/Parakeet/ParakeetModel.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Services/Learning/RecognitionConfidence.h"
#include "Services/Transcription/ParakeetCatalog.h"
#include "Utilities/DescribedError.h"
#include "Utilities/StandardOutput.h"
#include "Utilities/WorkerThread.h"

#include <exception>
#include <utility>

ParakeetEngine::NotInitialized::NotInitialized()
    : std::runtime_error("The Parakeet model is not loaded.")
{
}

ParakeetEngine::ParakeetEngine(QString dataDirectory, ModelLoader modelLoader, AudioLoader audioLoader, QObject* parent)
    : SpeechToTextEngine(parent)
    , modelLoader_(std::move(modelLoader))
    , audioLoader_(std::move(audioLoader))
{
    if (!modelLoader_) {
        modelLoader_ = [folder = dataDirectory.toStdString()](Speech::ParakeetModelVersion version) {
            std::shared_ptr<const Speech::ParakeetModel> model(Speech::ParakeetModel::load(
                Speech::parakeetCacheFolder(version, folder), Speech::ParakeetEncoderPrecision::int8));
            model->warmUp();
            return model;
        };
    }
    if (!audioLoader_) {
        audioLoader_ = [](const std::filesystem::path& file) { return Speech::loadSpeechAudio(file); };
    }
}

ParakeetEngine::~ParakeetEngine() = default;

ParakeetEngine& ParakeetEngine::shared()
{
    static auto* engine = new ParakeetEngine;
    return *engine;
}

QCoro::Task<> ParakeetEngine::loadModel(QString variant)
{
    if (isInitialized_ && currentModelVariant_ == variant && manager_) {
        co_return;
    }
    setLoading(true);
    setInitialized(false);
    setLoadingStage(QStringLiteral("Preparing Parakeet model…"));
    // Only the engine's reference: a running recognition keeps the model it started with.
    manager_.reset();

    // Built before the wait: GCC 12 destroys locals of a try block that spans a co_await twice.
    std::function<std::shared_ptr<const Speech::ParakeetModel>()> loadVersion =
        [loader = modelLoader_, version = ParakeetCatalog::version(variant)] { return loader(version); };
    setLoadingStage(QStringLiteral("Loading Parakeet model…"));
    std::shared_ptr<const Speech::ParakeetModel> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await WorkerThread::run<std::shared_ptr<const Speech::ParakeetModel>>(std::move(loadVersion));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The stage would otherwise go on saying the model is loading.
        setLoadingStage(QString());
        setLoading(false);
        std::rethrow_exception(failure);
    }
    manager_ = std::move(loaded);
    setCurrentModelVariant(variant);
    setInitialized(true);
    setLoadingStage(QString());
    setLoading(false);
}

QCoro::Task<> ParakeetEngine::unloadModel()
{
    if (isLoading_ || isTranscribing_) {
        co_return;
    }
    manager_.reset();
    setInitialized(false);
}

QCoro::Task<EngineTranscript> ParakeetEngine::recognize(QString audioFile, QString,
                                                        std::optional<WritingContextSnapshot>, QStringList)
{
    // This recognition's own reference: a load meanwhile cannot free the model under it.
    const std::shared_ptr<const Speech::ParakeetModel> model = manager_;
    if (!model) {
        throw NotInitialized();
    }
    setTranscribing(true);
    // Built before the wait: GCC 12 destroys locals of a try block that spans a co_await twice.
    std::function<Speech::ParakeetTranscription()> transcribe =
        [model, layers = Speech::decoderLayerCount(ParakeetCatalog::version(currentModelVariant_)),
         loadAudio = audioLoader_, file = std::filesystem::path(audioFile.toStdString())] {
            // Fresh for every file, so no words carry over from the last one.
            Speech::ParakeetDecoderState state(layers);
            return model->recognize(loadAudio(file), state);
        };
    Speech::ParakeetTranscription result;
    std::exception_ptr failure;
    try {
        result = co_await WorkerThread::run<Speech::ParakeetTranscription>(std::move(transcribe));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        StandardOutput::writeLine(QStringLiteral("❌ Parakeet transcription failed (%1): %2")
                                      .arg(currentModelVariant_, describedError(failure)));
        setTranscribing(false);
        std::rethrow_exception(failure);
    }

    std::vector<std::pair<QString, float>> tokens;
    for (const Speech::ParakeetTokenTiming& timing : result.tokenTimings) {
        tokens.emplace_back(QString::fromStdString(timing.token), timing.confidence);
    }
    EngineTranscript transcript {
        QString::fromStdString(result.text),
        RecognitionConfidence::uncertainWords(RecognitionConfidence::parakeetPieces(tokens), uncertainWordThreshold)};
    setTranscribing(false);
    co_return transcript;
}

void ParakeetEngine::setInitialized(bool value)
{
    if (std::exchange(isInitialized_, value) != value) {
        emit isInitializedChanged();
    }
}

void ParakeetEngine::setTranscribing(bool value)
{
    if (std::exchange(isTranscribing_, value) != value) {
        emit isTranscribingChanged();
    }
}

void ParakeetEngine::setLoading(bool value)
{
    if (std::exchange(isLoading_, value) != value) {
        emit isLoadingChanged();
    }
}

void ParakeetEngine::setLoadingStage(const QString& stage)
{
    if (std::exchange(loadingStage_, stage) != stage) {
        emit loadingStageChanged();
    }
}

void ParakeetEngine::setCurrentModelVariant(const QString& variant)
{
    if (std::exchange(currentModelVariant_, variant) != variant) {
        emit currentModelVariantChanged();
    }
}
