#pragma once

#include "Models/WritingContextSnapshot.h"
#include "Services/Transcription/EngineTranscript.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// An on-device speech engine: one shared object per kind of model, confined to the main
// thread, that loads one model variant at a time and turns audio files into text. Only the
// transcription manager calls an engine; everyone else goes through it.
//
//     co_await engine.loadModel("openai_whisper-small.en");   // at once when already loaded
//     const EngineTranscript result = co_await engine.recognize(file, "en", context, {"Tarvik"});
//     co_await engine.unloadModel();   // declines while a load or a recognition runs
//
// The heavy work runs off the main thread while the operation waits; the published state
// changes on the main thread only. A recognition keeps the model it started with even when a
// load of another variant begins meanwhile, so a model is never freed under a running one.
class SpeechToTextEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY isInitializedChanged)
    Q_PROPERTY(bool isTranscribing READ isTranscribing NOTIFY isTranscribingChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString loadingStage READ loadingStage NOTIFY loadingStageChanged)
    Q_PROPERTY(QString currentModelVariant READ currentModelVariant NOTIFY currentModelVariantChanged)

public:
    explicit SpeechToTextEngine(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // A model is loaded and ready to recognise.
    virtual bool isInitialized() const = 0;
    virtual bool isTranscribing() const = 0;
    virtual bool isLoading() const = 0;
    // A short status line while a model loads; empty when there is none.
    virtual QString loadingStage() const = 0;
    // The variant last loaded successfully; empty before the first load. Unloading keeps it.
    virtual QString currentModelVariant() const = 0;

    // Throws the engine's load error.
    virtual QCoro::Task<> loadModel(QString variant) = 0;
    // Never throws.
    virtual QCoro::Task<> unloadModel() = 0;
    // The language setting is passed on as the caller gives it; the vocabulary holds terms whose
    // spellings the engine may favour. Throws the engine's recognition error.
    virtual QCoro::Task<EngineTranscript> recognize(QString audioFile, QString language,
                                                    std::optional<WritingContextSnapshot> context,
                                                    QStringList vocabulary) = 0;

signals:
    void isInitializedChanged();
    void isTranscribingChanged();
    void isLoadingChanged();
    void loadingStageChanged();
    void currentModelVariantChanged();
};
