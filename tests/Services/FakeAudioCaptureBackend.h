#pragma once

#include "Services/AudioCaptureBackend.h"

#include <QList>
#include <algorithm>
#include <atomic>

// Stands in for the microphone: the test lists inputs and feeds samples as the sound server would.
class FakeAudioCaptureBackend : public AudioCaptureBackend {
public:
    QList<AudioInputDevice> devices;
    std::optional<QString> selectedDevice;
    int selectCount = 0;
    std::atomic<int> startCount = 0;

    QList<AudioInputDevice> inputDevices() const override { return devices; }
    void setDevicesChangedHandler(std::function<void()> handler) override { devicesChanged_ = std::move(handler); }
    void setBufferHandler(BufferHandler handler) override { handler_ = std::move(handler); }

    bool selectDevice(const std::optional<QString>& uniqueId) override
    {
        ++selectCount;
        stopCapture();
        const bool found = uniqueId && std::any_of(devices.cbegin(), devices.cend(), [&](const auto& device) {
                               return device.uniqueID == *uniqueId;
                           });
        selectedDevice = found ? uniqueId : std::nullopt;
        return found;
    }

    void startCapture() override
    {
        ++startCount;
        capturing_ = true;
    }
    void stopCapture() override { capturing_ = false; }
    bool isCapturing() const override { return capturing_; }

    // What the sound server would deliver now; dropped while nothing is captured.
    void deliver(const AudioSampleBuffer& buffer)
    {
        if (capturing_ && handler_) {
            handler_(buffer);
        }
    }

    void connectDevice(const AudioInputDevice& device)
    {
        devices.append(device);
        devicesChanged_();
    }

private:
    BufferHandler handler_;
    std::function<void()> devicesChanged_;
    std::atomic<bool> capturing_ = false;
};
