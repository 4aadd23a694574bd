#pragma once

#include "Models/TranscriptionEngineKind.h"
#include "Models/WritingContextSnapshot.h"
#include "Services/Transcription/DictationTranscript.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class DefaultsStore;
class SpeechToTextEngine;
class TranscriptionLearning;

// The one front of the two on-device speech engines; nothing else calls an engine. It picks the
// engine of a model variant, loads one model at a time, shows the active engine's state, and
// turns a recording into the final text: recognition, then learned corrections, the user's
// dictionary rules and smart trailing punctuation.
//
//     co_await manager.loadModel(variant);   // waits for a load in flight, then loads its own
//     const DictationTranscript result =
//         co_await manager.transcribeDictation(file, language, context, learningOn, &learningStore);
//
// Loads never overlap and none is cancelled: a request made while another load runs waits for
// it, fails with its error when it fails, and otherwise loads its own variant unless that one
// is now loaded. Only a successful load of the other kind makes that engine the active one, and
// only then is the previous engine asked to unload. Transcription does not wait for a load;
// callers load first.
//
// Main thread only. State changes are published only when a value really changes.
class TranscriptionManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY isInitializedChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isTranscribing READ isTranscribing NOTIFY isTranscribingChanged)
    Q_PROPERTY(QString loadingStage READ loadingStage NOTIFY loadingStageChanged)
    Q_PROPERTY(QString currentModelVariant READ currentModelVariant NOTIFY currentModelVariantChanged)
    Q_PROPERTY(QString activeLoadVariant READ activeLoadVariant NOTIFY activeLoadVariantChanged)

public:
    // Thrown when the engine of a model's kind is not part of this build's manager.
    class EngineUnavailable : public std::runtime_error {
    public:
        explicit EngineUnavailable(TranscriptionEngineKind kind);
        TranscriptionEngineKind kind() const { return kind_; }

    private:
        TranscriptionEngineKind kind_;
    };

    // The engines and the learning store live at least as long as the manager; an engine that
    // is missing makes loads of its kind fail with EngineUnavailable. The learning store serves
    // `transcribe`; without one, files are transcribed without learned corrections.
    TranscriptionManager(
        SpeechToTextEngine* whisper, SpeechToTextEngine* parakeet, DefaultsStore& defaults,
        TranscriptionLearning* learningStore = nullptr,
        std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); }, QObject* parent = nullptr);

    static TranscriptionManager& shared();

    SpeechToTextEngine* whisper() const { return whisper_; }
    SpeechToTextEngine* parakeet() const { return parakeet_; }
    // The engine whose state is shown and whose model is the current one; changes only when a
    // load of the other kind succeeds.
    TranscriptionEngineKind activeKind() const { return activeKind_; }
    // The variant of the load in flight; empty when none runs.
    QString activeLoadVariant() const { return activeLoadVariant_; }

    // Those of the active engine, read when asked.
    bool isInitialized() const;
    bool isLoading() const;
    bool isTranscribing() const;
    QString loadingStage() const;
    QString currentModelVariant() const;

    // Whether the load in flight is of this variant.
    bool isLoading(const QString& variant) const;
    bool isLoaded(const QString& variant) const;

    // Throws the engine's load error, also to every request that waited for that load.
    QCoro::Task<> loadModel(QString variant);
    // Waits for a load in flight, then asks the active engine to unload unless it is
    // transcribing. Never throws.
    QCoro::Task<> unloadModel();

    // Recognises the file with the engine of the current model; hint terms are asked of the
    // learning store only for a Whisper model with learning in use. Throws the engine's
    // recognition error unchanged, and then applies nothing.
    QCoro::Task<DictationTranscript> transcribeDictation(QString audioFile, QString language,
                                                         std::optional<WritingContextSnapshot> context,
                                                         bool usesLearning, TranscriptionLearning* store);
    // The final text of a file, learning in use as the user's learning settings say.
    QCoro::Task<QString> transcribe(QString audioFile, QString language, std::optional<WritingContextSnapshot> context);

signals:
    void isInitializedChanged();
    void isLoadingChanged();
    void isTranscribingChanged();
    void loadingStageChanged();
    void currentModelVariantChanged();
    void activeKindChanged();
    void activeLoadVariantChanged();

private:
    struct EngineState {
        bool isInitialized = false;
        bool isLoading = false;
        bool isTranscribing = false;
        QString loadingStage;
        QString currentModelVariant;
    };

    SpeechToTextEngine* engine(TranscriptionEngineKind kind) const;
    SpeechToTextEngine& requireEngine(TranscriptionEngineKind kind) const;
    EngineState activeEngineState() const;
    void followEngine(SpeechToTextEngine* engine);
    void publishEngineState();
    void setActiveKind(TranscriptionEngineKind kind);
    void setActiveLoad(std::shared_ptr<QCoro::Task<>> task, const QString& variant, const std::optional<QUuid>& token);
    QCoro::Task<> performLoad(TranscriptionEngineKind kind, QString variant, QUuid token);

    SpeechToTextEngine* whisper_;
    SpeechToTextEngine* parakeet_;
    DefaultsStore& defaults_;
    TranscriptionLearning* learningStore_;
    std::function<QDateTime()> clock_;
    TranscriptionEngineKind activeKind_ = TranscriptionEngineKind::whisper;
    // The load in flight, its variant and its identity. Shared so that every waiter keeps the
    // task alive until it has read the outcome.
    std::shared_ptr<QCoro::Task<>> activeLoadTask_;
    QString activeLoadVariant_;
    std::optional<QUuid> activeLoadToken_;
    EngineState published_;
};
