// Tarvik's quit while a file is transcribed: the app delegate's quit sequence, as the app has it,
// and one file transcription over the app's own history and defaults, with a speech engine that
// hears the second argument. Transcribes the file named by the first argument and says the third
// once the job has reached that step:
//   copying-in    the job's own copy of the file has begun (a folder appears in the temporary folder)
//   transcribing  the engine has the file, and holds it until the quit
//   storing       the history's copy of the file has begun (a file appears in its audio folder)
// A SIGTERM then quits as the end of the session does.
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
    if (argc != 4) {
        return 2;
    }
    const QString step = QString::fromLocal8Bit(argv[3]);
    AppDelegate delegate;

    DefaultsStore& defaults = AppEnvironment::defaults();
    defaults.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey),
                      QStringLiteral("ggml-base.en"));
    FakeSpeechEngine whisper;
    whisper.transcript.text = QString::fromLocal8Bit(argv[2]);
    whisper.holdsRecognitions = step == QStringLiteral("transcribing");
    TranscriptionManager manager(&whisper, nullptr, defaults);
    HistoryService& history = HistoryService::shared();

    QDir().mkpath(history.historyAudioDirectory());
    const QString watched = step == QStringLiteral("copying-in") ? QDir::tempPath() : history.historyAudioDirectory();
    QFileSystemWatcher folder({watched});
    const auto sayStep = [&step] { say(step.toUtf8().constData()); };
    if (step == QStringLiteral("transcribing")) {
        QObject::connect(&whisper, &FakeSpeechEngine::isTranscribingChanged, &app, sayStep, Qt::SingleShotConnection);
    } else {
        QObject::connect(&folder, &QFileSystemWatcher::directoryChanged, &app, sayStep, Qt::SingleShotConnection);
    }
    FileTranscriptionJob::start(
        {.manager = manager, .history = history, .defaults = defaults, .temporaryRoot = QDir::tempPath()},
        QString::fromLocal8Bit(argv[1]), FileTranscriptionJob::Origin::chosen);
    return app.exec();
}
