#include "Platform/X11/X11ShortcutRegistrar.h"
#include "Platform/X11/XTestKeyboard.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QProcess>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString name = QStringLiteral("writingDraftShortcut");

class X11ShortcutRegistrarDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!keyboard.isAvailable()) {
            GTEST_SKIP() << "needs an X display with XTest (run under scripts/with-desktop-session.sh)";
        }
        registrar.onKeyDown(name, [this] { ++presses; });
    }

    bool pressDraftKeys() { return keyboard.pressChord({XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_Tab}); }

    // Lets the server deliver what was sent.
    void settle() { QTest::qWait(300); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    X11ShortcutRegistrar registrar {defaults, {{name, QStringLiteral("Ctrl+Alt+Tab")}}};
    XTestKeyboard keyboard;
    int presses = 0;
};

}

TEST_F(X11ShortcutRegistrarDesktopTest, AnEnabledShortcutCallsItsHandlerOncePerPressAndADisabledOneIsLetGo)
{
    registrar.enable(name);
    ASSERT_TRUE(registrar.isRegistered(name));
    ASSERT_TRUE(pressDraftKeys());
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses == 1; }, 5000));
    settle();
    EXPECT_EQ(presses, 1);

    registrar.disable(name);
    EXPECT_FALSE(registrar.isRegistered(name));
    ASSERT_TRUE(pressDraftKeys());
    settle();
    EXPECT_EQ(presses, 1);
    X11ShortcutGrab other;
    EXPECT_TRUE(other.grab(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Tab)))
        << "the keys were not let go for other programs";
}

TEST_F(X11ShortcutRegistrarDesktopTest, KeysAnotherProgramHoldsLeaveTheShortcutUnregistered)
{
    X11ShortcutGrab other;
    ASSERT_TRUE(other.grab(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Tab)));
    registrar.enable(name);
    EXPECT_FALSE(registrar.isRegistered(name));
    ASSERT_TRUE(pressDraftKeys());
    settle();
    EXPECT_EQ(presses, 0);
}

TEST_F(X11ShortcutRegistrarDesktopTest, TheRecordedKeysAreReadWhenEnabledAndNoneMeansNoGrab)
{
    defaults.setValue(name, QStringLiteral("Ctrl+Shift+D"));
    registrar.enable(name);
    ASSERT_TRUE(registrar.isRegistered(name));
    ASSERT_TRUE(keyboard.pressChord({XKB_KEY_Control_L, XKB_KEY_Shift_L, XKB_KEY_d}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses == 1; }, 5000));
    ASSERT_TRUE(pressDraftKeys());
    settle();
    EXPECT_EQ(presses, 1);

    defaults.setValue(name, QString());
    registrar.enable(name);
    EXPECT_FALSE(registrar.isRegistered(name));
}

TEST_F(X11ShortcutRegistrarDesktopTest, TheShortcutFollowsItsKeyToAnotherKeycodeAfterAKeymapChange)
{
    const auto layout = [](const QString& code) {
        return QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), code});
    };
    // On a French keyboard Q sits where A is on an American one.
    defaults.setValue(name, QStringLiteral("Ctrl+Alt+Q"));
    registrar.enable(name);
    ASSERT_TRUE(registrar.isRegistered(name));
    ASSERT_EQ(layout(QStringLiteral("fr")), 0);
    settle();
    EXPECT_TRUE(registrar.isRegistered(name));
    XTestKeyboard french;
    const bool pressed = french.pressChord({XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_q});
    EXPECT_TRUE(pressed && QTest::qWaitFor([&] { return presses == 1; }, 5000));
    ASSERT_EQ(layout(QStringLiteral("us")), 0);
    settle();
    XTestKeyboard american;
    ASSERT_TRUE(american.pressChord({XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_q}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses == 2; }, 5000));
}
