#pragma once

#include "Platform/Speech/Whisper/WhisperDecodingOptions.h"
#include "Platform/Speech/Whisper/WhisperSegment.h"
#include "Platform/Speech/Whisper/WhisperTranscription.h"
#include "Services/Transcription/SpeechToTextEngine.h"
#include "Utilities/AppEnvironment.h"

#include <QDateTime>
#include <QSet>
#include <QUuid>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

class DefaultsStore;

namespace Speech {
class WhisperEngine;
class WhisperTokenizer;
}

// The Whisper side of on-device recognition: holds one loaded Whisper model at a time, loaded
// from its folder below the data folder's "models", and turns recordings into text with it.
//
//     co_await WhisperService::shared().loadModel("openai_whisper-base.en");
//     const EngineTranscript result = co_await WhisperService::shared().recognize(file, "auto", context, terms);
//
// Loads and recognitions run on worker threads while the caller waits without blocking; every
// state change happens on the main thread. Callers for the same variant share one load; a load
// of another variant first waits for the one in flight. A recognition keeps its own reference to
// the model it started with, so a load of another variant meanwhile only drops the service's
// reference and the recognition finishes on its model (for that moment both are in memory).
class WhisperService : public SpeechToTextEngine {
    Q_OBJECT
    Q_PROPERTY(QString loadingModelVariant READ loadingModelVariant NOTIFY loadingModelVariantChanged)
    Q_PROPERTY(QDateTime loadingStartedAt READ loadingStartedAt NOTIFY loadingStartedAtChanged)

public:
    // The errors of this service, each with its sentence for the user.
    class TranscriptionError : public std::runtime_error {
    public:
        enum class Case {
            notInitialized,
            fileNotFound,
            alreadyLoading,
            loadingTimeout,
        };

        explicit TranscriptionError(Case errorCase);

        Case errorCase() const { return case_; }
        QString errorDescription() const;

    private:
        Case case_;
    };

    // A model whose folder or file cannot be named inside the models folder.
    class ModelLocationError : public std::runtime_error {
    public:
        explicit ModelLocationError(const QString& variant);
    };

    // Makes a loaded engine from a model file; runs on a worker thread, throws the engine's error.
    using EngineLoader = std::function<std::shared_ptr<Speech::WhisperEngine>(const std::filesystem::path& modelFile)>;
    // Reads an audio file into 16 kHz mono samples; runs on a worker thread.
    using AudioLoader = std::function<std::vector<float>(const std::filesystem::path& audioFile)>;

    // Hint terms may fill this many prompt tokens, the whole prompt this many.
    static constexpr std::size_t vocabularyTokenLimit = 30;
    static constexpr std::size_t promptTokenLimit = 80;
    // Tokens the engine gave a probability below this make their word an unsure one.
    static constexpr double uncertainWordThreshold = 0.45;

    // Runs one engine call on a loaded engine; on a worker thread.
    using EngineTranscriber = std::function<std::vector<Speech::WhisperTranscription>(
        const Speech::WhisperEngine& engine, std::span<const float> samples,
        const Speech::WhisperDecodingOptions& options)>;

    // Models are found below the data folder; without collaborators the real engine loader,
    // audio decoder and engine calls serve.
    WhisperService(DefaultsStore& defaults, QString dataDirectory, EngineLoader engineLoader = {},
                   AudioLoader audioLoader = {}, EngineTranscriber transcriber = {}, QObject* parent = nullptr);
    ~WhisperService() override;

    static WhisperService& shared();

    bool isInitialized() const override { return isInitialized_; }
    bool isTranscribing() const override { return isTranscribing_; }
    bool isLoading() const override { return isLoading_; }
    QString loadingStage() const override { return loadingStage_; }
    QString currentModelVariant() const override { return currentModelVariant_; }
    QString loadingModelVariant() const { return loadingModelVariant_; }
    // When the running load started; invalid when none runs.
    QDateTime loadingStartedAt() const { return loadingStartedAt_; }
    // The loaded engine; present exactly while a model is in memory for this service.
    std::shared_ptr<Speech::WhisperEngine> pipe() const { return pipe_; }

    QCoro::Task<> loadModel(QString variant) override;
    QCoro::Task<> unloadModel() override;
    // Throws TranscriptionError (notInitialized, fileNotFound) before anything changes, or the
    // audio loader's or engine's error unchanged; no partial text is ever answered.
    QCoro::Task<EngineTranscript> recognize(QString audioFile, QString language,
                                            std::optional<WritingContextSnapshot> context,
                                            QStringList vocabulary) override;

    // The whole machine's memory in whole gibibytes, rounded down.
    static int deviceRAMGB();

    // How every engine call decodes, for a language setting ("auto" lets the engine detect it).
    static Speech::WhisperDecodingOptions decodingOptions(const QString& language);
    // The tokens of the longest run of leading terms whose prompt fits in the vocabulary limit.
    // `encode` turns a text into token ids.
    static std::vector<int> vocabularyTokens(const QStringList& terms,
                                             const std::function<std::vector<int>(const QString&)>& encode);
    // The vocabulary tokens (at most the vocabulary limit), then as many of the last context
    // tokens as the whole prompt allows; special tokens are dropped from both.
    static std::vector<int> promptTokens(const std::vector<int>& vocabulary, const std::vector<int>& context,
                                         int specialTokenBegin);
    // The prompt of a recognition: the hint terms' prompt and the context's Whisper prompt, each
    // encoded with a leading space, within the limits above.
    static std::vector<int> recognitionPrompt(const Speech::WhisperTokenizer& tokenizer, const QStringList& vocabulary,
                                              const std::optional<QString>& contextPrompt);

    // One engine call: samples and options to the engine's results.
    using Transcribe = std::function<std::vector<Speech::WhisperTranscription>(
        std::span<const float> samples, const Speech::WhisperDecodingOptions& options)>;
    // What the two passes heard: the text before clean-up and every segment, times from the start.
    struct Passes {
        QString text;
        std::vector<Speech::WhisperSegment> segments;
    };
    // The first pass over all samples with the prompt, then a second pass without it over the
    // voiced stretches the first left without text, its text merged in by time.
    static Passes transcribeBothPasses(const Transcribe& transcribe, const std::vector<float>& samples,
                                       const QString& language, const std::vector<int>& prompt);

    // The words holding a text token the engine chose with a probability below the threshold.
    static QSet<QString> uncertainWords(const std::vector<Speech::WhisperSegment>& segments, int specialTokenBegin,
                                        const std::function<QString(int token)>& decode);

signals:
    void loadingModelVariantChanged();
    void loadingStartedAtChanged();

private:
    bool isReady(const QString& variant) const;
    QCoro::Task<> performModelLoad(QString variant);
    // Nothing when the variant's folder or file cannot be named inside the models folder.
    std::optional<std::filesystem::path> modelFile(const QString& variant) const;
    QString modelDisplayName(const QString& variant) const;
    static std::vector<Speech::WhisperSegment> missingSpeech(const std::vector<float>& samples,
                                                             const std::vector<Speech::WhisperSegment>& covered,
                                                             const Transcribe& transcribe, const QString& language);

    void setInitialized(bool value);
    void setTranscribing(bool value);
    void setLoading(bool value);
    void setLoadingStage(const QString& stage);
    void setCurrentModelVariant(const QString& variant);
    void setLoadingModelVariant(const QString& variant);
    void setLoadingStartedAt(const QDateTime& startedAt);

    DefaultsStore& defaults_;
    QString dataDirectory_;
    EngineLoader engineLoader_;
    AudioLoader audioLoader_;
    EngineTranscriber transcriber_;

    std::shared_ptr<Speech::WhisperEngine> pipe_;
    bool isInitialized_ = false;
    bool isTranscribing_ = false;
    bool isLoading_ = false;
    QString loadingStage_;
    QString loadingModelVariant_;
    QDateTime loadingStartedAt_;
    QString currentModelVariant_;

    // The load in flight, its variant and its identity, so a finished load clears only its own
    // marks. Shared so that every waiter keeps the task alive until it has read the outcome.
    std::shared_ptr<QCoro::Task<>> activeLoadTask_;
    QString activeLoadVariant_;
    std::optional<QUuid> activeLoadToken_;
};
