#include "Platform/Audio/WavFileInfo.h"
#include "Services/AudioRecordingService.h"
#include "Services/AudioSamples.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/RecordingFileName.h"
#include "Support/ScopedUmask.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

namespace {

const AudioInputDevice builtIn {QStringLiteral("alsa_input.pci-0000_00_1f.3.analog-stereo"),
                                QStringLiteral("Built-in Audio")};
const AudioInputDevice headset {QStringLiteral("bluez_input.headset"), QStringLiteral("Headset")};
const AudioInputDevice teams {QStringLiteral("teams-virtual"), QStringLiteral("microsoft TEAMS Audio")};

double nowSeconds()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// Waits on the event loop for the condition, up to five seconds.
bool waitUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

class AudioRecordingServiceTest : public testing::Test {
protected:
    void create(const QList<AudioInputDevice>& devices = {builtIn})
    {
        auto fake = std::make_unique<FakeAudioCaptureBackend>();
        fake->devices = devices;
        backend = fake.get();
        service = std::make_unique<AudioRecordingService>(std::move(fake), defaults, dataDirectory);
        setups = std::make_unique<QSignalSpy>(service.get(), &AudioRecordingService::setupFinished);
        setupsSeen = 0;
        QCoreApplication::processEvents();
    }

    void startAndWaitForCapture()
    {
        service->startRecording();
        ASSERT_TRUE(waitUntil([this] { return backend->isCapturing(); }));
    }

    // A recording whose capture already runs can finish its set-up inside startRecording(), so
    // every set-up is counted from the service's start.
    void waitForFile()
    {
        ASSERT_TRUE(setups->count() > setupsSeen || setups->wait(5000));
        setupsSeen = setups->count();
    }

    std::optional<QString> stop(bool discardOutput = false)
    {
        return QCoro::waitFor(service->stopRecording(discardOutput));
    }

    static QByteArray samplesIn(const QString& path)
    {
        const auto info = WavFileInfo::read(path);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        file.seek(info.dataOffset);
        return file.read(info.dataSize);
    }

    QStringList recordings() const
    {
        return QDir(dataDirectory + QStringLiteral("/Recordings")).entryList(QDir::Files);
    }

    TemporaryFolder folder;
    QString dataDirectory = folder.filePath(QStringLiteral("Tarvik"));
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    FakeAudioCaptureBackend* backend = nullptr;
    std::unique_ptr<AudioRecordingService> service;
    std::unique_ptr<QSignalSpy> setups;
    qsizetype setupsSeen = 0;
};

}

TEST_F(AudioRecordingServiceTest, a_kept_recording_starts_with_the_audio_captured_before_its_file_opened)
{
    create();
    startAndWaitForCapture();
    const auto beforeFile = AudioSamples::int16(AudioSamples::run(1111, 1600));
    backend->deliver(beforeFile);
    waitForFile();
    const auto afterFile = AudioSamples::int16(AudioSamples::run(-2222, 800));
    backend->deliver(afterFile);

    const auto file = stop();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(QFileInfo(*file).dir().path(), dataDirectory + QStringLiteral("/Recordings"));
    EXPECT_TRUE(QFileInfo(*file).fileName().startsWith(QStringLiteral("recording-")));
    const auto info = WavFileInfo::read(*file);
    EXPECT_EQ(info.sampleRate, 16000);
    EXPECT_EQ(info.channelCount, 1);
    EXPECT_EQ(info.bitsPerSample, 16);
    EXPECT_EQ(samplesIn(*file), beforeFile.data + afterFile.data);
    EXPECT_FALSE(service->isRecording());
    EXPECT_FALSE(backend->isCapturing());
    EXPECT_FALSE(service->recordingStartTime().has_value());
}

// A recording holds the user's voice: the data folder, its Recordings and each file are for the user
// only, as the settings holding the same words are, whatever the session's umask.
TEST_F(AudioRecordingServiceTest, recordings_and_their_folders_are_the_users_only)
{
    const ScopedUmask sessionMask(022);
    create();
    startAndWaitForCapture();
    waitForFile();
    backend->deliver(AudioSamples::int16(AudioSamples::run(1111, 1600)));

    const auto file = stop();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(posixMode(dataDirectory), 0700u);
    EXPECT_EQ(posixMode(dataDirectory + QStringLiteral("/Recordings")), 0700u);
    EXPECT_EQ(posixMode(*file), 0600u);
}

TEST_F(AudioRecordingServiceTest, audio_heard_by_a_capture_opened_ahead_starts_the_next_recording_or_is_dropped)
{
    create();
    // Opened at a press that asked for no recording: what it heard is not dictation.
    service->openCaptureAhead();
    ASSERT_TRUE(waitUntil([this] { return backend->isCapturing(); }));
    backend->deliver(AudioSamples::int16(AudioSamples::run(3333, 800)));
    service->stopSessionIfIdle();
    ASSERT_TRUE(waitUntil([this] { return !backend->isCapturing(); }));

    service->openCaptureAhead();
    ASSERT_TRUE(waitUntil([this] { return backend->isCapturing(); }));
    const auto beforeStart = AudioSamples::int16(AudioSamples::run(1111, 1600));
    backend->deliver(beforeStart);
    service->startRecording();
    waitForFile();
    const auto afterFile = AudioSamples::int16(AudioSamples::run(-2222, 800));
    backend->deliver(afterFile);
    service->stopSessionIfIdle();

    const auto file = stop();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(samplesIn(*file), beforeStart.data + afterFile.data);
    // The recording went on in the capture opened ahead, not in one of its own.
    EXPECT_EQ(backend->startCount, 2);
    EXPECT_FALSE(backend->isCapturing());
}

TEST_F(AudioRecordingServiceTest, the_file_is_named_after_the_warm_up_and_a_stop_waits_out_the_minimum_length)
{
    create();
    const double started = nowSeconds();
    service->startRecording();
    EXPECT_TRUE(service->isRecording());
    EXPECT_TRUE(service->recordingStartTime().has_value());

    const auto file = stop();
    const double stopped = nowSeconds();
    ASSERT_TRUE(file.has_value());
    const auto named = RecordingFileName::secondsSince1970(*file);
    ASSERT_TRUE(named.has_value());
    // Coarse timers may fire up to 5 % early.
    EXPECT_GE(*named - started, 0.28);
    EXPECT_GE(stopped - *named, 0.47);
}

TEST_F(AudioRecordingServiceTest, stops_that_find_nothing_to_keep_return_none_and_leave_no_file)
{
    create();
    EXPECT_FALSE(stop().has_value()) << "nothing was recording";

    service->startRecording();
    EXPECT_FALSE(stop(true).has_value()) << "discarded";
    EXPECT_TRUE(recordings().isEmpty());

    service->startRecording();
    auto first = service->stopRecording(false);
    auto second = service->stopRecording(false);
    EXPECT_FALSE(QCoro::waitFor(second).has_value()) << "a second stop of the same recording";
    EXPECT_TRUE(QCoro::waitFor(first).has_value());
    EXPECT_EQ(recordings().size(), 1);
}

TEST_F(AudioRecordingServiceTest, a_file_that_cannot_be_created_ends_the_recording)
{
    create();
    QDir().mkpath(dataDirectory);
    QFile blocker(dataDirectory + QStringLiteral("/Recordings"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    service->startRecording();
    waitForFile();
    EXPECT_FALSE(service->isRecording());
    EXPECT_TRUE(waitUntil([this] { return !backend->isCapturing(); }));
    EXPECT_FALSE(stop().has_value());
}

TEST_F(AudioRecordingServiceTest, metering_publishes_while_recording_and_the_waveform_keeps_the_last_48_peaks)
{
    create();
    QSignalSpy levels(service.get(), &AudioRecordingService::audioLevelChanged);
    startAndWaitForCapture();
    for (int index = 0; index < 60; ++index) {
        backend->deliver(AudioSamples::int16(AudioSamples::run(16384, 160)));
    }
    ASSERT_TRUE(
        waitUntil([this] { return service->liveWaveSamples().size() == AudioRecordingService::maximumWaveSamples; }));
    EXPECT_NEAR(service->audioLevel(), (20 * std::log10(0.5F) + 58) / 58, 1e-3F) << "settled on a -6 dB signal";
    EXPECT_NEAR(service->liveWaveSamples().last(), 16384.0F / 32767.0F, 1e-4F);

    ASSERT_TRUE(stop().has_value());
    QCoreApplication::processEvents();
    EXPECT_EQ(service->audioLevel(), 0);
    EXPECT_EQ(service->audioFrequency(), 0);
    EXPECT_EQ(service->liveWaveSamples().size(), AudioRecordingService::maximumWaveSamples)
        << "kept until the next start";
    EXPECT_GT(levels.count(), 1);

    service->startRecording();
    EXPECT_TRUE(service->liveWaveSamples().isEmpty());
    EXPECT_FALSE(stop(true).has_value());
}

TEST_F(AudioRecordingServiceTest, the_device_list_hides_meeting_microphones_and_repairs_the_choice)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        QList<AudioInputDevice> devices;
        QList<AudioInputDevice> listed;
        std::optional<QString> selected;
        std::optional<QString> storedAfter;
    };
    const std::vector<Case> cases = {
        {"stored device connected",
         headset.uniqueID,
         {builtIn, headset},
         {builtIn, headset},
         headset.uniqueID,
         headset.uniqueID},
        {"stored device missing: the first is chosen and stored",
         headset.uniqueID,
         {teams, builtIn},
         {builtIn},
         builtIn.uniqueID,
         builtIn.uniqueID},
        {"nothing stored", std::nullopt, {builtIn}, {builtIn}, builtIn.uniqueID, builtIn.uniqueID},
        {"no device: no choice, the stored one stays", headset.uniqueID, {}, {}, std::nullopt, headset.uniqueID},
        {"only a meeting microphone", std::nullopt, {teams}, {}, std::nullopt, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        defaults.remove(AudioRecordingService::selectedDeviceKey);
        if (testCase.stored) {
            defaults.setValue(AudioRecordingService::selectedDeviceKey, *testCase.stored);
        }
        create(testCase.devices);
        EXPECT_EQ(service->availableDevices(), testCase.listed);
        EXPECT_EQ(service->selectedDeviceId(), testCase.selected);
        EXPECT_EQ(backend->selectedDevice, testCase.selected);
        EXPECT_EQ(defaults.stringValue(AudioRecordingService::selectedDeviceKey), testCase.storedAfter);
    }
}

TEST_F(AudioRecordingServiceTest, a_device_connected_later_is_chosen_and_the_same_choice_still_rebuilds_the_capture)
{
    defaults.setValue(AudioRecordingService::selectedDeviceKey, headset.uniqueID);
    create({});
    backend->connectDevice(builtIn);
    ASSERT_TRUE(waitUntil([this] { return service->selectedDeviceId() == builtIn.uniqueID; }));
    EXPECT_EQ(defaults.stringValue(AudioRecordingService::selectedDeviceKey), builtIn.uniqueID);

    const int selections = backend->selectCount;
    service->setSelectedDeviceId(builtIn.uniqueID);
    EXPECT_EQ(backend->selectCount, selections + 1);
}
