// The recorder window controller on the real desktop, in a process of its own that owns the
// clipboard while the target app pastes, as Tarvik does. Correction following is only reported.
// Steered through standard input, one command a line:
//   start         begin a dictation for the app in front; says "target PID" (or "target none"),
//                 or "refused" while one is in progress
//   commit TEXT   commit TEXT as the pill does and wait until the dictation is back to idle; says
//                 "followed PID" or "unfollowed", and "notice TEXT" for a notice the pill shows
//   hold          the next commit stops right before it pastes: it says "pasting" and waits
//                 for "resume", so a test can act in the middle of it
//   resume        lets the held commit go on; the commit's own answer follows
// Each command but resume is answered with "ok". It says "ready" when it runs.
#include "Constants/AppSignals.h"
#include "Controllers/MiniRecorderWindowController.h"
#include "Models/DictationRecord.h"
#include "Services/AudioRecordingService.h"
#include "Services/FakeAudioCaptureBackend.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Utilities/DefaultsStore.h"

#include <QApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <utility>

#include "HelperCommands.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QTemporaryDir folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    AudioRecordingService recorder(std::make_unique<FakeAudioCaptureBackend>(), defaults, folder.path());
    TranscriptionManager transcription(nullptr, nullptr, defaults);

    DictationDesktop desktop = DictationDesktop::standard();
    // Held in an event loop of its own, which goes on serving the clipboard and the commands.
    bool holdsPaste = false;
    QEventLoop* heldPaste = nullptr;
    desktop.paste = [paste = desktop.paste, &holdsPaste, &heldPaste](QString text, bool forTerminal,
                                                                     std::function<void()> pastedLate) {
        if (std::exchange(holdsPaste, false)) {
            QEventLoop held;
            heldPaste = &held;
            say("pasting");
            held.exec();
            heldPaste = nullptr;
        }
        return paste(std::move(text), forTerminal, std::move(pastedLate));
    };
    desktop.follow = [](const DictationRecord&, qint64 processIdentifier) {
        say(QStringLiteral("followed %1").arg(processIdentifier).toUtf8().constData());
    };
    desktop.deliveredUnfollowed = [] { say("unfollowed"); };
    QObject::connect(&AppSignals::shared(), &AppSignals::recordingRefinementFallback,
                     [](const QString& notice) { say((QStringLiteral("notice ") + notice).toUtf8().constData()); });
    desktop.correctionDictationStarted = [] {};
    desktop.correctionDictationEnded = [] {};
    desktop.styleLearning = [] { return nullptr; };
    desktop.knowledgeLearning = [] { return nullptr; };
    MiniRecorderWindowController controller(
        defaults, recorder,
        [&](MiniRecorderView::CommitHandler onCommit, MiniRecorderView::CancelHandler onCancel) {
            return std::make_unique<MiniRecorderView>(defaults, recorder, transcription, std::move(onCommit),
                                                      std::move(onCancel));
        },
        std::move(desktop));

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
            if (controller.dictationSession().isActive()) {
                say("refused");
            } else {
                controller.startRecording();
                const std::optional<qint32> target = controller.dictationSession().targetProcessIdentifier();
                say(target ? QStringLiteral("target %1").arg(*target).toUtf8().constData() : "target none");
            }
            say("ok");
        } else if (verb == QLatin1String("hold")) {
            holdsPaste = true;
            say("ok");
        } else if (verb == QLatin1String("resume")) {
            if (heldPaste) {
                heldPaste->quit();
            }
        } else if (verb == QLatin1String("commit")) {
            DictationRecord record;
            record.pasted = command.section(QLatin1Char(' '), 1);
            // From the event loop, not from inside the reading of this command, so that a held
            // paste still reads the resume.
            QTimer::singleShot(0, &controller, [&controller, &idle, record] {
                controller.pill()->onCommit()(record.pasted, std::nullopt, record);
                idle.start();
            });
        } else {
            say("unknown");
        }
    });
    say("ready");
    return QApplication::exec();
}
