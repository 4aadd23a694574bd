#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class DefaultsStore;
class DictationKnowledge;
class HistoryService;
class LLMPostProcessingService;
class LearningStore;
class MiniRecorderView;
class RewriteFingerprinting;

// One finished recording of the recorder pill, turned into a dictation: the engine's text, the
// corrected transcript, the rewrite, the text to paste, its history entry and the record that
// correction following receives. Ends through the pill's commit handler, or its cancel handler
// after Escape or a failure. Every wait suspends on the main thread; nothing blocks it.
//
//     DictationPipeline pipeline(pill, defaults, {});
//     co_await pipeline.processRecording(path);
class DictationPipeline {
public:
    struct Collaborators {
        // The shared stores and services when none is given.
        LearningStore* learning = nullptr;
        LLMPostProcessingService* rewriting = nullptr;
        HistoryService* history = nullptr;
        // The desktop's accessibility trust check by default.
        std::function<bool()> isTrusted;
        // The application name of a process; the app identity's by default.
        std::function<std::optional<QString>(qint64 processIdentifier)> applicationName;
        // None: no person and no knowledge lines.
        const DictationKnowledge* knowledge = nullptr;
        // Style learning's fingerprint of the rewriting setup when none is given.
        const RewriteFingerprinting* fingerprinting = nullptr;
    };

    static constexpr int failureMilliseconds = 2000;
    static constexpr int noSpeechMilliseconds = 1500;

    // The pill, the store and the collaborators outlive the pipeline.
    DictationPipeline(MiniRecorderView& pill, DefaultsStore& defaults, Collaborators collaborators);

    QCoro::Task<> processRecording(QString path);

private:
    QCoro::Task<> fail(QString message, int milliseconds);

    MiniRecorderView& pill_;
    DefaultsStore& defaults_;
    Collaborators collaborators_;
};
