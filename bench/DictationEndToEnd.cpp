#include "App/DictationKeyMonitor.h"
#include "App/RecorderWindowControl.h"
#include "Constants/AppSignals.h"
#include "Controllers/MiniRecorderWindowController.h"
#include "Controllers/PillRecordingControl.h"
#include "EndToEnd/AppHome.h"
#include "EndToEnd/BusyProcesses.h"
#include "EndToEnd/CommitTimeline.h"
#include "EndToEnd/DictationKey.h"
#include "EndToEnd/Figures.h"
#include "EndToEnd/ResidentMemory.h"
#include "EndToEnd/ResponsiveWait.h"
#include "EndToEnd/TimedSpeechEngine.h"
#include "EndToEnd/TrayIconWatch.h"
#include "EndToEnd/WavCaptureBackend.h"
#include "Models/AIModel.h"
#include "Models/HotkeyOption.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/FocusedTextField.h"
#include "Platform/Speech/NumericRuntimeWaits.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/X11/FrontApplication.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Platform/X11/X11RawInputReader.h"
#include "Services/AudioRecordingService.h"
#include "Services/Dictation/DictationPipeline.h"
#include "Services/Learning/LearningStore.h"
#include "Services/ModelDownloadService.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Services/Transcription/WhisperService.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <qcoro/qcorotask.h>
#include <thread>

// Whole dictations as a person meets them, and the idle app's cost:
//   scripts/with-desktop-session.sh build/bench/bench/bench_DictationEndToEnd
//       [--model PATH] [--wav PATH] [--runs N] [--threads N] [--idle-runs N] [--idle-model PATH] [--busy N]
// A dictation is the dictation key held through XTest while the recorder hears a WAV file, the
// key let go, and the app's own pipeline and commit putting the text into mousepad, where it is
// read back over AT-SPI. Each stage is timed from the key-up, over several runs after a warm-up,
// and the commit of the last run is printed step by step, against the moment it started.
// The idle cost is Tarvik itself started beside a tray with the model selected: the time to its
// tray icon and its resident memory 10 s after the start, once the model is preloaded, split into
// what the app allocated, the model file's pages, other mapped files and shared memory. That model
// is copied in as a download leaves it, for the app takes only a model of its catalogue size:
// without --idle-model it is a random-weight model of Whisper Tiny's real dimensions, made by the
// tests' model writer. The dictations run on --model, by default the writer's micro model: its
// random weights transcribe nothing worth reading, but every stage runs. Everything runs in a
// home of its own. --busy N makes the runs again beside N processes that only compute, first in
// this benchmark's session and then in a session of their own (as a build in a terminal runs).
namespace {

using Clock = std::chrono::steady_clock;
using namespace AppHome;
using namespace Figures;

struct Arguments {
    QString model;
    QString idleModel;
    QString wav = QStringLiteral(TARVIK_TEST_FIXTURES "/speech/hello-16k.wav");
    int runs = 7;
    int idleRuns = 3;
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    int busyProcesses = 0;
};

bool parse(const QStringList& words, Arguments& arguments)
{
    for (qsizetype index = 1; index + 1 < words.size(); index += 2) {
        const QString& name = words[index];
        const QString& value = words[index + 1];
        if (name == QLatin1String("--model")) {
            arguments.model = value;
        } else if (name == QLatin1String("--wav")) {
            arguments.wav = value;
        } else if (name == QLatin1String("--runs")) {
            arguments.runs = std::max(1, value.toInt());
        } else if (name == QLatin1String("--idle-runs")) {
            arguments.idleRuns = std::max(1, value.toInt());
        } else if (name == QLatin1String("--idle-model")) {
            arguments.idleModel = value;
        } else if (name == QLatin1String("--busy")) {
            arguments.busyProcesses = std::max(0, value.toInt());
        } else if (name == QLatin1String("--threads")) {
            arguments.threads = std::max(1, value.toInt());
        } else {
            return false;
        }
    }
    return words.size() % 2 == 1;
}

// Tarvik started beside a tray, left alone for 10 s, then asked to quit.
struct IdleFigures {
    std::vector<double> trayMilliseconds;
    std::vector<double> residentMegabytes, anonymousMegabytes, modelFileMegabytes, otherFilesMegabytes, sharedMegabytes;
};

void measureIdleApp(int runs, IdleFigures& figures)
{
    const QByteArray preloaded = QStringLiteral("prewarmed with %1").arg(modelVariant).toUtf8();
    QProcess tray;
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    TrayIconWatch watch;
    if (!trayer.isEmpty()) {
        tray.start(trayer,
                   {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                    QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
                    QStringLiteral("24")});
        [[maybe_unused]] const bool hasTray = QTest::qWaitFor([&] { return watch.hasTray(); }, 10000);
    }
    if (!watch.hasTray()) {
        std::printf(
            "No tray on the display (trayer is installed by scripts/install-deps.sh): no start-to-icon time.\n");
    }
    for (int run = 0; run < runs; ++run) {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QByteArray output;
        QObject::connect(&app, &QProcess::readyReadStandardOutput, [&] { output += app.readAllStandardOutput(); });
        const Clock::time_point started = Clock::now();
        app.start(QStringLiteral(TARVIK_APP), {});
        if (!app.waitForStarted(10000)) {
            std::printf("Tarvik did not start: %s\n", qPrintable(app.errorString()));
            return;
        }
        if (watch.hasTray() && QTest::qWaitFor([&] { return watch.showsIcon(app.processId()); }, 10000)) {
            figures.trayMilliseconds.push_back(milliseconds(Clock::now() - started));
        }
        QTest::qWait(int(std::max<qint64>(0, 10000 - qint64(milliseconds(Clock::now() - started)))));
        if (!QTest::qWaitFor([&] { return output.contains(preloaded); }, 60000)) {
            std::printf("Run %d: the app never preloaded the model\n", run);
        } else if (const std::optional<ResidentMemory::Split> resident =
                       ResidentMemory::measure(app.processId(), placedModelFile())) {
            figures.residentMegabytes.push_back(resident->total);
            figures.anonymousMegabytes.push_back(resident->anonymous);
            figures.modelFileMegabytes.push_back(resident->ofFile);
            figures.otherFilesMegabytes.push_back(resident->fileBacked - resident->ofFile);
            figures.sharedMegabytes.push_back(resident->shared);
        }
        stop(app);
    }
    stop(tray);
}

// When each stage of one dictation ended.
struct Marks {
    std::optional<Clock::time_point> keyUp, closed, cleaned, committed, delivered;
    std::atomic<Clock::rep> readable {0};
    QString pasted;

    void reset()
    {
        keyUp = closed = cleaned = committed = delivered = std::nullopt;
        readable = 0;
        pasted.clear();
    }
};

// Watches the field from a thread of its own, as often as it answers, for the moment its text
// is no longer what it was.
class FieldChangeWatch {
public:
    FieldChangeWatch(AtSpiObject field, QString before, Marks& marks)
        : watcher_([this, field = std::move(field), before = std::move(before), &marks] {
            while (isWatching_) {
                const std::optional<QString> text = AtSpiClient::shared().value(field);
                if (text && *text != before) {
                    marks.readable = Clock::now().time_since_epoch().count();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        })
    {
    }
    ~FieldChangeWatch()
    {
        isWatching_ = false;
        watcher_.join();
    }

private:
    std::atomic<bool> isWatching_ = true;
    std::thread watcher_;
};

struct Stages {
    std::vector<double> closed, modelReady, engine, cleanUp, rewrite, delivery, readable, total, outsideEngine;
    int landed = 0;
    // The engine's time on the warm-up, the first dictation after the model's load.
    std::optional<double> firstEngine;
};

// Mousepad in front with its text field focused; the field, or none.
std::shared_ptr<const FocusedTextField> startEditor(QProcess& editor)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GNOME_ACCESSIBILITY"), QStringLiteral("1"));
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.setStandardOutputFile(QProcess::nullDevice());
    editor.start(QStringLiteral("mousepad"), {});
    std::optional<std::uint32_t> window;
    if (!editor.waitForStarted(5000)
        || !QTest::qWaitFor(
            [&] { return (window = X11ClientWindows::shared().topmostWindow(editor.processId())).has_value(); },
            20000)) {
        return nullptr;
    }
    X11ClientWindows::shared().activate(*window);
    std::shared_ptr<const FocusedTextField> field;
    [[maybe_unused]] const bool isFocused = QTest::qWaitFor(
        [&] {
            field = FrontApplication::shared().processIdentifier() == editor.processId()
                ? FocusedTextField::focused(editor.processId())
                : nullptr;
            return field && field->isEditable() == true;
        },
        20000);
    return field;
}

// The runs of each set in `sets`: the first on the machine as it is, after a warm-up; with --busy,
// a second and a third beside busy processes in this session and in one of their own.
int runDictations(const Arguments& arguments, std::vector<Stages>& sets)
{
    AccessibilityStatus::setEnabled(true);
    QProcess windowManager;
    windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QProcess editor;
    const auto stopAll = qScopeGuard([&] {
        stop(editor);
        stop(windowManager);
    });
    const std::shared_ptr<const FocusedTextField> field = startEditor(editor);
    if (!field) {
        std::printf(
            "Mousepad did not come up in front with its field focused (scripts/install-deps.sh installs it).\n");
        return 1;
    }

    DefaultsStore& defaults = AppEnvironment::defaults();
    auto speakerOwned = std::make_unique<WavCaptureBackend>(arguments.wav);
    WavCaptureBackend* speaker = speakerOwned.get();
    AudioRecordingService recorder(std::move(speakerOwned), defaults, AppEnvironment::dataDirectory());
    WhisperService whisper(defaults, AppEnvironment::dataDirectory());
    TimedSpeechEngine engine(whisper);
    TranscriptionManager manager(&engine, nullptr, defaults, &LearningStore::shared());
    Marks marks;

    DictationDesktop desktop = DictationDesktop::standard();
    desktop.follow = [&marks, follow = desktop.follow](const DictationRecord& record, qint64 processIdentifier) {
        marks.delivered = Clock::now();
        follow(record, processIdentifier);
    };
    desktop.deliveredUnfollowed = [&marks, unfollowed = desktop.deliveredUnfollowed] {
        marks.delivered = Clock::now();
        unfollowed();
    };
    CommitTimeline timeline;
    desktop = timeline.timed(std::move(desktop));
    // The app's own pill, over this recorder and manager, with each hand-over marked.
    const auto makePill = [&](MiniRecorderView::CommitHandler onCommit, MiniRecorderView::CancelHandler onCancel) {
        auto pill = std::make_unique<MiniRecorderView>(
            defaults, recorder, manager,
            [&marks, onCommit](const QString& text, const std::optional<QString>& fallback,
                               const std::optional<DictationRecord>& record) {
                marks.committed = Clock::now();
                marks.pasted = text;
                onCommit(text, fallback, record);
            },
            std::move(onCancel));
        MiniRecorderView* shown = pill.get();
        QObject::connect(shown, &MiniRecorderView::statusMessageChanged, shown, [&marks, shown] {
            if (shown->statusMessage().startsWith(QLatin1String("Rewriting")) && !marks.cleaned) {
                marks.cleaned = Clock::now();
            }
        });
        auto pipeline = std::make_shared<DictationPipeline>(*pill, defaults, DictationPipeline::Collaborators {});
        auto* control = new PillRecordingControl(
            *pill, defaults, &X11RawInputReader::shared(),
            [pipeline, &marks](QString path) {
                marks.closed = Clock::now();
                return pipeline->processRecording(std::move(path));
            },
            {}, pill.get());
        control->connectRequests(AppSignals::shared());
        return pill;
    };
    MiniRecorderWindowController controller(defaults, recorder, makePill, std::move(desktop));
    RecorderWindowControl recorderControl(controller);
    DictationKeyMonitor keyMonitor(X11RawInputReader::shared(), defaults, [&] { return recorder.isRecording(); });
    keyMonitor.setRecorderControl(&recorderControl);
    keyMonitor.setupHotkeyMonitoring();
    QCoro::waitFor(manager.loadModel(modelVariant));
    DictationKey key;

    // One dictation, its stages added to `stages` unless it is the warm-up (run 0); the commit
    // printed step by step when `printTimeline`.
    const auto dictate = [&](int run, Stages& stages, bool printTimeline) {
        const QString before = AtSpiClient::shared().value(field->element()).value_or(QString());
        marks.reset();
        timeline.clear();
        key.set(true);
        const bool spoke = QTest::qWaitFor([&] { return recorder.isRecording(); }, 10000)
            && QTest::qWaitFor([&] { return speaker->hasSpoken(); }, 60000);
        std::optional<FieldChangeWatch> watch;
        watch.emplace(field->element(), before, marks);
        marks.keyUp = Clock::now();
        key.set(false);
        const bool ended = spoke && waitResponsively([&] { return marks.delivered && marks.readable != 0; }, 60000)
            && waitResponsively([&] { return !controller.dictationSession().isActive(); }, 10000);
        watch.reset();
        if (!ended || !marks.closed || !engine.began || !engine.ended || !marks.cleaned || !marks.committed) {
            std::printf("Run %d did not finish: %s\n", run,
                        marks.committed ? "the text never showed in the field" : "no text was committed");
            return;
        }
        const QString after = AtSpiClient::shared().value(field->element()).value_or(QString());
        if (run == 0) {
            std::printf("Warm-up dictation typed \"%s\"\n", qPrintable(marks.pasted));
            stages.firstEngine = milliseconds(*engine.ended - *engine.began);
            return;
        }
        const Clock::time_point readable {Clock::duration(marks.readable.load())};
        stages.landed += after == before + marks.pasted ? 1 : 0;
        stages.closed.push_back(milliseconds(*marks.closed - *marks.keyUp));
        stages.modelReady.push_back(milliseconds(*engine.began - *marks.closed));
        stages.engine.push_back(milliseconds(*engine.ended - *engine.began));
        stages.cleanUp.push_back(milliseconds(*marks.cleaned - *engine.ended));
        stages.rewrite.push_back(milliseconds(*marks.committed - *marks.cleaned));
        stages.delivery.push_back(milliseconds(*marks.delivered - *marks.committed));
        stages.readable.push_back(milliseconds(readable - *marks.committed));
        stages.total.push_back(milliseconds(readable - *marks.keyUp));
        stages.outsideEngine.push_back(stages.total.back() - stages.engine.back() - stages.rewrite.back());
        if (printTimeline) {
            timeline.print(*marks.committed, readable);
        }
    };
    for (std::size_t set = 0; set < sets.size(); ++set) {
        std::optional<BusyProcesses> others;
        if (set > 0) {
            others.emplace(arguments.busyProcesses, BusyProcesses::sessions[set - 1]);
        }
        for (int run = set == 0 ? 0 : 1; run <= arguments.runs; ++run) {
            dictate(run, sets[set], set == 0 && run == arguments.runs);
        }
    }
    return 0;
}

}

int main(int argc, char** argv)
{
    // The dictations run in this process, so its numeric threads wait as the app's do.
    Speech::restartWithShortNumericWaits(argv);
    Arguments arguments;
    if (!parse(commandLine(argc, argv), arguments)) {
        std::fprintf(
            stderr,
            "usage: %s [--model PATH] [--wav PATH] [--runs N] [--threads N] [--idle-runs N] [--idle-model PATH]\n",
            argv[0]);
        return 2;
    }
    if (!hasDesktopSession()) {
        return 2;
    }
    const QTemporaryDir home;
    useThrowawayHome(home);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Speech::setNumericThreadCount(arguments.threads);
    chooseEverydaySettings(WavCaptureBackend::deviceId);
    if (arguments.idleModel.isEmpty()) {
        arguments.idleModel = generateTinyModel(home);
    }
    if (arguments.idleModel.isEmpty() || !placeModel(arguments.idleModel)) {
        std::fprintf(stderr, "Could not place the model %s\n", qPrintable(arguments.idleModel));
        return 1;
    }
    if (!appTakesPlacedModel()) {
        std::fprintf(stderr, "The app does not take %s as Whisper Tiny: it is smaller than the catalogue's size.\n",
                     qPrintable(arguments.idleModel));
        return 1;
    }

    IdleFigures idle;
    measureIdleApp(arguments.idleRuns, idle);
    if (arguments.model.isEmpty()) {
        arguments.model = writeModelInto(home, {.size = "micro", .english = true, .weights = Speech::GgmlType::f32},
                                         QStringLiteral("micro-en-f32.bin"));
    }
    if (arguments.model.isEmpty() || !placeModel(arguments.model)) {
        std::fprintf(stderr, "Could not place the model %s\n", qPrintable(arguments.model));
        return 1;
    }
    std::vector<Stages> sets(arguments.busyProcesses > 0 ? 3 : 1);
    const int result = runDictations(arguments, sets);
    const Stages& stages = sets.front();

    std::printf("\nDictation end to end: model %s, %s, %d threads, %d runs after a warm-up\n"
                "Milliseconds from the key-up; median [least – most]\n",
                qPrintable(QFileInfo(arguments.model).fileName()), qPrintable(QFileInfo(arguments.wav).fileName()),
                arguments.threads, arguments.runs);
    printRow("key-up to recording closed", stages.closed, "ms");
    printRow("model ready", stages.modelReady, "ms");
    printRow("engine", stages.engine, "ms");
    if (stages.firstEngine && !stages.engine.empty()) {
        const double warm = spread(stages.engine).median;
        std::printf("  first dictation after the load: engine %.1f ms, %.2f of a warm one's median (goal at most "
                    "1.2)\n",
                    *stages.firstEngine, *stages.firstEngine / warm);
    }
    printRow("clean-up and dictionary", stages.cleanUp, "ms");
    printRow("rewrite (off) and history", stages.rewrite, "ms");
    printRow("insertion or paste", stages.delivery, "ms", "until the route reported back");
    printRow("text readable in the field", stages.readable, "ms", "from the commit");
    printRow("key-up to text in the field", stages.total, "ms");
    printRow("  without engine and rewrite", stages.outsideEngine, "ms", "goal < 50 ms");
    std::printf("  landed exactly: %d of %zu\n", stages.landed, stages.total.size());
    for (std::size_t set = 1; set < sets.size(); ++set) {
        const Stages& busy = sets[set];
        std::printf("Beside %d busy processes %s\n", arguments.busyProcesses,
                    BusyProcesses::describe(BusyProcesses::sessions[set - 1]));
        printRow("engine", busy.engine, "ms");
        printRow("key-up to text in the field", busy.total, "ms");
        printRow("  without engine and rewrite", busy.outsideEngine, "ms", "goal < 50 ms");
        std::printf("  landed exactly: %d of %zu\n", busy.landed, busy.total.size());
        if (!stages.engine.empty() && !busy.engine.empty()) {
            std::printf("  busy / without, medians: engine %.2f, key-up to text %.2f (goal <= 3.50 at 2 busy "
                        "processes per core)\n",
                        spread(busy.engine).median / spread(stages.engine).median,
                        spread(busy.total).median / spread(stages.total).median);
        }
    }
    std::printf("\nIdle app with the model selected, %d starts\n", arguments.idleRuns);
    printRow("start to tray icon", idle.trayMilliseconds, "ms", "goal < 1000 ms");
    printRow("resident memory, model preloaded", idle.residentMegabytes, "MB",
             "10 s or more after the start; goal < 120 MB");
    printRow("  anonymous", idle.anonymousMegabytes, "MB", "what the app allocated");
    printRow("  the model file", idle.modelFileMegabytes, "MB",
             "what of it is mapped; the preload leaves it in the page cache");
    printRow("  other mapped files", idle.otherFilesMegabytes, "MB", "libraries and the like; reclaimable");
    printRow("  shared", idle.sharedMegabytes, "MB", "shared memory, such as the display's image buffers");
    return result;
}
