#pragma once

#include "Services/AudioCaptureBackend.h"

#include <QAudioDevice>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <memory>

class QMediaDevices;
class QtAudioCaptureWorker;

// Captures from the desktop's sound server (PulseAudio or PipeWire) through Qt Multimedia,
// asking for 16 kHz mono 16-bit so the server converts. The audio source needs an event loop,
// which the audio queue lacks, so it lives on a thread of its own, raised above the app's other
// threads where the system allows; start and stop wait for it.
class QtAudioCaptureBackend : public AudioCaptureBackend {
public:
    QtAudioCaptureBackend();
    ~QtAudioCaptureBackend() override;

    QList<AudioInputDevice> inputDevices() const override;
    void setDevicesChangedHandler(std::function<void()> handler) override;
    void setBufferHandler(BufferHandler handler) override;
    bool selectDevice(const std::optional<QString>& uniqueId) override;
    void startCapture() override;
    void stopCapture() override;
    bool isCapturing() const override;

private:
    std::unique_ptr<QMediaDevices> mediaDevices_;
    QThread captureThread_;
    QtAudioCaptureWorker* worker_ = nullptr;
    // One start or stop at a time, whichever thread asks.
    QMutex controlMutex_;
    mutable QMutex deviceMutex_;
    std::optional<QAudioDevice> device_;
    std::atomic<bool> isCapturing_ = false;
};
