#pragma once

#include "Models/AudioInputDevice.h"
#include "Services/AudioCaptureBackend.h"
#include "Services/AudioLevelMeter.h"
#include "Services/RecorderState.h"
#include "Utilities/SerialQueue.h"

#include <QDateTime>
#include <QList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

class DefaultsStore;
class WavFileWriter;

// Records the microphone for one dictation at a time into a WAV file of its own in
// "Recordings", meters the input for the recorder's waveform, and keeps the list of inputs
// with the user's choice among them.
//
//     service.startRecording();                                  // returns at once
//     const auto file = co_await service.stopRecording(false);   // the finished file, or none
//
// The public operations and published state belong to the main thread. Buffers are metered and
// written in order on the queue "no.kelmora.tarvik.audioQueue". Audio that arrives before the
// file is open, from the capture's start or an earlier openCaptureAhead() on, is held (up to two
// seconds) and written first, so the first words are kept.
class AudioRecordingService : public RecorderState {
    Q_OBJECT
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(float audioLevel READ audioLevel NOTIFY audioLevelChanged)
    Q_PROPERTY(float audioFrequency READ audioFrequency NOTIFY audioFrequencyChanged)
    Q_PROPERTY(QList<float> liveWaveSamples READ liveWaveSamples NOTIFY liveWaveSamplesChanged)
    Q_PROPERTY(QList<AudioInputDevice> availableDevices READ availableDevices NOTIFY availableDevicesChanged)

public:
    static constexpr const char* selectedDeviceKey = "selectedAudioDeviceId";
    static constexpr const char* audioQueueLabel = "no.kelmora.tarvik.audioQueue";
    static constexpr qsizetype maximumWaveSamples = 48;

    // Takes the stored device choice, lists the inputs and clears the left-over "Chunks" folder.
    AudioRecordingService(std::unique_ptr<AudioCaptureBackend> backend, DefaultsStore& defaults,
                          const QString& dataDirectory, QObject* parent = nullptr);
    ~AudioRecordingService() override;

    static AudioRecordingService& shared();

    // Opens the microphone ahead of a recording that is about to be asked for (at the dictation
    // key's press), so the words spoken while the app gets the recording ready are kept: what it
    // hears from now on starts the next recording. stopSessionIfIdle() closes it again when no
    // recording came. Any thread.
    void openCaptureAhead();
    // Begins a recording unless one is running; the capture and the file start asynchronously.
    void startRecording();
    // Ends the recording: the validated file, or none when it was discarded, failed, nothing
    // was recording, or another stop of the same recording is already under way.
    QCoro::Task<std::optional<QString>> stopRecording(bool discardOutput);

    // Refreshes the inputs shortly after, on the main thread, and repairs the choice.
    void fetchAvailableDevices();
    // Every assignment, of the same value too, rebuilds the capture for that input; a value is
    // stored as the user's choice, none leaves the stored choice as it was.
    void setSelectedDeviceId(const std::optional<QString>& uniqueId);
    void stopSessionIfIdle();
    // For quitting, while the application object still exists, which the capture needs: closes
    // the microphone whatever holds it open, a recording or a capture opened ahead, and returns
    // once it is closed or the limit has passed; whether it closed. A close still waiting (behind
    // a start stuck in the sound library) runs whenever that start returns, so the service must
    // then not be destroyed: the caller leaves without the static destructors.
    bool closeCapture(std::chrono::milliseconds limit);

    bool isRecording() const override { return isRecording_; }
    float audioLevel() const { return audioLevel_; }
    float audioFrequency() const { return audioFrequency_; }
    const QList<float>& liveWaveSamples() const { return liveWaveSamples_; }
    const QList<AudioInputDevice>& availableDevices() const { return availableDevices_; }
    const std::optional<QString>& selectedDeviceId() const { return selectedDeviceId_; }
    const std::optional<QDateTime>& recordingStartTime() const override { return recordingStartTime_; }
    const std::optional<QString>& currentFileURL() const { return currentFileURL_; }
    QString recordingsDirectory() const;

signals:
    void audioLevelChanged();
    void audioFrequencyChanged();
    void liveWaveSamplesChanged();
    void availableDevicesChanged();
    void selectedDeviceIdChanged();
    // A start's capture and file opening have finished, successfully or not.
    void setupFinished();

private:
    // Touched only on the audio queue.
    struct CaptureState {
        bool isRecording = false;
        bool isStopping = false;
        // Opened for the next recording, which keeps what was heard since.
        bool isOpenAhead = false;
        std::shared_ptr<WavFileWriter> writer;
        std::deque<AudioSampleBuffer> earlyBuffers;
        double earlySeconds = 0;
        AudioLevelMeter meter;
    };

    QCoro::Task<> setUp();
    void setupSession();
    void startCaptureSession();
    void handleDeviceChange();
    void publishAvailableDevices(const QList<AudioInputDevice>& devices);
    void captureOutput(const AudioSampleBuffer& buffer);
    void keepEarlyBuffer(const AudioSampleBuffer& buffer);
    std::optional<QString> finishWriting(bool discardOutput);
    void publishLevel(const AudioLevelReading& reading);
    void setIsRecording(bool isRecording);
    void setAudioLevel(float level);
    void setAudioFrequency(float frequency);

    std::unique_ptr<AudioCaptureBackend> backend_;
    DefaultsStore& defaults_;
    QString dataDirectory_;

    bool isRecording_ = false;
    float audioLevel_ = 0;
    float audioFrequency_ = 0;
    QList<float> liveWaveSamples_;
    QList<AudioInputDevice> availableDevices_;
    std::optional<QString> selectedDeviceId_;
    std::optional<QDateTime> recordingStartTime_;
    std::optional<QString> currentFileURL_;
    int runningSetups_ = 0;
    bool isStopBegun_ = false;

    CaptureState capture_;
    // Last, so it drains its tasks while everything they use still exists.
    SerialQueue audioQueue_ {audioQueueLabel};
};
