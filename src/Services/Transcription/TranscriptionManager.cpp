#include "Services/Transcription/TranscriptionManager.h"

#include "Models/AIModel.h"
#include "Models/LearningSettings.h"
#include "Services/DictionaryService.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Transcription/ParakeetEngine.h"
#include "Services/Transcription/SpeechToTextEngine.h"
#include "Services/Transcription/TranscriptionLearning.h"
#include "Services/Transcription/WhisperService.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/SmartTrailingPunctuation.h"

#include <QCoroTimer>
#include <chrono>
#include <exception>
#include <utility>

namespace {

QString engineName(TranscriptionEngineKind kind)
{
    switch (kind) {
    case TranscriptionEngineKind::whisper: return QStringLiteral("Whisper");
    case TranscriptionEngineKind::parakeet: return QStringLiteral("Parakeet");
    }
    return toRaw(kind);
}

}

TranscriptionManager::EngineUnavailable::EngineUnavailable(TranscriptionEngineKind kind)
    : std::runtime_error(QStringLiteral("The %1 engine is not available.").arg(engineName(kind)).toStdString())
    , kind_(kind)
{
}

TranscriptionManager::TranscriptionManager(SpeechToTextEngine* whisper, SpeechToTextEngine* parakeet,
                                           DefaultsStore& defaults, TranscriptionLearning* learningStore,
                                           std::function<QDateTime()> clock, QObject* parent)
    : QObject(parent)
    , whisper_(whisper)
    , parakeet_(parakeet)
    , defaults_(defaults)
    , learningStore_(learningStore)
    , clock_(std::move(clock))
{
    followEngine(whisper_);
    followEngine(parakeet_);
    published_ = activeEngineState();
}

TranscriptionManager& TranscriptionManager::shared()
{
    static auto* manager = new TranscriptionManager(&WhisperService::shared(), &ParakeetEngine::shared(),
                                                    AppEnvironment::defaults(), &LearningStore::shared());
    return *manager;
}

SpeechToTextEngine* TranscriptionManager::engine(TranscriptionEngineKind kind) const
{
    return kind == TranscriptionEngineKind::parakeet ? parakeet_ : whisper_;
}

SpeechToTextEngine& TranscriptionManager::requireEngine(TranscriptionEngineKind kind) const
{
    SpeechToTextEngine* found = engine(kind);
    if (!found) {
        throw EngineUnavailable(kind);
    }
    return *found;
}

TranscriptionManager::EngineState TranscriptionManager::activeEngineState() const
{
    const SpeechToTextEngine* active = engine(activeKind_);
    if (!active) {
        return {};
    }
    return EngineState {active->isInitialized(), active->isLoading(), active->isTranscribing(), active->loadingStage(),
                        active->currentModelVariant()};
}

bool TranscriptionManager::isInitialized() const
{
    return activeEngineState().isInitialized;
}

bool TranscriptionManager::isLoading() const
{
    return activeEngineState().isLoading;
}

bool TranscriptionManager::isTranscribing() const
{
    return activeEngineState().isTranscribing;
}

QString TranscriptionManager::loadingStage() const
{
    return activeEngineState().loadingStage;
}

QString TranscriptionManager::currentModelVariant() const
{
    return activeEngineState().currentModelVariant;
}

bool TranscriptionManager::isLoading(const QString& variant) const
{
    // No variant is being loaded while idle, not even the empty one.
    return activeLoadToken_.has_value() && activeLoadVariant_ == variant;
}

bool TranscriptionManager::isLoaded(const QString& variant) const
{
    const EngineState state = activeEngineState();
    return state.isInitialized && state.currentModelVariant == variant;
}

void TranscriptionManager::followEngine(SpeechToTextEngine* engine)
{
    if (!engine) {
        return;
    }
    // Either engine may change; publishing compares with what was shown, so the inactive one's
    // changes pass unnoticed.
    for (auto signal : {&SpeechToTextEngine::isInitializedChanged, &SpeechToTextEngine::isLoadingChanged,
                        &SpeechToTextEngine::isTranscribingChanged, &SpeechToTextEngine::loadingStageChanged,
                        &SpeechToTextEngine::currentModelVariantChanged}) {
        connect(engine, signal, this, &TranscriptionManager::publishEngineState);
    }
}

void TranscriptionManager::publishEngineState()
{
    const EngineState previous = std::exchange(published_, activeEngineState());
    if (previous.isInitialized != published_.isInitialized) {
        emit isInitializedChanged();
    }
    if (previous.isLoading != published_.isLoading) {
        emit isLoadingChanged();
    }
    if (previous.isTranscribing != published_.isTranscribing) {
        emit isTranscribingChanged();
    }
    if (previous.loadingStage != published_.loadingStage) {
        emit loadingStageChanged();
    }
    if (previous.currentModelVariant != published_.currentModelVariant) {
        emit currentModelVariantChanged();
    }
}

void TranscriptionManager::setActiveKind(TranscriptionEngineKind kind)
{
    if (kind == activeKind_) {
        return;
    }
    activeKind_ = kind;
    emit activeKindChanged();
    publishEngineState();
}

void TranscriptionManager::setActiveLoad(std::shared_ptr<QCoro::Task<>> task, const QString& variant,
                                         const std::optional<QUuid>& token)
{
    activeLoadTask_ = std::move(task);
    activeLoadToken_ = token;
    if (activeLoadVariant_ != variant) {
        activeLoadVariant_ = variant;
        emit activeLoadVariantChanged();
    }
}

QCoro::Task<> TranscriptionManager::loadModel(QString variant)
{
    while (activeLoadTask_) {
        const std::shared_ptr<QCoro::Task<>> running = activeLoadTask_;
        co_await *running;
        if (isLoaded(variant)) {
            co_return;
        }
        // Another request may have started a newer load meanwhile: wait for that one too.
    }
    if (isLoaded(variant)) {
        co_return;
    }

    const TranscriptionEngineKind kind = AIModel::engineKind(variant, defaults_);
    const QUuid token = QUuid::createUuid();
    auto task = std::make_shared<QCoro::Task<>>(performLoad(kind, variant, token));
    setActiveLoad(task, variant, token);
    co_await *task;
}

QCoro::Task<> TranscriptionManager::performLoad(TranscriptionEngineKind kind, QString variant, QUuid token)
{
    // A task of its own runs from the next turn, so the request that made it has recorded it
    // before anything can end it, and a request arriving meanwhile finds it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));

    std::exception_ptr failure;
    try {
        co_await requireEngine(kind).loadModel(variant);
        if (kind != activeKind_) {
            SpeechToTextEngine* previous = engine(activeKind_);
            setActiveKind(kind);
            if (previous) {
                co_await previous->unloadModel();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A later load owns the marks when the token has moved on.
    if (activeLoadToken_ == token) {
        setActiveLoad(nullptr, QString(), std::nullopt);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> TranscriptionManager::unloadModel()
{
    while (activeLoadTask_) {
        const std::shared_ptr<QCoro::Task<>> running = activeLoadTask_;
        try {
            co_await *running;
        } catch (...) {
            // Whichever engine is active after the load is the one to unload.
        }
    }
    if (isTranscribing()) {
        co_return;
    }
    if (SpeechToTextEngine* active = engine(activeKind_)) {
        co_await active->unloadModel();
    }
}

QCoro::Task<DictationTranscript>
TranscriptionManager::transcribeDictation(QString audioFile, QString language,
                                          std::optional<WritingContextSnapshot> context, bool usesLearning,
                                          TranscriptionLearning* store)
{
    const TranscriptionEngineKind kind = AIModel::engineKind(currentModelVariant(), defaults_);
    const bool learns = usesLearning && store;

    DictationTranscript result;
    // The Parakeet engine takes no vocabulary, so it is never offered one.
    if (learns && kind == TranscriptionEngineKind::whisper) {
        result.hintTerms = store->hintTerms(language, clock_());
    }
    QStringList vocabulary;
    for (const HintTerm& term : result.hintTerms) {
        vocabulary.append(term.text);
    }

    const EngineTranscript recognized = co_await requireEngine(kind).recognize(
        std::move(audioFile), language, std::move(context), std::move(vocabulary));
    result.engineText = recognized.text;
    result.uncertainWords = recognized.uncertainWords;

    QString text = recognized.text;
    if (learns) {
        TranscriptionLearning::Corrected corrected = store->correct(text, language);
        text = std::move(corrected.text);
        result.appliedCorrections = std::move(corrected.appliedCorrections);
        result.trialPredictions = std::move(corrected.trialPredictions);
    }
    text = DictionaryService::apply(text, defaults_);
    if (SmartTrailingPunctuation::isEnabled(defaults_)) {
        text = SmartTrailingPunctuation::strip(text);
    }
    result.transcript = std::move(text);
    co_return result;
}

QCoro::Task<QString> TranscriptionManager::transcribe(QString audioFile, QString language,
                                                      std::optional<WritingContextSnapshot> context)
{
    const bool usesLearning = LearningSettings::isEnabled(defaults_);
    const DictationTranscript result = co_await transcribeDictation(std::move(audioFile), std::move(language),
                                                                    std::move(context), usesLearning, learningStore_);
    co_return result.transcript;
}
