#pragma once

#include "Services/AudioRecordingService.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/Transcription/TaskLaunch.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Support/FakeSpeechEngine.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Overlays/MiniRecorderView.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

inline const AudioInputDevice builtInMicrophone {QStringLiteral("alsa_input.pci-0000_00_1f.3.analog-stereo"),
                                                 QStringLiteral("Built-in Audio Analog Stereo")};
inline const AudioInputDevice headsetMicrophone {QStringLiteral("bluez_input.headset"),
                                                 QStringLiteral("Headset Microphone")};

// A pill over a store in a temporary folder, a recorder on a fake microphone and a transcription
// manager whose Whisper engine loads when the test says so.
class MiniRecorderViewTest : public testing::Test {
protected:
    MiniRecorderViewTest()
    {
        whisper.holdsLoads = true;
        useMicrophones({builtInMicrophone, headsetMicrophone});
    }

    void useMicrophones(const QList<AudioInputDevice>& devices)
    {
        pill.reset();
        recorder.reset();
        auto fake = std::make_unique<FakeAudioCaptureBackend>();
        fake->devices = devices;
        microphone = fake.get();
        recorder = std::make_unique<AudioRecordingService>(std::move(fake), defaults, folder.path());
        // The recorder publishes its inputs on the next turn of the event loop.
        QCoreApplication::processEvents();
        pill = std::make_unique<MiniRecorderView>(defaults, *recorder, manager, nullptr, nullptr);
    }

    static QStringList titles(const QList<RecorderMenuItem>& menu)
    {
        QStringList result;
        for (const RecorderMenuItem& item : menu) {
            result.append(item.kind == RecorderMenuItem::Kind::divider ? QStringLiteral("—") : item.title);
        }
        return result;
    }

    static QStringList checkedTitles(const QList<RecorderMenuItem>& menu)
    {
        QStringList result;
        for (const RecorderMenuItem& item : menu) {
            if (item.checked) {
                result.append(item.title);
            }
        }
        return result;
    }

    static const RecorderMenuItem& itemTitled(const QList<RecorderMenuItem>& menu, const QString& title)
    {
        for (const RecorderMenuItem& item : menu) {
            if (item.title == title) {
                return item;
            }
        }
        throw std::runtime_error("no menu item " + title.toStdString());
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    FakeSpeechEngine whisper;
    TranscriptionManager manager {&whisper, nullptr, defaults};
    FakeAudioCaptureBackend* microphone = nullptr;
    std::unique_ptr<AudioRecordingService> recorder;
    std::unique_ptr<MiniRecorderView> pill;
};
