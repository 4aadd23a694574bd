// Tarvik's quit while a file is transcribed: the app delegate's quit sequence, as the app has it,
// and one file transcription over the app's own history and defaults, with a speech engine that
// hears the second argument. Transcribes the file named by the first argument and says the third
// once the job has reached that step:
//   copying-in    the job's own copy of the file has begun (a folder appears in the temporary folder)
//   transcribing  the engine has the file, and holds it until the quit
//   storing       the history's copy of the file has begun (its file in the audio folder grows)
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
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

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

    const auto sayStep = [&step] { say(step.toUtf8().constData()); };
    QFileSystemWatcher temporaryFolder({QDir::tempPath()});
    QTimer historyAudio;
    if (step == QStringLiteral("copying-in")) {
        QObject::connect(&temporaryFolder, &QFileSystemWatcher::directoryChanged, &app, sayStep,
                         Qt::SingleShotConnection);
    } else if (step == QStringLiteral("transcribing")) {
        QObject::connect(&whisper, &FakeSpeechEngine::isTranscribingChanged, &app, sayStep, Qt::SingleShotConnection);
    } else {
        // The file is made before the copying; it grows once a worker copies into it.
        QObject::connect(&historyAudio, &QTimer::timeout, &app, [&] {
            const QFileInfoList copies = QDir(history.historyAudioDirectory()).entryInfoList(QDir::Files);
            if (!copies.isEmpty() && copies.first().size() > 0) {
                historyAudio.stop();
                sayStep();
            }
        });
        historyAudio.start(1);
    }
    FileTranscriptionJob::start(
        {.manager = manager, .history = history, .defaults = defaults, .temporaryRoot = QDir::tempPath()},
        QString::fromLocal8Bit(argv[1]), FileTranscriptionJob::Origin::chosen);
    return app.exec();
}
