#pragma once

#include "Platform/Speech/Parakeet/ParakeetModelVersion.h"
#include "Services/Transcription/SpeechToTextEngine.h"
#include "Utilities/AppEnvironment.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Speech {
class ParakeetModel;
}

// The Parakeet side of on-device recognition: one loaded Parakeet model at a time, read from its
// version's folder with the 8-bit encoder made after its download. It takes no language, prompt
// or hint terms, and answers the model's text as it is with the words it was unsure of.
//
//     co_await ParakeetEngine::shared().loadModel("parakeet-tdt-0.6b-v2");
//     const EngineTranscript result = co_await ParakeetEngine::shared().recognize(file, "auto", {}, {});
//
// Loads and recognitions run on worker threads; state changes on the main thread only. The
// transcription manager never starts two loads at once. A recognition holds its own reference to
// the model it started with, so a load of another variant meanwhile drops only the engine's
// reference and the recognition finishes on its model.
class ParakeetEngine : public SpeechToTextEngine {
    Q_OBJECT

public:
    // Recognition asked of an engine without a model.
    class NotInitialized : public std::runtime_error {
    public:
        NotInitialized();
    };

    // Loads a version's model; runs on a worker thread and throws the engine's error.
    using ModelLoader = std::function<std::shared_ptr<const Speech::ParakeetModel>(Speech::ParakeetModelVersion)>;
    // Reads an audio file into 16 kHz mono samples; runs on a worker thread.
    using AudioLoader = std::function<std::vector<float>(const std::filesystem::path& audioFile)>;

    // Word pieces the model gave a lower probability make their word an unsure one.
    static constexpr double uncertainWordThreshold = 0.5;

    // Models are read from their folders below the data folder; without loaders the real model
    // reader and audio decoder serve.
    explicit ParakeetEngine(QString dataDirectory = AppEnvironment::dataDirectory(), ModelLoader modelLoader = {},
                            AudioLoader audioLoader = {}, QObject* parent = nullptr);
    ~ParakeetEngine() override;

    static ParakeetEngine& shared();

    bool isInitialized() const override { return isInitialized_; }
    bool isTranscribing() const override { return isTranscribing_; }
    bool isLoading() const override { return isLoading_; }
    QString loadingStage() const override { return loadingStage_; }
    QString currentModelVariant() const override { return currentModelVariant_; }
    // The loaded model; present exactly while one is in memory for this engine.
    std::shared_ptr<const Speech::ParakeetModel> manager() const { return manager_; }

    QCoro::Task<> loadModel(QString variant) override;
    QCoro::Task<> unloadModel() override;
    QCoro::Task<EngineTranscript> recognize(QString audioFile, QString language,
                                            std::optional<WritingContextSnapshot> context,
                                            QStringList vocabulary) override;

private:
    void setInitialized(bool value);
    void setTranscribing(bool value);
    void setLoading(bool value);
    void setLoadingStage(const QString& stage);
    void setCurrentModelVariant(const QString& variant);

    ModelLoader modelLoader_;
    AudioLoader audioLoader_;
    std::shared_ptr<const Speech::ParakeetModel> manager_;
    bool isInitialized_ = false;
    bool isTranscribing_ = false;
    bool isLoading_ = false;
    QString loadingStage_;
    QString currentModelVariant_;
};
