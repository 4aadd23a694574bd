#include "Theme/Theme.h"
#include "Views/Screens/TranscribeAudio/TranscribeAudioPageServices.h"
#include "Views/TarvikQml.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

// How long the window stops answering while the file transcription page takes the transcript of
// two hours of speech (366,000 words) and shows it:
//   QT_QPA_PLATFORM=offscreen build/test/bench/bench_TranscriptShown
// (or under scripts/with-desktop-session.sh for the X11 window). Each run drops a file on the page
// over a fresh history, the scripted engine answers with the transcript, and a timer that wants
// to run every millisecond notes the longest time the event loop went without turning, from the
// answer until the job has stored the text and the window has drawn it. That longest stall is the
// run's time.
namespace {

QString twoHoursOfSpeech()
{
    QStringList sentences;
    for (int number = 0; number < 366000 / 7; ++number) {
        sentences.append(QStringLiteral("So that was meeting point %1 today.").arg(number));
    }
    return sentences.join(QLatin1Char(' '));
}

// The longest time between two turns of the event loop since `start`.
class StallMeter {
public:
    StallMeter()
    {
        ticks_.setTimerType(Qt::PreciseTimer);
        ticks_.setInterval(1);
        QObject::connect(&ticks_, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        ticks_.start();
    }

    double stopSeconds()
    {
        tick();
        ticks_.stop();
        return double(longest_) / 1e9;
    }

private:
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QTimer ticks_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

void longestStallWhileATwoHourTranscriptIsShown(benchmark::State& state)
{
    const QString transcript = twoHoursOfSpeech();
    StallMeter meter;
    for (auto _ : state) {
        TranscribeAudioPageServices services;
        services.selectModel(QStringLiteral("openai_whisper-tiny"));
        services.whisper.holdsRecognitions = true;
        services.whisper.transcript.text = transcript;
        Theme theme(&services.defaults);
        Theme::install(&theme);
        const std::unique_ptr<TranscribeAudioViewModel> viewModel = services.makeViewModel();
        QQmlEngine engine;
        TarvikQml::prepare(engine);
        QQmlComponent component(
            &engine, TarvikQml::fileUrl(QStringLiteral("Views/Screens/TranscribeAudio/TranscribeAudioPage.qml")));
        const std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("viewModel"), QVariant::fromValue(viewModel.get())}})));
        if (!page) {
            state.SkipWithError(qPrintable(component.errorString()));
            break;
        }
        QQuickWindow window;
        int frames = 0;
        QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        window.resize(960, 748);
        page->setSize(QSizeF(960, 748));
        page->setParentItem(window.contentItem());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, 10000)) {
            state.SkipWithError("the window was not shown");
            break;
        }
        viewModel->dropFiles({QUrl::fromLocalFile(services.pick(QStringLiteral("meeting.wav")))});
        if (!QTest::qWaitFor([&] { return services.whisper.isTranscribing(); }, 60000)) {
            state.SkipWithError("the transcription did not start");
            break;
        }

        meter.start();
        services.whisper.finish();
        if (!QTest::qWaitFor([&] { return services.running.job() == nullptr; }, 600000)) {
            state.SkipWithError("the job did not end");
            break;
        }
        const int drawn = frames;
        window.update();
        if (!QTest::qWaitFor([&] { return frames > drawn; }, 600000)) {
            state.SkipWithError("the window drew nothing");
            break;
        }
        state.SetIterationTime(meter.stopSeconds());
        Theme::install(nullptr);
    }
}
BENCHMARK(longestStallWhileATwoHourTranscriptIsShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
