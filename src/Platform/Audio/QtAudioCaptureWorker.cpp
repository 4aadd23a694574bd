#include "Platform/Audio/QtAudioCaptureWorker.h"

#include "Platform/Audio/WavFileWriter.h"
#include "Utilities/AppLogger.h"

#include <QAudioFormat>
#include <QAudioSource>

namespace {

// The sound server hands the capture its audio in pieces this long; left to itself it may
// choose pieces of seconds, which the live meter and the end of a dictation would wait for.
constexpr qint64 captureFragmentMicroseconds = 20000;

QAudioFormat recordingFormat()
{
    QAudioFormat format;
    format.setSampleRate(WavFileWriter::sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

AudioSampleBuffer::SampleFormat sampleFormatOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::Int16: return AudioSampleBuffer::SampleFormat::int16;
    case QAudioFormat::Int32: return AudioSampleBuffer::SampleFormat::int32;
    case QAudioFormat::Float: return AudioSampleBuffer::SampleFormat::float32;
    default: return AudioSampleBuffer::SampleFormat::other;
    }
}

}

QtAudioCaptureWorker::QtAudioCaptureWorker(QObject* parent)
    : QObject(parent)
{
}

QtAudioCaptureWorker::~QtAudioCaptureWorker() = default;

void QtAudioCaptureWorker::setBufferHandler(AudioCaptureBackend::BufferHandler handler)
{
    QMutexLocker lock(&handlerMutex_);
    handler_ = std::move(handler);
}

void QtAudioCaptureWorker::start(const QAudioDevice& device)
{
    stop();
    const QAudioFormat format = recordingFormat();
    source_ = std::make_unique<QAudioSource>(device, format);
    source_->setBufferSize(format.bytesForDuration(captureFragmentMicroseconds));
    input_ = source_->start();
    if (input_ == nullptr) {
        AppLogger::error(QStringLiteral("Could not start capturing from %1").arg(device.description()),
                         QStringLiteral("audio error %1").arg(static_cast<int>(source_->error())), AppLogger::audio());
        source_.reset();
        return;
    }
    connect(input_, &QIODevice::readyRead, this, &QtAudioCaptureWorker::readAvailable);
}

void QtAudioCaptureWorker::stop()
{
    if (!source_) {
        return;
    }
    // What the server already delivered belongs to the recording.
    readAvailable();
    source_->stop();
    source_.reset();
    input_ = nullptr;
}

void QtAudioCaptureWorker::readAvailable()
{
    if (input_ == nullptr) {
        return;
    }
    const QByteArray data = input_->readAll();
    if (data.isEmpty()) {
        return;
    }
    const QAudioFormat format = source_->format();
    AudioSampleBuffer buffer {sampleFormatOf(format.sampleFormat()), format.sampleRate(), format.channelCount(), data};
    QMutexLocker lock(&handlerMutex_);
    if (handler_) {
        handler_(std::move(buffer));
    }
}
