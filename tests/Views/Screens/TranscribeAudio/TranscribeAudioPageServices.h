#pragma once

#include "Models/LanguageCycleSettings.h"
#include "Services/HistoryService.h"
#include "Services/Transcription/RunningFileTranscription.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Support/FakeSpeechEngine.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/TranscribeAudio/TranscribeAudioViewModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

// What the file transcription page works on, real and private to a test or the gallery: the
// history over defaults in a temporary folder, a transcription manager over scripted engines
// (the only fake: no model weights), private copies under a temporary folder of their own, the
// one running transcription every page made here follows, and the copied and pasted texts noted.
struct TranscribeAudioPageServices {
    TranscribeAudioPageServices()
    {
        QDir().mkpath(temporaryRoot);
        whisper.transcript.text = QStringLiteral("Hello from the file.");
    }

    // A job may outlive its page, never the services it runs on.
    ~TranscribeAudioPageServices()
    {
        whisper.holdsLoads = whisper.holdsRecognitions = false;
        const QDeadlineTimer deadline(10000);
        while (!QDir(temporaryRoot).isEmpty() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TranscribeAudioViewModel> makeViewModel()
    {
        return std::make_unique<TranscribeAudioViewModel>(TranscribeAudioViewModel::Collaborators {
            .transcription = running,
            .copy = [this](const QString& text) { copied.append(text); },
            .paste = [this] { ++pastes; },
        });
    }

    void selectModel(const QString& variant)
    {
        defaults.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey), variant);
    }

    void selectLanguage(const QString& code)
    {
        defaults.setValue(QString::fromLatin1(LanguageCycleSettings::transcriptionLanguageKey), code);
    }

    // A file the user may pick, in a folder of its own: `bytes`, or else `seconds` of a 16 kHz mono
    // 16-bit WAV recording of a quiet tone.
    QString pick(const QString& name, double seconds = 1.5, const QByteArray& bytes = {}) const
    {
        QDir().mkpath(folder.filePath(QStringLiteral("picked")));
        QFile file(folder.filePath(QStringLiteral("picked/") + name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes.isEmpty() ? wavRecording(seconds) : bytes);
        return file.fileName();
    }

    static QByteArray wavRecording(double seconds)
    {
        const auto sampleCount = static_cast<quint32>(seconds * 16000);
        QByteArray bytes;
        const auto append = [&bytes](quint32 value, int size) {
            for (int i = 0; i < size; ++i) {
                bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
            }
        };
        bytes.append("RIFF");
        append(36 + 2 * sampleCount, 4);
        bytes.append("WAVEfmt ");
        append(16, 4);
        append(1, 2); // PCM
        append(1, 2); // mono
        append(16000, 4);
        append(32000, 4);
        append(2, 2);
        append(16, 2);
        bytes.append("data");
        append(2 * sampleCount, 4);
        for (quint32 i = 0; i < sampleCount; ++i) {
            append(static_cast<quint16>(i % 40 < 20 ? 800 : -800), 2);
        }
        return bytes;
    }

    QTemporaryDir folder;
    QString temporaryRoot = folder.filePath(QStringLiteral("tmp"));
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    HistoryService history {defaults, folder.filePath(QStringLiteral("History"))};
    FakeSpeechEngine whisper;
    FakeSpeechEngine parakeet;
    TranscriptionManager manager {&whisper, &parakeet, defaults};
    // Shared by every view model made here, as the app's table shares its one.
    RunningFileTranscription running {
        {.manager = manager, .history = history, .defaults = defaults, .temporaryRoot = temporaryRoot}};
    QStringList copied;
    int pastes = 0;
};
