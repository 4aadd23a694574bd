// Tarvik's quit while a transcribed file is copied into the history: the app delegate's quit
// sequence, as the app has it, and one file transcription over the app's own history and
// defaults, with a speech engine that hears the second argument at once. Transcribes the file
// named by the first argument and says "copying" once the history's copy of it has begun (a file
// appears in the history's audio folder); a SIGTERM then quits as the end of the session does.
#include "App/AppDelegate.h"
#include "Services/HistoryService.h"
#include "Services/Transcription/FileTranscriptionJob.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Support/FakeSpeechEngine.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemWatcher>

#include "HelperCommands.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 3) {
        return 2;
    }
    AppDelegate delegate;

    DefaultsStore& defaults = AppEnvironment::defaults();
    defaults.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey),
                      QStringLiteral("ggml-base.en"));
    FakeSpeechEngine whisper;
    whisper.transcript.text = QString::fromLocal8Bit(argv[2]);
    TranscriptionManager manager(&whisper, nullptr, defaults);
    HistoryService& history = HistoryService::shared();

    QDir().mkpath(history.historyAudioDirectory());
    QFileSystemWatcher audioFolder({history.historyAudioDirectory()});
    QObject::connect(&audioFolder, &QFileSystemWatcher::directoryChanged, [&audioFolder] {
        audioFolder.disconnect();
        say("copying");
    });
    FileTranscriptionJob::start(
        {.manager = manager, .history = history, .defaults = defaults, .temporaryRoot = QDir::tempPath()},
        QString::fromLocal8Bit(argv[1]), FileTranscriptionJob::Origin::chosen);
    return app.exec();
}
