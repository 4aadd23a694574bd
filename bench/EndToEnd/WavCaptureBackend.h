#pragma once

#include "Platform/Audio/WavFileInfo.h"
#include "Services/AudioCaptureBackend.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <thread>

// A microphone that speaks a 16 kHz mono 16-bit WAV file: from each capture's start it delivers
// the file in periods of 10 ms as their time passes, then silence, as a sound server would.
class WavCaptureBackend : public AudioCaptureBackend {
public:
    static inline const QString deviceId = QStringLiteral("wav");

    explicit WavCaptureBackend(const QString& path)
    {
        const WavFileInfo info = WavFileInfo::read(path);
        QFile file(path);
        if (info.sampleRate != sampleRate || info.channelCount != 1 || info.bitsPerSample != 16
            || !file.open(QIODevice::ReadOnly) || !file.seek(info.dataOffset)) {
            throw std::runtime_error("Needs a 16 kHz mono 16-bit WAV file: " + path.toStdString());
        }
        speech_ = file.read(info.dataSize);
    }

    ~WavCaptureBackend() override { stopCapture(); }

    double speechSeconds() const { return double(speech_.size()) / (2.0 * sampleRate); }
    // The whole file has been delivered since the capture started.
    bool hasSpoken() const { return hasSpoken_; }

    QList<AudioInputDevice> inputDevices() const override
    {
        AudioInputDevice device;
        device.uniqueID = deviceId;
        device.localizedName = QStringLiteral("WAV file");
        return {device};
    }
    void setDevicesChangedHandler(std::function<void()>) override { }
    void setBufferHandler(BufferHandler handler) override { handler_ = std::move(handler); }
    bool selectDevice(const std::optional<QString>& uniqueId) override
    {
        stopCapture();
        return uniqueId == deviceId;
    }

    void startCapture() override
    {
        stopCapture();
        hasSpoken_ = false;
        isCapturing_ = true;
        speaker_ = std::thread([this] { speak(); });
    }
    void stopCapture() override
    {
        isCapturing_ = false;
        if (speaker_.joinable() && speaker_.get_id() != std::this_thread::get_id()) {
            speaker_.join();
        }
    }
    bool isCapturing() const override { return isCapturing_; }

private:
    static constexpr int sampleRate = 16000;
    static constexpr qsizetype periodBytes = 2 * sampleRate / 100;

    void speak()
    {
        const auto started = std::chrono::steady_clock::now();
        const QByteArray silence(periodBytes, '\0');
        for (qsizetype offset = 0; isCapturing_; offset += periodBytes) {
            std::this_thread::sleep_until(started
                                          + std::chrono::microseconds((offset + periodBytes) * 500000 / sampleRate));
            AudioSampleBuffer buffer;
            buffer.data = offset < speech_.size() ? speech_.mid(offset, periodBytes) : silence;
            if (isCapturing_ && handler_) {
                handler_(buffer);
            }
            hasSpoken_ = offset + periodBytes >= speech_.size();
        }
    }

    QByteArray speech_;
    BufferHandler handler_;
    std::atomic<bool> isCapturing_ = false;
    std::atomic<bool> hasSpoken_ = false;
    std::thread speaker_;
};
