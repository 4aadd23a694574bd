#include "Models/WritingCompanionSettings.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiFocusTracker.h"
#include "Platform/Recognition/TesseractRecognizer.h"
#include "Platform/X11/X11WindowCapture.h"
#include "Services/Fields/LiveScreenDraftDesktop.h"
#include "Services/Fields/ScreenDraftReader.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Services/Fields/VisualWritingConsent.h"
#include "Support/HelperProcess.h"
#include "Support/InputActivityDesktopFixture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/MainThread.h"
#include "Utilities/SerialQueue.h"

#include <future>

namespace {

using Reading = std::optional<ScreenDraftReading>;

const QStringList canvasLines {
    QStringLiteral("Thanks for the notes on the garden plan"),
    QStringLiteral("We can meet on Friday to talk it over"),
    QStringLiteral("and then order the seeds for spring"),
};

// The live desktop, but the clipboard is served by a paste helper on the real display, since this
// test program's own clipboard is offscreen; the paste keystroke is this process's own.
class HelpedDesktop : public LiveScreenDraftDesktop {
public:
    HelpedDesktop(DefaultsStore& defaults, ScreenText& screen, HelperProcess& paster)
        : LiveScreenDraftDesktop(defaults, screen)
        , paster_(paster)
    {
    }

    bool copy(const QString& text) override { return paster_.command(QStringLiteral("copy ") + text); }

private:
    HelperProcess& paster_;
};

// The reader over the live desktop, reading the canvas window (tests/Helpers) under the window
// manager through the real focus tracker, capture, recogniser and input watch, with consent given
// in a store of the test's own. Keys come through XTest.
class ScreenDraftReaderDesktopTest : public InputActivityDesktopFixture {
protected:
    void SetUp() override
    {
        InputActivityDesktopFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(AccessibilityStatus::setEnabled(true));
        ASSERT_TRUE(AtSpiFocusTracker::shared().start());
        VisualWritingConsent::grant(defaults);
        defaults.setValue(ScreenTextSwitch::settingKey, true);
        WritingCompanionSettings companion;
        companion.suggests = true;
        companion.save(defaults);
        ASSERT_TRUE(paster.start(QStringLiteral(TARVIK_PASTE_HELPER), helperEnvironment()))
            << "the paste helper did not start";
    }

    static QProcessEnvironment helperEnvironment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        return environment;
    }

    // The canvas window in front with its canvas focused, once the input watch saw it come.
    void showCanvas()
    {
        const quint64 before = activity.currentRevision();
        ASSERT_TRUE(canvas.start(QStringLiteral(TARVIK_CANVAS_WINDOW), helperEnvironment()))
            << "the canvas window did not become ready";
        ASSERT_TRUE(becomesFront(canvas.processId()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return activity.currentRevision() > before; }, 10000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto field = FocusedTextField::focused(canvas.processId());
                return field && field->role() == QStringLiteral("AXLayoutArea");
            },
            10000))
            << "the canvas never had the focus on the accessibility bus";
    }

    Reading request(qint64 pid)
    {
        auto answer = std::make_shared<std::promise<Reading>>();
        std::future<Reading> answered = answer->get_future();
        reader.request(pid, [answer](Reading reading) { answer->set_value(std::move(reading)); });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 10000));
        return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready ? answered.get() : std::nullopt;
    }

    std::optional<WritingInsertionResult> submit(const QString& text, const ScreenDraftReading& reading)
    {
        std::optional<WritingInsertionResult> result;
        reader.submit(text, reading, [&](WritingInsertionResult given) { result = given; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        return result;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    HelperProcess paster;
    HelperProcess canvas;
    X11WindowCapture capture;
    TesseractRecognizer recognizer;
    ScreenText screen {capture, recognizer, defaults, [] { return FrontApplication::shared().processIdentifier(); }};
    HelpedDesktop desktop {defaults, screen, paster};
    QObject mainContext;
    ScreenDraftReader reader {
        defaults, desktop, &activity,
        ScreenDraftReader::Threads {
            .reading = [this](ScreenDraftReader::Task task) { readings.async(std::move(task)); },
            .timeOut = [this](std::chrono::steady_clock::duration delay,
                              ScreenDraftReader::Task task) { timeOuts.asyncAfter(delay, std::move(task)); },
            .main = [this](ScreenDraftReader::Task task) { MainThread::post(std::move(task), &mainContext); },
        }};
    // Gone before the reader their tasks use; a time-out still waiting never runs.
    SerialQueue readings {"screen-draft-reader-desktop-test"};
    SerialQueue timeOuts {"screen-draft-reader-desktop-test-time-out"};
};

}

TEST_F(ScreenDraftReaderDesktopTest, ReadsTheCanvasAndPastesADraftIntoItOnce)
{
    showCanvas();
    ASSERT_FALSE(HasFatalFailure());

    const Reading reading = request(canvas.processId());

    ASSERT_TRUE(reading.has_value()) << "the canvas gave no reading";
    for (const QString& line : canvasLines) {
        EXPECT_TRUE(reading->text.split(u'\n').contains(line))
            << "not read: " << line.toStdString() << " in " << reading->text.toStdString();
    }
    EXPECT_EQ(reading->target.pid, canvas.processId());
    EXPECT_FALSE(reader.isReading());

    EXPECT_EQ(submit(QStringLiteral("with the roses"), *reading), WritingInsertionResult::submitted);
    EXPECT_TRUE(canvas.awaitLine(QStringLiteral("pasted with the roses")));
    EXPECT_EQ(submit(QStringLiteral("with the roses"), *reading), WritingInsertionResult::notAttempted);
}

TEST_F(ScreenDraftReaderDesktopTest, AKeyPressedAfterTheReadingStopsThePaste)
{
    showCanvas();
    ASSERT_FALSE(HasFatalFailure());
    const Reading reading = request(canvas.processId());
    ASSERT_TRUE(reading.has_value()) << "the canvas gave no reading";

    input.tap(QStringLiteral("FK05"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return activity.currentRevision() > reading->revision; }, 10000));

    EXPECT_EQ(submit(QStringLiteral("and more"), *reading), WritingInsertionResult::notAttempted);
    EXPECT_FALSE(canvas.awaitLine(QStringLiteral("pasted and more"), 500));
}

TEST_F(ScreenDraftReaderDesktopTest, AFocusedTextAreaIsNoCanvasAndGivesNoReading)
{
    ASSERT_TRUE(window->command(QStringLiteral("text area Thanks for the notes on the garden plan")));
    ASSERT_TRUE(window->command(QStringLiteral("focus area")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto field = FocusedTextField::focused(window->processId());
            return field && field->role() == QStringLiteral("AXTextArea");
        },
        10000));

    EXPECT_FALSE(request(window->processId()).has_value());
}
