#pragma once

#include "Models/AudioInputDevice.h"
#include "Services/AudioSampleBuffer.h"

#include <QList>
#include <functional>
#include <optional>

// The sound system's side of microphone recording: the list of inputs and one capture at a time
// from the chosen input. The real one runs on the desktop's sound server; tests feed samples.
//
//     backend.setBufferHandler([&](AudioSampleBuffer buffer) { queue.async(...); });
//     backend.selectDevice(id);   // main thread; stops a running capture
//     backend.startCapture();     // any thread; buffers follow in order on the backend's thread
//     backend.stopCapture();      // no buffer is handed over once this returns
class AudioCaptureBackend {
public:
    using BufferHandler = std::function<void(AudioSampleBuffer)>;

    virtual ~AudioCaptureBackend() = default;

    // Main thread. The inputs in the sound system's order.
    virtual QList<AudioInputDevice> inputDevices() const = 0;
    // Main thread. Called on the main thread whenever an input comes or goes.
    virtual void setDevicesChangedHandler(std::function<void()> handler) = 0;

    // Set once, before the first capture. Called on a thread of the backend's own.
    virtual void setBufferHandler(BufferHandler handler) = 0;

    // Main thread. Stops a running capture and makes the input with this identifier the one
    // captured from; false, with no input chosen, when none has it.
    virtual bool selectDevice(const std::optional<QString>& uniqueId) = 0;

    // Any thread. Without a chosen input the capture runs but delivers nothing.
    virtual void startCapture() = 0;
    virtual void stopCapture() = 0;
    virtual bool isCapturing() const = 0;
};
