#pragma once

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

// The screen draft reader over the live desktop, reading the canvas window (tests/Helpers) under
// the window manager through the real focus tracker, capture, recogniser and input watch, with
// screen reading, consent and suggestions given in a store of the test's own. Keys come through
// XTest.
class CanvasEditorDesktopFixture : public InputActivityDesktopFixture {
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

    // Capture and recognition under the sanitizers on a loaded machine can outlast the reader's
    // four seconds. The deadline is the fake-clock tests' subject; here the reading itself is, so
    // the reader's time runs at a fifth of its speed, its clock and its time-out alike.
    static constexpr int readerSlowdown = 5;
    static constexpr int readingWaitMilliseconds = 30000;
    static std::chrono::steady_clock::time_point readerClock()
    {
        static const auto origin = std::chrono::steady_clock::now();
        return origin + (std::chrono::steady_clock::now() - origin) / readerSlowdown;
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
            .timeOut =
                [this](std::chrono::steady_clock::duration delay, ScreenDraftReader::Task task) {
                    timeOuts.asyncAfter(delay * readerSlowdown, std::move(task));
                },
            .main = [this](ScreenDraftReader::Task task) { MainThread::post(std::move(task), &mainContext); },
        },
        readerClock};
    // Gone before the reader their tasks use; a time-out still waiting never runs.
    SerialQueue readings {"screen-draft-reader-desktop-test"};
    SerialQueue timeOuts {"screen-draft-reader-desktop-test-time-out"};
};
