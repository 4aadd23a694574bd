#include "Views/Screens/Settings/ShortcutsSettingsTabModel.h"

#include "Views/Screens/Rewriting/SampleRewritingSettings.h"

#include <gtest/gtest.h>

TEST(ShortcutsSettingsTabModelTest, TheKeyLabelAndModeSentenceReadTheStoredSettingsWithTheirDefaults)
{
    struct Case {
        std::optional<QString> key;
        std::optional<int> mode;
        const char* label;
        const char* sentence;
    };
    const char* hold = "Hold the dictation key while you speak, and let go when you are done.";
    const char* press = "Press the dictation key to start dictating, and press it again to stop.";
    const Case cases[] = {
        {std::nullopt, std::nullopt, "Right Alt", hold},
        {QStringLiteral("capsLock"), 0, "Right Alt", hold},
        {QStringLiteral("leftControl"), 1, "Left Ctrl", press},
        {QStringLiteral("fn"), 7, "Fn", press},
    };
    for (const Case& c : cases) {
        SampleRewritingSettings settings;
        if (c.key) {
            settings.defaults.setValue(QStringLiteral("selectedHotkey"), *c.key);
        }
        if (c.mode) {
            settings.defaults.setValue(QStringLiteral("recordingMode"), *c.mode);
        }
        ShortcutsSettingsTabModel tab(*settings.model, settings.defaults);
        EXPECT_EQ(tab.hotkeyNames().value(tab.hotkeyIndex()), QString::fromLatin1(c.label)) << c.label;
        EXPECT_EQ(tab.modeSentence(), QString::fromLatin1(c.sentence)) << c.label;
        EXPECT_EQ(tab.showsFnAdvice(), c.key == QStringLiteral("fn")) << c.label;
        EXPECT_EQ(settings.defaults.stringValue(QStringLiteral("selectedHotkey")), c.key) << "showing writes nothing";
    }
}
