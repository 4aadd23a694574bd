#include "EndToEnd/AppHome.h"
#include "EndToEnd/BusyProcesses.h"
#include "EndToEnd/DictationKey.h"
#include "EndToEnd/Figures.h"
#include "Support/PulseAudioPipeMicrophone.h"
#include "Support/ToneMicrophone.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>

// The first words of the first dictation after a fresh start:
//   scripts/with-desktop-session.sh build/bench/bench/bench_FirstWordCapture [--starts N] [--model PATH] [--busy N]
// Each start is Tarvik itself, started fresh with Whisper Tiny selected and the pipe microphone of
// a private PulseAudio server as its input. Once the app has preloaded the model, the microphone
// starts a tone and the dictation key goes down through XTest at the same moment; the key is held
// for a second and let go. The recording the app made then tells how much of the tone's head it
// lost: the time from the key-down to its first captured sample. The model is a random-weight one
// of Whisper Tiny's dimensions (made by the speech fixtures' generator) unless --model gives one;
// it transcribes nothing, which does not matter here. Everything runs in a home of its own.
// The app runs as an ordinary user's does, even when the benchmark runs as root: its limits allow
// no real-time class and no lower nice value, and it lacks the capability that would pass them.
// --busy N makes every start twice, the second beside N processes that only compute from before
// the app starts until the recording is saved, and compares the two.
namespace {

using namespace AppHome;
using namespace Figures;

struct Arguments {
    int starts = 20;
    QString model;
    int busyProcesses = 0;
};

bool parse(const QStringList& words, Arguments& arguments)
{
    for (qsizetype index = 1; index + 1 < words.size(); index += 2) {
        const QString& name = words[index];
        const QString& value = words[index + 1];
        if (name == QLatin1String("--starts")) {
            arguments.starts = std::max(1, value.toInt());
        } else if (name == QLatin1String("--model")) {
            arguments.model = value;
        } else if (name == QLatin1String("--busy")) {
            arguments.busyProcesses = std::max(0, value.toInt());
        } else {
            return false;
        }
    }
    return words.size() % 2 == 1;
}

// In the app's process before it starts: what an ordinary user's session gives.
void limitToOrdinaryUser()
{
    const rlimit none {0, 0};
    ::setrlimit(RLIMIT_RTPRIO, &none);
    ::setrlimit(RLIMIT_NICE, &none);
    // Root's programs take every capability of this set when they start.
    ::prctl(PR_CAPBSET_DROP, CAP_SYS_NICE, 0, 0, 0);
}

// One fresh start and its first dictation: the key-down to first sample time, or none (with the
// reason printed) when the dictation was not recorded whole.
std::optional<double> firstDictationDelay(const QString& start, const PulseAudioPipeMicrophone& pulse,
                                          ToneMicrophone& microphone)
{
    const QByteArray preloaded = QStringLiteral("prewarmed with %1").arg(modelVariant).toUtf8();
    static const QRegularExpression savedRecording(QStringLiteral("Recording finished saving to (.+)\n"));

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + pulse.socketPath());
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.setChildProcessModifier(limitToOrdinaryUser);
    QByteArray output;
    QObject::connect(&app, &QProcess::readyReadStandardOutput, [&] { output += app.readAllStandardOutput(); });
    const auto stopApp = qScopeGuard([&] { stop(app); });
    app.start(QStringLiteral(TARVIK_APP), {});
    if (!app.waitForStarted(10000)) {
        std::printf("Start %s: Tarvik did not start: %s\n", qPrintable(start), qPrintable(app.errorString()));
        return std::nullopt;
    }
    if (!QTest::qWaitFor([&] { return output.contains(preloaded); }, 60000)) {
        std::printf("Start %s: the app never preloaded the model\n", qPrintable(start));
        return std::nullopt;
    }

    DictationKey key;
    microphone.startToneNow();
    key.set(true);
    QTest::qWait(1000);
    key.set(false);
    QRegularExpressionMatch saved;
    if (!QTest::qWaitFor([&] { return (saved = savedRecording.match(QString::fromUtf8(output))).hasMatch(); }, 20000)) {
        std::printf("Start %s: the app saved no recording; its output:\n%s\n", qPrintable(start), output.constData());
        return std::nullopt;
    }
    const ToneMicrophone::RecordingStart recording = ToneMicrophone::recordingStart(saved.captured(1));
    if (recording.fault) {
        std::printf("Start %s: %s\n", qPrintable(start), qPrintable(*recording.fault));
        return std::nullopt;
    }
    std::printf("Start %s: %.1f ms\n", qPrintable(start), recording.keyDownToFirstSampleMilliseconds);
    return recording.keyDownToFirstSampleMilliseconds;
}

}

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!parse(commandLine(argc, argv), arguments)) {
        std::fprintf(stderr, "usage: %s [--starts N] [--model PATH] [--busy N]\n", argv[0]);
        return 2;
    }
    if (!hasDesktopSession()) {
        return 2;
    }
    const QTemporaryDir home;
    useThrowawayHome(home);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    chooseEverydaySettings(PulseAudioPipeMicrophone::sourceName);
    if (arguments.model.isEmpty()) {
        arguments.model = generateTinyModel(home);
    }
    if (arguments.model.isEmpty() || !placeModel(arguments.model) || !appTakesPlacedModel()) {
        std::fprintf(stderr, "Could not place %s as Whisper Tiny, or it is smaller than the catalogue's size.\n",
                     qPrintable(arguments.model));
        return 1;
    }
    if (!DictationKey().isAvailable()) {
        std::fprintf(stderr, "The display has no XTest to press the dictation key with.\n");
        return 1;
    }

    PulseAudioPipeMicrophone pulse;
    if (pulse.problem()) {
        std::fprintf(stderr, "No PulseAudio microphone: %s\n", qPrintable(*pulse.problem()));
        return 1;
    }
    ToneMicrophone microphone(pulse.pipePath());
    if (!microphone.isOpen() || !pulse.listenContinuously()) {
        std::fprintf(stderr, "The pipe microphone did not come up; server log:\n%s\n", qPrintable(pulse.log()));
        return 1;
    }

    std::vector<double> delays;
    std::vector<double> busyDelays;
    for (int start = 1; start <= arguments.starts; ++start) {
        if (const std::optional<double> delay = firstDictationDelay(QString::number(start), pulse, microphone)) {
            delays.push_back(*delay);
        }
        if (arguments.busyProcesses > 0) {
            const BusyProcesses others(arguments.busyProcesses, BusyProcesses::Session::Benchmarks);
            if (const std::optional<double> delay =
                    firstDictationDelay(QStringLiteral("%1 beside busy processes").arg(start), pulse, microphone)) {
                busyDelays.push_back(*delay);
            }
        }
    }
    std::printf("\nFirst dictation after a fresh start, %d starts, %zu recorded whole\n"
                "Milliseconds from the key-down to the first captured sample; median [least – most]\n",
                arguments.starts, delays.size());
    printRow("key-down to first captured sample", delays, "ms", "goal median <= 50 ms, worst <= 150 ms");
    if (arguments.busyProcesses == 0) {
        return delays.size() == std::size_t(arguments.starts) ? 0 : 1;
    }
    std::printf("Beside %d busy processes, %zu recorded whole\n", arguments.busyProcesses, busyDelays.size());
    printRow("key-down to first captured sample", busyDelays, "ms", "goal median <= 50 ms, worst <= 150 ms");
    if (!delays.empty() && !busyDelays.empty()) {
        const Spread without = spread(delays);
        const Spread beside = spread(busyDelays);
        std::printf("  busy / without: median %.2f, worst %.2f\n", beside.median / std::max(without.median, 0.1),
                    beside.most / std::max(without.most, 0.1));
    }
    const std::size_t expected = std::size_t(arguments.starts) * (arguments.busyProcesses > 0 ? 2 : 1);
    return delays.size() + busyDelays.size() == expected ? 0 : 1;
}
