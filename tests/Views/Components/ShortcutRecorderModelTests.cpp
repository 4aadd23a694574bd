#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Components/ShortcutRecorderModel.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A recorder over defaults in a temporary folder whose suspending and applying are logged with
// the keys stored at that moment.
class ShortcutRecorderModelTest : public testing::Test {
protected:
    QString stored() const { return defaults.stringValue(name).value_or(QStringLiteral("<default>")); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    const QString name = QStringLiteral("draftShortcut");
    QStringList log;
    ShortcutRecorderModel recorder {{.defaults = defaults,
                                     .name = name,
                                     .defaultSequence = QStringLiteral("Ctrl+Alt+Tab"),
                                     .suspend = [this] { log.append("suspend " + stored()); },
                                     .apply = [this] { log.append("apply " + stored()); }}};
};

}

TEST_F(ShortcutRecorderModelTest, ACombinationNeedsCtrlAltOrSuperUnlessItsKeyIsAFunctionKey)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString expected; // empty: refused
    };
    const Case cases[] = {
        {"Ctrl+Alt+K", Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+K"},
        {"Super+Space", Qt::Key_Space, Qt::MetaModifier, "Meta+Space"},
        {"F5 alone", Qt::Key_F5, Qt::NoModifier, "F5"},
        {"Ctrl+Shift+Tab, which arrives as Backtab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
         "Ctrl+Shift+Tab"},
        {"Shift+A", Qt::Key_A, Qt::ShiftModifier, ""},
        {"A alone", Qt::Key_A, Qt::NoModifier, ""},
        {"Tab alone", Qt::Key_Tab, Qt::NoModifier, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.remove(name);
        log.clear();
        recorder.startRecording();
        EXPECT_TRUE(recorder.press(c.key, int(c.modifiers)));
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(recorder.isRecording());
            EXPECT_EQ(recorder.refusal(), "Hold Ctrl, Alt or Super with the key.");
            EXPECT_EQ(log, QStringList {"suspend <default>"});
            recorder.cancelRecording();
            EXPECT_EQ(stored(), "<default>");
        } else {
            EXPECT_FALSE(recorder.isRecording());
            EXPECT_EQ(stored(), c.expected);
            EXPECT_EQ(log, (QStringList {"suspend <default>", "apply " + c.expected}));
        }
    }
}

TEST_F(ShortcutRecorderModelTest, ModifiersWaitForTheKeyAndEscapeCancelsWithoutAChange)
{
    EXPECT_EQ(recorder.shortcutText(), "Ctrl+Alt+Tab");
    EXPECT_FALSE(recorder.press(Qt::Key_K, int(Qt::ControlModifier))) << "not recording";
    recorder.startRecording();
    EXPECT_TRUE(recorder.press(Qt::Key_Control, int(Qt::ControlModifier)));
    EXPECT_TRUE(recorder.press(Qt::Key_Alt, int(Qt::ControlModifier | Qt::AltModifier)));
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_TRUE(recorder.press(Qt::Key_Escape, int(Qt::NoModifier)));
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(stored(), "<default>");
    EXPECT_EQ(log, (QStringList {"suspend <default>", "apply <default>"}));
}

TEST_F(ShortcutRecorderModelTest, ClearingStoresNoShortcutBeforeApplyingIt)
{
    recorder.clear();
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(recorder.shortcutText(), "");
    EXPECT_EQ(log, QStringList {"apply "});
}

TEST_F(ShortcutRecorderModelTest, RecordingLeftUnfinishedIsCancelledWhenTheRecorderGoes)
{
    auto unfinished = std::make_unique<ShortcutRecorderModel>(
        ShortcutRecorderModel::Collaborators {.defaults = defaults,
                                              .name = name,
                                              .defaultSequence = QStringLiteral("Ctrl+Alt+Tab"),
                                              .suspend = [this] { log.append("suspend " + stored()); },
                                              .apply = [this] { log.append("apply " + stored()); }});
    unfinished->startRecording();
    unfinished.reset();
    EXPECT_EQ(log, (QStringList {"suspend <default>", "apply <default>"}));
}
