#include "App/DictationKeyMonitor.h"
#include "App/FakeDictationRecorder.h"
#include "Platform/X11/X11RawInputReader.h"
#include "Support/FakeInput.h"
#include "Support/FieldWindowFixture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

// The default dictation key, Right Alt, held over a window whose menu bar takes the focus on a
// lone Alt tap, as browsers do: the field the user dictates into must keep the focus.
class LoneModifierDesktopTest : public FieldWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input.isAvailable()) << "needs an X display with XTest";
        ASSERT_NO_FATAL_FAILURE(FieldWindowFixture::SetUp());
        ASSERT_TRUE(window->command(QStringLiteral("altmenu")));
        ASSERT_TRUE(focusedField(QStringLiteral("Plain field")));
        monitor.setRecorderControl(&recorder);
        monitor.setupHotkeyMonitoring();
    }

    // One dictation's worth of the key: held, then let go.
    void holdDictationKey()
    {
        input.key(QStringLiteral("RALT"), true);
        QTest::qWait(300);
        input.key(QStringLiteral("RALT"), false);
        QTest::qWait(200);
    }

    bool fieldKeepsFocus()
    {
        const auto field = FocusedTextField::focused(window->processId());
        return field && client.name(field->element()) == QStringLiteral("Plain field");
    }

    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
    FakeInput input;
    X11RawInputReader reader;
    FakeDictationRecorder recorder;
    DictationKeyMonitor monitor {reader, store, [] { return false; }};
};

TEST_F(LoneModifierDesktopTest, TheFieldKeepsTheFocusThroughTenDictationsWithTheInertKey)
{
    XTestKeyboard keyboard;
    monitor.setLoneModifierMask([&keyboard] { return keyboard.tapInertKey(); });
    for (int dictation = 1; dictation <= 10; ++dictation) {
        holdDictationKey();
        ASSERT_EQ(recorder.requests.count(QStringLiteral("start")), dictation) << "the inert key was taken for a combination";
        ASSERT_TRUE(fieldKeepsFocus()) << "the menu bar took the focus at dictation " << dictation;
    }
}

// The window behaves as the browsers do: without the inert key, one press loses the field.
TEST_F(LoneModifierDesktopTest, WithoutTheInertKeyALoneAltTapTakesTheFocus)
{
    holdDictationKey();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fieldKeepsFocus(); }, 5000));
}

}
