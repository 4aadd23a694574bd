#pragma once

#include "Models/AIModel.h"
#include "Models/HotkeyOption.h"
#include "Services/AudioRecordingService.h"
#include "Services/ModelDownloadService.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/Speech/WhisperModelWriter.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

// Tarvik's home as a benchmark sets it up before starting the app or its parts: a throwaway
// home, a speech model the app accepts, and the settings of someone who dictates every day.
namespace AppHome {

inline const QString modelVariant = QStringLiteral("openai_whisper-tiny");

// The command line as words, the program's name first.
inline QStringList commandLine(int argc, char** argv)
{
    QStringList words;
    for (int index = 0; index < argc; ++index) {
        words << QString::fromLocal8Bit(argv[index]);
    }
    return words;
}

// Whether the app can be started here: it needs an X display and a session bus. Says how to get
// them when not.
inline bool hasDesktopSession()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "Needs an X display and a session bus: run it under scripts/with-desktop-session.sh\n");
        return false;
    }
    return true;
}

// The app's settings and data go to a throwaway home, never the user's; apps started from here
// inherit it.
inline void useThrowawayHome(const QTemporaryDir& home)
{
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString path = home.filePath(QString::fromLatin1(variable));
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
}

// A random-weight model written into the home under `name`, or nothing when it cannot be written.
inline QString writeModelInto(const QTemporaryDir& home, const RandomWhisperModel& model, const QString& name)
{
    const QString output = home.filePath(name);
    try {
        writeRandomWhisperModel(model, output.toStdString());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Could not write the model: %s\n", error.what());
        return {};
    }
    return output;
}

// A random-weight model of Whisper Tiny's dimensions.
inline QString generateTinyModel(const QTemporaryDir& home)
{
    return writeModelInto(home, {.size = "tiny", .english = false, .weights = Speech::GgmlType::f16},
                          QStringLiteral("ggml-tiny-random.bin"));
}

inline QString tinyModelFolder()
{
    return AppEnvironment::dataDirectory() + QStringLiteral("/models/ggerganov/whisper.cpp/") + modelVariant;
}

// Where placeModel puts a model: the file the app loads as Whisper Tiny.
inline QString placedModelFile()
{
    return tinyModelFolder() + QStringLiteral("/ggml-tiny.bin");
}

// The model copied in under the catalogue name of Whisper Tiny, in place of any before it, with
// the manifest a download writes.
inline bool placeModel(const QString& model)
{
    const QString folder = tinyModelFolder();
    const QString file = placedModelFile();
    QDir().mkpath(folder);
    QFile::remove(file);
    QFile manifest(folder + QLatin1Char('/') + ModelDownloadService::manifestFileName);
    return QFile::copy(model, file) && manifest.open(QIODevice::WriteOnly)
        && manifest.write(R"({"files": ["ggml-tiny.bin"]})") > 0;
}

inline bool appTakesPlacedModel()
{
    return ModelDownloadService::isWhisperModelComplete(
        tinyModelFolder(), AIModel::expectedSize(modelVariant, AppEnvironment::defaults()));
}

// Whisper Tiny chosen, the microphone given, the setup guide done and right Alt as the dictation
// key, as for someone who dictates every day.
inline void chooseEverydaySettings(const QString& microphone)
{
    DefaultsStore& defaults = AppEnvironment::defaults();
    defaults.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey), modelVariant);
    defaults.setValue(QString::fromLatin1(AudioRecordingService::selectedDeviceKey), microphone);
    defaults.setValue(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
    defaults.setValue(QString::fromLatin1(HotkeySettings::selectedHotkeyKey), toRaw(HotkeyOption::rightOption));
    defaults.synchronize();
}

inline void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}
