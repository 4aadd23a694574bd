#include "Platform/Audio/QtAudioCaptureBackend.h"

#include "Platform/Audio/AudioThreadPriority.h"
#include "Platform/Audio/QtAudioCaptureWorker.h"

#include <QMediaDevices>

QtAudioCaptureBackend::QtAudioCaptureBackend()
    : worker_(new QtAudioCaptureWorker)
{
    captureThread_.setObjectName(QStringLiteral("no.kelmora.tarvik.audioCapture"));
    worker_->moveToThread(&captureThread_);
    captureThread_.start();
    // A press of the dictation key waits for this thread and for Qt's thread that talks to the
    // sound server before the microphone records. Both are raised here, ahead of the first press:
    // Qt starts its thread when the sound system is first asked for, and a thread starts with the
    // priority of the thread that starts it.
    QMetaObject::invokeMethod(
        worker_,
        [] {
            raiseAudioThreadPriority("audio capture");
            QMediaDevices::audioInputs();
        },
        Qt::BlockingQueuedConnection);
    mediaDevices_ = std::make_unique<QMediaDevices>();
}

QtAudioCaptureBackend::~QtAudioCaptureBackend()
{
    stopCapture();
    captureThread_.quit();
    captureThread_.wait();
    // Deleted here rather than by a deferred delete on the thread's end: the shared backend goes
    // after the application object, when deferred deletes no longer run.
    delete worker_;
}

QList<AudioInputDevice> QtAudioCaptureBackend::inputDevices() const
{
    QList<AudioInputDevice> devices;
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        devices.append({QString::fromUtf8(device.id()), device.description()});
    }
    return devices;
}

void QtAudioCaptureBackend::setDevicesChangedHandler(std::function<void()> handler)
{
    QObject::disconnect(mediaDevices_.get(), &QMediaDevices::audioInputsChanged, nullptr, nullptr);
    if (handler) {
        QObject::connect(mediaDevices_.get(), &QMediaDevices::audioInputsChanged, mediaDevices_.get(),
                         std::move(handler));
    }
}

void QtAudioCaptureBackend::setBufferHandler(BufferHandler handler)
{
    worker_->setBufferHandler(std::move(handler));
}

bool QtAudioCaptureBackend::selectDevice(const std::optional<QString>& uniqueId)
{
    stopCapture();
    std::optional<QAudioDevice> found;
    if (uniqueId) {
        for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
            if (QString::fromUtf8(device.id()) == *uniqueId) {
                found = device;
                break;
            }
        }
    }
    QMutexLocker lock(&deviceMutex_);
    device_ = found;
    return found.has_value();
}

void QtAudioCaptureBackend::startCapture()
{
    QMutexLocker control(&controlMutex_);
    std::optional<QAudioDevice> device;
    {
        QMutexLocker lock(&deviceMutex_);
        device = device_;
    }
    // Returns once the server's stream is connected, so audio from now on is captured.
    if (device) {
        QMetaObject::invokeMethod(
            worker_, [this, device = *device] { worker_->start(device); }, Qt::BlockingQueuedConnection);
    }
    isCapturing_ = true;
}

void QtAudioCaptureBackend::stopCapture()
{
    QMutexLocker control(&controlMutex_);
    if (!isCapturing_.exchange(false)) {
        return;
    }
    // Returns after the last block read has gone to the buffer handler.
    QMetaObject::invokeMethod(
        worker_, [this] { worker_->stop(); }, Qt::BlockingQueuedConnection);
}

bool QtAudioCaptureBackend::isCapturing() const
{
    return isCapturing_;
}
