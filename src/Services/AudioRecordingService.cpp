#include "Services/AudioRecordingService.h"

#include "Platform/Audio/AudioFileError.h"
#include "Platform/Audio/AudioThreadPriority.h"
#include "Platform/Audio/QtAudioCaptureBackend.h"
#include "Platform/Audio/WavFileInfo.h"
#include "Platform/Audio/WavFileWriter.h"
#include "Services/RecordingFileName.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/MainThread.h"
#include "Utilities/PrivateJSONFile.h"
#include "Utilities/SerialQueueTask.h"
#include "Utilities/StandardOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <utility>

using namespace std::chrono_literals;

namespace {

// The sound server needs a moment after a cold start before the file is named.
constexpr auto captureWarmUp = 300ms;
constexpr double minimumRecordingSeconds = 0.5;
// Audio held while the file opens; far more than the warm-up needs, bounded all the same.
constexpr double longestEarlyAudioSeconds = 2.0;

double secondsSince1970Now()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

double durationSeconds(const AudioSampleBuffer& buffer)
{
    const int sampleBytes = buffer.format == AudioSampleBuffer::SampleFormat::int16 ? 2 : 4;
    const double bytesPerSecond = static_cast<double>(buffer.sampleRate) * buffer.channelCount * sampleBytes;
    return bytesPerSecond > 0 ? static_cast<double>(buffer.data.size()) / bytesPerSecond : 0;
}

std::optional<QString> validatedAudioFileURL(const QString& path, const WavFileWriter* writer, const QString& label)
{
    const auto& category = AppLogger::audio();
    if (writer != nullptr && writer->status() != WavFileWriter::Status::completed) {
        if (writer->status() == WavFileWriter::Status::failed) {
            AppLogger::error(label + QStringLiteral(" writer failed"), writer->error(), category);
        } else {
            AppLogger::warning(
                label + QStringLiteral(" writer finished with status %1").arg(static_cast<int>(writer->status())),
                category);
        }
        return std::nullopt;
    }
    if (!QFileInfo::exists(path)) {
        AppLogger::warning(label + QStringLiteral(" file missing after finishWriting"), category);
        return std::nullopt;
    }
    try {
        WavFileInfo::read(path);
    } catch (const AudioFileError& error) {
        AppLogger::error(label + QStringLiteral(" file is unreadable after finishWriting"), error.description(),
                         category);
        return std::nullopt;
    }
    return path;
}

}

AudioRecordingService::AudioRecordingService(std::unique_ptr<AudioCaptureBackend> backend, DefaultsStore& defaults,
                                             const QString& dataDirectory, QObject* parent)
    : RecorderState(parent)
    , backend_(std::move(backend))
    , defaults_(defaults)
    , dataDirectory_(dataDirectory)
{
    // The first words wait for this queue to open the capture, then for every buffer to be kept.
    audioQueue_.async([] { raiseAudioThreadPriority("audio queue"); });
    backend_->setBufferHandler([this](AudioSampleBuffer buffer) {
        audioQueue_.async([this, buffer = std::move(buffer)] { captureOutput(buffer); });
    });
    setSelectedDeviceId(defaults_.stringValue(QString::fromLatin1(selectedDeviceKey)));
    fetchAvailableDevices();
    backend_->setDevicesChangedHandler([this] { handleDeviceChange(); });
    // An older version recorded in pieces; whatever it left there is of no use now.
    [[maybe_unused]] auto removal =
        QtConcurrent::run([chunks = dataDirectory_ + QStringLiteral("/Chunks")] { QDir(chunks).removeRecursively(); });
}

AudioRecordingService::~AudioRecordingService()
{
    // No buffer may reach the queue once the members it uses start to go.
    backend_->stopCapture();
    backend_->setBufferHandler({});
}

AudioRecordingService& AudioRecordingService::shared()
{
    static AudioRecordingService instance(std::make_unique<QtAudioCaptureBackend>(), AppEnvironment::defaults(),
                                          AppEnvironment::dataDirectory());
    return instance;
}

QString AudioRecordingService::recordingsDirectory() const
{
    return dataDirectory_ + QStringLiteral("/Recordings");
}

void AudioRecordingService::openCaptureAhead()
{
    audioQueue_.async([this] {
        if (capture_.isRecording || capture_.isOpenAhead) {
            return;
        }
        capture_.isOpenAhead = true;
        capture_.earlyBuffers.clear();
        capture_.earlySeconds = 0;
        if (!backend_->isCapturing()) {
            startCaptureSession();
        }
    });
}

void AudioRecordingService::startCaptureSession()
{
    StandardOutput::writeLine(QStringLiteral("🎤 Starting capture session..."));
    backend_->startCapture();
}

void AudioRecordingService::startRecording()
{
    if (isRecording_) {
        return;
    }
    if (!liveWaveSamples_.isEmpty()) {
        liveWaveSamples_.clear();
        emit liveWaveSamplesChanged();
    }
    currentFileURL_.reset();
    audioQueue_.async([this] {
        capture_.isRecording = true;
        capture_.isStopping = false;
        capture_.writer.reset();
        // What the capture opened ahead heard since the key-down is the recording's start.
        if (!std::exchange(capture_.isOpenAhead, false)) {
            capture_.earlyBuffers.clear();
            capture_.earlySeconds = 0;
        }
        capture_.meter.reset();
    });
    setIsRecording(true);
    recordingStartTime_ = QDateTime::currentDateTime();
    // Runs until its first wait; the stop waits for it through setupFinished.
    ++runningSetups_;
    setUp();
}

QCoro::Task<> AudioRecordingService::setUp()
{
    // The service may go away while this waits; then there is nothing left to set up.
    const QPointer<AudioRecordingService> self(this);
    const bool startedNow = co_await onQueue<bool>(audioQueue_, [this] {
        if (backend_->isCapturing()) {
            return false;
        }
        startCaptureSession();
        return true;
    });
    if (startedNow && self) {
        co_await QCoro::sleepFor(captureWarmUp);
    }
    if (!self) {
        co_return;
    }
    if (startedNow) {
        StandardOutput::writeLine(QStringLiteral("🎤 Capture session started"));
    }

    try {
        PrivateJSONFile::makeFolders(recordingsDirectory());
    } catch (const PrivateJSONFile::WriteError&) {
        // The writer below fails on the missing folder and says so.
    }
    const QString path = recordingsDirectory() + QLatin1Char('/') + RecordingFileName::make(secondsSince1970Now());
    currentFileURL_ = path;
    std::shared_ptr<WavFileWriter> writer;
    try {
        writer = std::make_shared<WavFileWriter>(path);
    } catch (const AudioFileError& error) {
        StandardOutput::writeLine(QStringLiteral("Error starting recording: ") + error.description());
        setIsRecording(false);
        recordingStartTime_.reset();
        audioQueue_.async([this] {
            capture_.isRecording = false;
            capture_.earlyBuffers.clear();
            backend_->stopCapture();
        });
        --runningSetups_;
        emit setupFinished();
        co_return;
    }
    audioQueue_.async([this, writer] {
        for (const auto& buffer : capture_.earlyBuffers) {
            writer->append(buffer);
        }
        capture_.earlyBuffers.clear();
        capture_.earlySeconds = 0;
        capture_.writer = writer;
    });
    setAudioLevel(0);
    setAudioFrequency(0);
    StandardOutput::writeLine(QStringLiteral("Recording started: ") + QFileInfo(path).fileName());
    --runningSetups_;
    emit setupFinished();
}

QCoro::Task<std::optional<QString>> AudioRecordingService::stopRecording(bool discardOutput)
{
    const QPointer<AudioRecordingService> self(this);
    while (runningSetups_ > 0) {
        co_await qCoro(this, &AudioRecordingService::setupFinished);
    }
    if (!isRecording_ || !currentFileURL_ || isStopBegun_) {
        co_return std::nullopt;
    }
    // Marked before the wait below, so an overlapping stop cannot finish the same file again.
    isStopBegun_ = true;
    if (const auto started = RecordingFileName::secondsSince1970(*currentFileURL_)) {
        const double elapsed = secondsSince1970Now() - *started;
        if (elapsed < minimumRecordingSeconds) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(
                static_cast<qint64>(std::ceil((minimumRecordingSeconds - elapsed) * 1000.0))));
        }
    }
    if (!self) {
        co_return std::nullopt;
    }
    setIsRecording(false);
    recordingStartTime_.reset();
    setAudioLevel(0);
    setAudioFrequency(0);

    // Stopped before the file is finished, so the audio the capture still held reaches the
    // queue ahead of the finishing and ends up in the file.
    backend_->stopCapture();
    const auto outcome = co_await onQueue<std::optional<QString>>(
        audioQueue_, [this, discardOutput] { return finishWriting(discardOutput); });
    if (!self) {
        co_return outcome;
    }
    currentFileURL_.reset();
    isStopBegun_ = false;
    co_return outcome;
}

std::optional<QString> AudioRecordingService::finishWriting(bool discardOutput)
{
    capture_.isRecording = false;
    capture_.isStopping = true;
    const auto writer = std::move(capture_.writer);
    capture_.writer.reset();
    capture_.earlyBuffers.clear();
    capture_.earlySeconds = 0;

    std::optional<QString> outcome;
    if (writer) {
        writer->finish();
        const QString path = writer->path();
        if (discardOutput) {
            QFile::remove(path);
        } else if ((outcome = validatedAudioFileURL(path, writer.get(), QStringLiteral("Recording")))) {
            StandardOutput::writeLine(QStringLiteral("Recording finished saving to ") + path);
        } else {
            QFile::remove(path);
        }
    }
    capture_.isStopping = false;
    return outcome;
}

void AudioRecordingService::captureOutput(const AudioSampleBuffer& buffer)
{
    if (capture_.isOpenAhead && !capture_.isRecording) {
        keepEarlyBuffer(buffer);
        return;
    }
    if (!capture_.isRecording) {
        return;
    }
    if (const auto reading = capture_.meter.process(buffer)) {
        MainThread::post([this, reading = *reading] { publishLevel(reading); }, this);
    }
    if (capture_.isStopping) {
        return;
    }
    if (!capture_.writer) {
        keepEarlyBuffer(buffer);
        return;
    }
    capture_.writer->append(buffer);
}

void AudioRecordingService::keepEarlyBuffer(const AudioSampleBuffer& buffer)
{
    capture_.earlyBuffers.push_back(buffer);
    capture_.earlySeconds += durationSeconds(buffer);
    // The latest audio is kept, so what is written runs on without a gap into the live capture.
    while (capture_.earlySeconds > longestEarlyAudioSeconds && capture_.earlyBuffers.size() > 1) {
        capture_.earlySeconds -= durationSeconds(capture_.earlyBuffers.front());
        capture_.earlyBuffers.pop_front();
    }
}

void AudioRecordingService::publishLevel(const AudioLevelReading& reading)
{
    // A reading that was on its way when the stop began must not light the meter again.
    if (!isRecording_) {
        return;
    }
    setAudioLevel(reading.level);
    setAudioFrequency(reading.frequency);
    liveWaveSamples_.append(reading.peak);
    while (liveWaveSamples_.size() > maximumWaveSamples) {
        liveWaveSamples_.removeFirst();
    }
    emit liveWaveSamplesChanged();
}

void AudioRecordingService::fetchAvailableDevices()
{
    const QList<AudioInputDevice> devices = backend_->inputDevices();
    MainThread::post([this, devices] { publishAvailableDevices(devices); }, this);
}

void AudioRecordingService::publishAvailableDevices(const QList<AudioInputDevice>& devices)
{
    QList<AudioInputDevice> offered;
    for (const auto& device : devices) {
        // Its virtual microphone only echoes a meeting's audio back.
        if (!device.localizedName.contains(QStringLiteral("Microsoft Teams"), Qt::CaseInsensitive)) {
            offered.append(device);
        }
    }
    if (offered != availableDevices_) {
        availableDevices_ = offered;
        emit availableDevicesChanged();
    }
    const bool selectedIsListed = std::any_of(offered.cbegin(), offered.cend(), [this](const AudioInputDevice& device) {
        return selectedDeviceId_ == device.uniqueID;
    });
    if (selectedIsListed) {
        return;
    }
    if (offered.isEmpty()) {
        setSelectedDeviceId(std::nullopt);
        return;
    }
    StandardOutput::writeLine(QStringLiteral("🎤 Falling back to available input device: ")
                              + offered.first().localizedName);
    setSelectedDeviceId(offered.first().uniqueID);
}

void AudioRecordingService::handleDeviceChange()
{
    StandardOutput::writeLine(QStringLiteral("Audio device change detected"));
    fetchAvailableDevices();
}

void AudioRecordingService::setSelectedDeviceId(const std::optional<QString>& uniqueId)
{
    const bool changed = selectedDeviceId_ != uniqueId;
    selectedDeviceId_ = uniqueId;
    setupSession();
    if (uniqueId) {
        defaults_.setValue(QString::fromLatin1(selectedDeviceKey), *uniqueId);
    }
    if (changed) {
        emit selectedDeviceIdChanged();
    }
}

void AudioRecordingService::setupSession()
{
    if (!backend_->selectDevice(selectedDeviceId_)) {
        StandardOutput::writeLine(QStringLiteral("Failed to find or add device with ID: ")
                                  + selectedDeviceId_.value_or(QStringLiteral("nil")));
    }
}

void AudioRecordingService::stopSessionIfIdle()
{
    audioQueue_.async([this] {
        if (capture_.isRecording) {
            return;
        }
        // Heard ahead of a recording that never came: not dictation, so not kept.
        capture_.isOpenAhead = false;
        capture_.earlyBuffers.clear();
        capture_.earlySeconds = 0;
        if (backend_->isCapturing()) {
            StandardOutput::writeLine(QStringLiteral("🎤 Stopping idle audio capture session"));
            backend_->stopCapture();
        }
    });
}

bool AudioRecordingService::closeCapture(std::chrono::milliseconds limit)
{
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> isClosed = closed->get_future();
    // On the queue, behind any start already asked for.
    audioQueue_.async([this, closed] {
        capture_.isOpenAhead = false;
        backend_->stopCapture();
        closed->set_value();
    });
    return isClosed.wait_for(limit) == std::future_status::ready;
}

void AudioRecordingService::setIsRecording(bool isRecording)
{
    if (isRecording_ != isRecording) {
        isRecording_ = isRecording;
        emit isRecordingChanged();
    }
}

void AudioRecordingService::setAudioLevel(float level)
{
    if (audioLevel_ != level) {
        audioLevel_ = level;
        emit audioLevelChanged();
    }
}

void AudioRecordingService::setAudioFrequency(float frequency)
{
    if (audioFrequency_ != frequency) {
        audioFrequency_ = frequency;
        emit audioFrequencyChanged();
    }
}
