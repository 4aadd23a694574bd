#include "Platform/X11/X11InputMonitors.h"

#include "Platform/X11/XTestKeyboard.h"

#include "Services/Input/SwallowedKeys.h"
#include "Support/InputActivityDesktopFixture.h"
#include "Support/KeyGrab.h"

#include <QWindow>

namespace {

class InputActivityDesktopTest : public InputActivityDesktopFixture {
protected:
    bool revisionBecomes(quint64 revision)
    {
        return QTest::qWaitFor([&] { return activity.currentRevision() == revision; }, 10000);
    }
};

}

TEST_F(InputActivityDesktopTest, KeysWheelAndActivationOfAnotherAppEachCountOnce)
{
    input.tap("AC01");
    ASSERT_TRUE(revisionBecomes(1));
    const InputActivity::Latest afterKey = activity.latest();
    EXPECT_TRUE(afterKey.key.isValid());
    EXPECT_FALSE(afterKey.mouse.isValid());

    input.click(4);
    ASSERT_TRUE(revisionBecomes(2));
    const InputActivity::Latest afterWheel = activity.latest();
    EXPECT_EQ(afterWheel.key, afterKey.key);
    EXPECT_TRUE(afterWheel.mouse.isValid());

    FieldWindowProcess second;
    ASSERT_TRUE(second.failure().isEmpty()) << second.failure().toStdString();
    ASSERT_TRUE(revisionBecomes(3));
    EXPECT_EQ(activity.latest().key, afterWheel.key);
    EXPECT_EQ(activity.latest().mouse, afterWheel.mouse);
}

TEST_F(InputActivityDesktopTest, ModifiersAloneAndTypingInTarvikCountNothing)
{
    input.tap("LFSH");
    input.tap("RALT");
    // A counted key behind them shows they were seen and passed over.
    input.tap("AC01");
    ASSERT_TRUE(revisionBecomes(1));

    QWindow own;
    own.show();
    own.requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &own; }, 10000));
    int keysSeen = 0;
    QObject::connect(&X11RawInputReader::shared(), &RawInputSource::rawInput, &own,
                     [&](const RawInputEvent& event) { keysSeen += event.kind == RawInputEvent::Kind::keyPress; });
    input.tap("AC01");
    ASSERT_TRUE(QTest::qWaitFor([&] { return keysSeen == 1; }, 10000));
    own.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == nullptr; }, 10000));
    input.tap("AC02");
    ASSERT_TRUE(revisionBecomes(2)) << activity.currentRevision();
    QTest::qWait(200);
    EXPECT_EQ(activity.currentRevision(), 2u);
}

TEST_F(InputActivityDesktopTest, TheKeyTarvikTapsUnderAModifierDictationKeyCountsNothing)
{
    XTestKeyboard keyboard;
    ASSERT_NE(keyboard.tapInertKey(), 0) << "the keymap has no key without a symbol";
    // A counted key behind it shows it was seen and passed over.
    input.tap("AC01");
    ASSERT_TRUE(revisionBecomes(1));
    QTest::qWait(200);
    EXPECT_EQ(activity.currentRevision(), 1u);
}

TEST_F(InputActivityDesktopTest, AGrabbedKeyCountsOnlyWhenItsOwnerPassesItOn)
{
    const std::uint8_t tab = input.keycode(QStringLiteral("TAB"));
    const KeyGrab grab(tab);
    ASSERT_TRUE(grab.failure().isEmpty()) << grab.failure().toStdString();
    const SwallowedKeys::Combination grabbed {.keycode = tab, .modifiers = 0};
    SwallowedKeys::shared().add(grabbed);
    input.key(QStringLiteral("TAB"), true);
    EXPECT_TRUE(QTest::qWaitFor([] { return SwallowedKeys::shared().isHeld(); }, 10000));
    input.key(QStringLiteral("TAB"), false);
    EXPECT_TRUE(QTest::qWaitFor([] { return !SwallowedKeys::shared().isHeld(); }, 10000));
    SwallowedKeys::shared().remove(grabbed);
    EXPECT_EQ(activity.currentRevision(), 0u);

    activity.noteKey();
    EXPECT_EQ(activity.currentRevision(), 1u);
}

TEST_F(InputActivityDesktopTest, StartingAgainInstallsNothingMoreAndKeysStillReachOtherWatchers)
{
    std::optional<bool> reported;
    activity.start([&](bool isWatched) { reported = isWatched; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.has_value(); }, 10000));
    EXPECT_EQ(reported, true);
    int keysSeen = 0;
    QObject context;
    QObject::connect(&X11RawInputReader::shared(), &RawInputSource::rawInput, &context,
                     [&](const RawInputEvent& event) { keysSeen += event.kind == RawInputEvent::Kind::keyPress; });
    input.tap(QStringLiteral("AC01"));
    ASSERT_TRUE(revisionBecomes(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return keysSeen == 1; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(activity.currentRevision(), 1u);
}
