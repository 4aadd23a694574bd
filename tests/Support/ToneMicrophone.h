#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <thread>

// Plays a PulseAudio pipe microphone as a real one delivers: silence, then a tone from a chosen
// moment on, in periods of 10 ms (16 kHz mono 16-bit), each written once its time has passed.
// The tone is a ramp that repeats only every 20000 samples and is never silent, so any stretch
// of it says where in the tone it lies, and a recording tells how much of its head was lost.
class ToneMicrophone {
public:
    explicit ToneMicrophone(const QString& pipe);
    ~ToneMicrophone();
    ToneMicrophone(const ToneMicrophone&) = delete;
    ToneMicrophone& operator=(const ToneMicrophone&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }
    // The tone begins at the sample being spoken now.
    void startToneNow();

    // How a recording of the tone begins.
    struct RecordingStart {
        // Why the recording does not hold the tone whole from its first captured sample on, or none.
        std::optional<QString> fault;
        // From the tone's start (the key-down) to the first sample captured: how much of the tone's
        // head was lost, or, below zero, how much silence before it was captured.
        double keyDownToFirstSampleMilliseconds = 0;
    };
    // Reads a WAV recording (16 kHz mono 16-bit) of this microphone.
    static RecordingStart recordingStart(const QString& wavPath);

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::int64_t noTone = std::numeric_limits<std::int64_t>::max();

    void run();

    int descriptor_;
    Clock::time_point started_;
    std::atomic<std::int64_t> toneStart_ = noTone;
    std::atomic<bool> isRunning_ = true;
    std::thread writer_;
};
