#pragma once

#include "Services/AudioCaptureBackend.h"

#include <QAudioDevice>
#include <QMutex>
#include <QObject>
#include <memory>

class QAudioSource;
class QIODevice;

// The capture thread's half of QtAudioCaptureBackend: owns the audio source and hands each
// block it reads to the buffer handler. Its slots run on the capture thread only.
class QtAudioCaptureWorker : public QObject {
    Q_OBJECT

public:
    explicit QtAudioCaptureWorker(QObject* parent = nullptr);
    ~QtAudioCaptureWorker() override;

    // Any thread.
    void setBufferHandler(AudioCaptureBackend::BufferHandler handler);

public slots:
    void start(const QAudioDevice& device);
    void stop();

private:
    void readAvailable();

    std::unique_ptr<QAudioSource> source_;
    QIODevice* input_ = nullptr;
    QMutex handlerMutex_;
    AudioCaptureBackend::BufferHandler handler_;
};
