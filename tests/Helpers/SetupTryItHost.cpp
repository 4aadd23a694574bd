// The setup guide on its try-it step in a window of its own, with the whole dictation road of the
// app behind it: the recorder window controller on the real desktop, the dictation pipeline over a
// speech engine that hears what the test scripts, and a history in a temporary folder. Dictations
// go to the app in front, which here is this program itself, as when a user tries dictation in the
// guide. Steered through standard input, one command a line:
//   start         begin a dictation for the app in front; says "target PID" (or "target none")
//   dictate TEXT  finish the dictation with TEXT as what the engine heard, and wait until the
//                 dictation is back to idle
//   read          says "box TEXT" (the practice box) and "status TEXT" (the step's note)
// Each command is answered with "ok". It says "ready" once the practice box has the focus.
#include "Controllers/MiniRecorderWindowController.h"
#include "Platform/Audio/WavFileWriter.h"
#include "Services/AudioRecordingService.h"
#include "Services/Dictation/DictationPipeline.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/HistoryService.h"
#include "Services/PermissionMonitor.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Support/FakeSpeechEngine.h"
#include "Support/QuickItemSearch.h"
#include "Theme/Theme.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/Setup/SetupGuideModel.h"
#include "Views/TarvikQml.h"

#include <QApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include "HelperCommands.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QTemporaryDir folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    defaults.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey),
                      QStringLiteral("ggml-base.en"));
    HistoryService history(defaults, folder.filePath(QStringLiteral("History")));
    PermissionMonitor permissions({.bus = QDBusConnection(QStringLiteral("no-accessibility-bus"))});

    SetupGuideModel::Collaborators guideParts;
    guideParts.permissions = &permissions;
    guideParts.history = &history;
    SetupGuideModel guide(SetupGuideModel::Mode::firstRun, defaults, std::move(guideParts));
    guide.go(SetupStep::tryIt);

    Theme theme(&defaults);
    Theme::install(&theme);
    QQmlEngine engine;
    TarvikQml::prepare(engine);
    QQmlComponent component(&engine);
    component.setData("import Tarvik\nSetupGuideView {}", QUrl());
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{QStringLiteral("guide"), QVariant::fromValue(&guide)}})));
    if (!page) {
        say(qUtf8Printable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    window.setTitle(QStringLiteral("Set Up Tarvik"));
    window.resize(860, 900);
    page->setSize(window.size());
    page->setParentItem(window.contentItem());
    window.show();
    window.requestActivate();

    FakeSpeechEngine whisper;
    whisper.holdsLoads = false;
    TranscriptionManager transcription(&whisper, nullptr, defaults);
    AudioRecordingService recorder(std::make_unique<FakeAudioCaptureBackend>(), defaults, folder.path());
    std::unique_ptr<DictationPipeline> pipeline;
    DictationPipeline::Collaborators pipelineParts;
    pipelineParts.history = &history;
    MiniRecorderWindowController controller(
        defaults, recorder, [&](MiniRecorderView::CommitHandler onCommit, MiniRecorderView::CancelHandler onCancel) {
            auto pill = std::make_unique<MiniRecorderView>(defaults, recorder, transcription, std::move(onCommit),
                                                           std::move(onCancel));
            pipeline = std::make_unique<DictationPipeline>(*pill, defaults, pipelineParts);
            return pill;
        });

    const QString recording = folder.filePath(QStringLiteral("recording.wav"));
    WavFileWriter writer(recording);
    writer.append(AudioSampleBuffer {AudioSampleBuffer::SampleFormat::int16, 16000, 1, QByteArray(32000, '\0')});
    writer.finish();

    QTimer idle;
    idle.setInterval(20);
    QObject::connect(&idle, &QTimer::timeout, [&] {
        if (!controller.dictationSession().isActive()) {
            idle.stop();
            say("ok");
        }
    });

    QSocketNotifier input(0, QSocketNotifier::Read);
    readCommands(input, [&](const QString& command) {
        const QString verb = command.section(QLatin1Char(' '), 0, 0);
        if (verb == QLatin1String("start")) {
            controller.startRecording();
            const std::optional<qint32> target = controller.dictationSession().targetProcessIdentifier();
            say(target ? QStringLiteral("target %1").arg(*target).toUtf8().constData() : "target none");
            say("ok");
        } else if (verb == QLatin1String("dictate")) {
            whisper.transcript = {command.section(QLatin1Char(' '), 1), {}};
            controller.pill()->setIsProcessing(true);
            pipeline->processRecording(recording);
            idle.start();
        } else if (verb == QLatin1String("read")) {
            for (const auto& [line, name] : {std::pair {"box ", "practiceBox"}, std::pair {"status ", "tryItStatus"}}) {
                QQuickItem* item = itemNamed(page.get(), QString::fromLatin1(name));
                say(qUtf8Printable(QString::fromLatin1(line) + (item ? item->property("text").toString() : QString())));
            }
            say("ok");
        } else {
            say("unknown");
        }
    });
    QTimer checks;
    sayReadyOnce(checks, [&] {
        QQuickItem* box = itemNamed(page.get(), QStringLiteral("practiceBox"));
        return window.isActive() && box && box->hasActiveFocus();
    });
    return QApplication::exec();
}
