#include "Support/FakeSpeechEngine.h"

#include <QCoroSignal>
#include <utility>

QCoro::Task<> FakeSpeechEngine::waitForFinish()
{
    co_await qCoro(this, &FakeSpeechEngine::finished);
    if (const std::exception_ptr error = std::exchange(finishError_, nullptr)) {
        std::rethrow_exception(error);
    }
}

void FakeSpeechEngine::finish(std::exception_ptr error)
{
    finishError_ = error;
    emit finished();
}

QCoro::Task<> FakeSpeechEngine::loadModel(QString variant)
{
    if (isInitialized_ && currentModelVariant_ == variant) {
        co_return;
    }
    loads.append(variant);
    setInitialized(false);
    setLoading(true, QStringLiteral("Loading ") + variant);
    try {
        if (holdsLoads) {
            co_await waitForFinish();
        }
    } catch (...) {
        setLoading(false, QString());
        throw;
    }
    currentModelVariant_ = variant;
    emit currentModelVariantChanged();
    setInitialized(true);
    setLoading(false, QString());
}

QCoro::Task<> FakeSpeechEngine::unloadModel()
{
    ++unloads;
    if (!isLoading_ && !isTranscribing_) {
        setInitialized(false);
    }
    co_return;
}

QCoro::Task<EngineTranscript> FakeSpeechEngine::recognize(QString audioFile, QString language,
                                                          std::optional<WritingContextSnapshot> context,
                                                          QStringList vocabulary)
{
    recognitions.push_back(Recognition {audioFile, language, context, vocabulary});
    if (!isInitialized_) {
        throw FakeEngineError("Model is not initialized");
    }
    setTranscribing(true);
    std::exception_ptr error = recognitionError;
    if (holdsRecognitions) {
        try {
            co_await waitForFinish();
        } catch (...) {
            error = std::current_exception();
        }
    }
    setTranscribing(false);
    if (error) {
        std::rethrow_exception(error);
    }
    // A copy: QCoro moves from whatever lvalue it is handed, which would empty the script.
    EngineTranscript result = transcript;
    co_return result;
}

void FakeSpeechEngine::setInitialized(bool value)
{
    if (isInitialized_ != value) {
        isInitialized_ = value;
        emit isInitializedChanged();
    }
}

void FakeSpeechEngine::setLoading(bool value, const QString& stage)
{
    if (isLoading_ != value) {
        isLoading_ = value;
        emit isLoadingChanged();
    }
    if (loadingStage_ != stage) {
        loadingStage_ = stage;
        emit loadingStageChanged();
    }
}

void FakeSpeechEngine::setTranscribing(bool value)
{
    if (isTranscribing_ != value) {
        isTranscribing_ = value;
        emit isTranscribingChanged();
    }
}

// The header is not among the globbed sources, so its meta-object code is built here.
#include "moc_FakeSpeechEngine.cpp"
