#include "App/DictationKeyMonitor.h"
#include "App/FakeDictationRecorder.h"
#include "Models/HotkeyOption.h"
#include "Platform/X11/X11RawInputReader.h"
#include "Support/FakeInput.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/MainThread.h"

#include <QSemaphore>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Route = DictationKeyMonitor::Route;
using Kind = RawInputEvent::Kind;

RawInputEvent event(Kind kind, std::uint32_t detail, bool isModifier)
{
    RawInputEvent result;
    result.kind = kind;
    result.detail = detail;
    result.isModifier = isModifier;
    return result;
}

}

TEST(DictationKeyMonitorRouteTest, OnlyTheChosenKeyAndNonModifierPressesMatter)
{
    constexpr std::uint32_t rightAlt = 108;
    struct Case {
        const char* name;
        RawInputEvent event;
        std::optional<std::uint32_t> dictationKeycode;
        Route expected;
    };
    const Case cases[] = {
        {"dictation key down", event(Kind::keyPress, rightAlt, true), rightAlt, Route::dictationKeyDown},
        {"dictation key up", event(Kind::keyRelease, rightAlt, true), rightAlt, Route::dictationKeyUp},
        {"left Alt is another modifier", event(Kind::keyPress, 64, true), rightAlt, Route::ignored},
        {"Shift touched", event(Kind::keyPress, 50, true), rightAlt, Route::ignored},
        {"a letter", event(Kind::keyPress, 26, false), rightAlt, Route::otherKeyDown},
        {"a letter's release", event(Kind::keyRelease, 26, false), rightAlt, Route::ignored},
        {"a click", event(Kind::buttonPress, 1, false), rightAlt, Route::ignored},
        {"fn has no key: letters still count", event(Kind::keyPress, 26, false), std::nullopt, Route::otherKeyDown},
        {"fn has no key: nothing is the dictation key", event(Kind::keyPress, rightAlt, true), std::nullopt,
         Route::ignored},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DictationKeyMonitor::route(c.event, c.dictationKeycode), c.expected) << c.name;
    }
}

class DictationKeyMonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!input.isAvailable()) {
            GTEST_SKIP() << "needs an X display with XTest (run under scripts/with-desktop-session.sh)";
        }
        monitor.setRecorderControl(&recorder);
        monitor.setupHotkeyMonitoring();
    }

    bool settle(qsizetype requests)
    {
        const bool reached = QTest::qWaitFor([&] { return recorder.requests.size() >= requests; }, 5000);
        QTest::qWait(150);
        return reached;
    }

    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
    FakeInput input;
    X11RawInputReader reader;
    FakeDictationRecorder recorder;
    DictationKeyMonitor monitor {reader, store, [this] { return recorder.isRecording; }};
};

TEST_F(DictationKeyMonitorTest, RightAltDownAndUpReachTheMachineAsOnePressAndOneRelease)
{
    input.key(QStringLiteral("RALT"), true);
    QTest::qWait(100);
    input.key(QStringLiteral("RALT"), false);

    ASSERT_TRUE(settle(2));
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop"}));
}

TEST_F(DictationKeyMonitorTest, ShiftWhileHeldIsPartOfTheDictationButALetterCancelsIt)
{
    input.key(QStringLiteral("RALT"), true);
    input.tap(QStringLiteral("LFSH"));
    QTest::qWait(100);
    input.key(QStringLiteral("RALT"), false);
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop"}));

    QTest::qWait(100);
    input.key(QStringLiteral("RALT"), true);
    input.tap(QStringLiteral("AD03"));
    QTest::qWait(100);
    input.key(QStringLiteral("RALT"), false);
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop", "start", "cancel"}));
}

TEST_F(DictationKeyMonitorTest, AnotherChoiceTakesEffectAtTheNextEvent)
{
    store.setValue(HotkeySettings::selectedHotkeyKey, QStringLiteral("leftControl"));

    input.tap(QStringLiteral("RALT"));
    QTest::qWait(100);
    input.key(QStringLiteral("LCTL"), true);
    QTest::qWait(100);
    input.key(QStringLiteral("LCTL"), false);

    ASSERT_TRUE(settle(2));
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop"}));
}

TEST_F(DictationKeyMonitorTest, TheMicrophoneOpensAtThePressBeforeTheStartAndIsLetGoAtTheReleaseOrACombination)
{
    // Opened on the reading thread, and noted on the main thread ahead of the press it came with.
    monitor.setCaptureAhead({
        .open = [this] { MainThread::post([this] { recorder.requests << QStringLiteral("open"); }); },
        .release = [this] { recorder.requests << QStringLiteral("release"); },
    });
    input.key(QStringLiteral("RALT"), true);
    QTest::qWait(100);
    input.key(QStringLiteral("RALT"), false);
    ASSERT_TRUE(settle(4));
    EXPECT_EQ(recorder.requests, (QStringList {"open", "start", "stop", "release"}));

    input.key(QStringLiteral("RALT"), true);
    input.tap(QStringLiteral("AD03"));
    QTest::qWait(100);
    input.key(QStringLiteral("RALT"), false);
    input.tap(QStringLiteral("AD03"));
    ASSERT_TRUE(settle(8));
    EXPECT_EQ(recorder.requests,
              (QStringList {"open", "start", "stop", "release", "open", "start", "cancel", "release"}));
}

TEST_F(DictationKeyMonitorTest, TheMicrophoneOpensAtThePressWhileTheMainThreadIsBusy)
{
    QSemaphore opened;
    monitor.setCaptureAhead({.open = [&] { opened.release(); }, .release = [] {}});
    input.key(QStringLiteral("RALT"), true);
    // The main thread is kept from its events, as by a long piece of other work.
    EXPECT_TRUE(opened.tryAcquire(1, 10000)) << "the press waited for the main thread";
    input.key(QStringLiteral("RALT"), false);
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop"}));
}
