#pragma once

#include "Services/Transcription/SpeechToTextEngine.h"

#include <chrono>
#include <optional>

// Passes everything to a real engine and notes when its last recognition began and ended, so the
// engine's share of a dictation can be told from the work around it.
class TimedSpeechEngine : public SpeechToTextEngine {
public:
    using Clock = std::chrono::steady_clock;

    explicit TimedSpeechEngine(SpeechToTextEngine& engine)
        : engine_(engine)
    {
        connect(&engine_, &SpeechToTextEngine::isInitializedChanged, this, &SpeechToTextEngine::isInitializedChanged);
        connect(&engine_, &SpeechToTextEngine::isTranscribingChanged, this, &SpeechToTextEngine::isTranscribingChanged);
        connect(&engine_, &SpeechToTextEngine::isLoadingChanged, this, &SpeechToTextEngine::isLoadingChanged);
        connect(&engine_, &SpeechToTextEngine::loadingStageChanged, this, &SpeechToTextEngine::loadingStageChanged);
        connect(&engine_, &SpeechToTextEngine::currentModelVariantChanged, this,
                &SpeechToTextEngine::currentModelVariantChanged);
    }

    bool isInitialized() const override { return engine_.isInitialized(); }
    bool isTranscribing() const override { return engine_.isTranscribing(); }
    bool isLoading() const override { return engine_.isLoading(); }
    QString loadingStage() const override { return engine_.loadingStage(); }
    QString currentModelVariant() const override { return engine_.currentModelVariant(); }

    QCoro::Task<> loadModel(QString variant) override { return engine_.loadModel(std::move(variant)); }
    QCoro::Task<> unloadModel() override { return engine_.unloadModel(); }
    QCoro::Task<EngineTranscript> recognize(QString audioFile, QString language,
                                            std::optional<WritingContextSnapshot> context,
                                            QStringList vocabulary) override
    {
        began = Clock::now();
        ended.reset();
        EngineTranscript transcript = co_await engine_.recognize(std::move(audioFile), std::move(language),
                                                                 std::move(context), std::move(vocabulary));
        ended = Clock::now();
        co_return transcript;
    }

    std::optional<Clock::time_point> began;
    std::optional<Clock::time_point> ended;

private:
    SpeechToTextEngine& engine_;
};
