#pragma once

#include "Models/DictationTarget.h"
#include "Services/Dictation/DictationFieldReading.h"

#include <QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class AppSignals;
class DefaultsStore;
class MiniRecorderView;
class RawInputSource;
class SpeechModelAvailability;
struct RawInputEvent;

// Runs the recording of the recorder pill: refuses to record without a usable speech model,
// starts and stops the microphone, asks about the target field while the user speaks, hands the
// finished recording to the pipeline, and turns Escape into a dictation that is kept in the
// history but never pasted. One stop per recording: once stop, cancel or Escape began one, a
// further stop is ignored and cancel or Escape only keep the text out of the field.
// Main thread only.
//
//     PillRecordingControl control(pill, defaults, rawInput, pipeline, {});
//     control.appeared();   // the pill came on screen: Escape is watched, the model preloaded
class PillRecordingControl : public QObject {
    Q_OBJECT

public:
    // Turns the finished recording into a dictation and ends it through the pill's commit or
    // cancel handler.
    using Pipeline = std::function<QCoro::Task<>(QString recordingPath)>;

    struct Collaborators {
        // None counts every chosen model as present.
        const SpeechModelAvailability* models = nullptr;
        // The accessibility trust check; the desktop's by default.
        std::function<bool()> isTrusted;
        // Readies web-app accessibility of the target's app; the shared service's by default.
        std::function<void(std::optional<qint64> processIdentifier, const std::optional<QString>& bundleIdentifier)>
            prepareWebApp;
        DictationFieldReading::Readers readers = DictationFieldReading::Readers::shared();
    };

    static constexpr int refusalMilliseconds = 2000;
    static constexpr int noModelNoticeMilliseconds = 3000;

    // `escapeKeys` may be null: Escape is then not watched. The pill, store and source outlive
    // the control.
    PillRecordingControl(MiniRecorderView& pill, DefaultsStore& defaults, RawInputSource* escapeKeys, Pipeline pipeline,
                         Collaborators collaborators, QObject* parent = nullptr);

    // Follows the start, stop and cancel requests and the pill's notices posted on the signals.
    void connectRequests(AppSignals& appSignals);

    // The requests of the controller and the dictation key.
    void handleStartRequest(const std::optional<DictationTarget>& target);
    void startRecording();
    void stopAndTranscribe();
    void cancelRecording();
    void handleEscape();
    // The recording dot's click: stops and transcribes a recording, or starts one.
    void handleHotkeyTrigger();

    // The pill view came on or left the screen.
    void appeared();
    void disappeared();

    bool isStopping() const { return stopInFlight_; }

private:
    void watchEscape(const RawInputEvent& event);
    bool isBusy() const;
    bool isRecording() const;
    QCoro::Task<> refuse(QString message, int milliseconds);
    QCoro::Task<> noticeNoModel();
    QCoro::Task<> finishCapture(bool discardOutput, QString statusMessage);
    QCoro::Task<> preloadModel(QString variant);

    MiniRecorderView& pill_;
    DefaultsStore& defaults_;
    RawInputSource* escapeKeys_;
    Pipeline pipeline_;
    Collaborators collaborators_;
    DictationFieldReading fieldReading_;
    QMetaObject::Connection escapeWatch_;
    bool stopInFlight_ = false;
};
