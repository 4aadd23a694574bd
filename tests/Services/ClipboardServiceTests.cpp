#include "Services/ClipboardService.h"

#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

using Keystroke = ClipboardService::PasteKeystroke;

struct KeystrokeCase {
    const char* name;
    bool forTerminal;
    std::optional<QString> frontApp;
    Keystroke keystroke;
};

}

TEST(ClipboardServiceTest, TerminalsGetShiftInsertEverythingElseControlV)
{
    const std::vector<KeystrokeCase> cases {
        {"the field is a terminal", true, std::nullopt, Keystroke::shiftInsert},
        {"the front app is a terminal", false, QStringLiteral("XTerm"), Keystroke::shiftInsert},
        {"a terminal field in another app", true, QStringLiteral("org.gnome.texteditor"), Keystroke::shiftInsert},
        {"neither", false, QStringLiteral("org.gnome.texteditor"), Keystroke::controlV},
        {"front app unknown", false, std::nullopt, Keystroke::controlV},
    };
    for (const KeystrokeCase& example : cases) {
        EXPECT_EQ(ClipboardService::pasteKeystroke(example.forTerminal, example.frontApp), example.keystroke)
            << example.name;
    }
}

TEST(ClipboardServiceTest, AsksForAccessibilityOnceUnlessForced)
{
    TemporaryFolder folder;
    struct RequestCase {
        const char* name;
        bool isTrusted;
        const char* earlierFlag;
        bool force;
        bool asks;
    };
    const std::vector<RequestCase> cases {
        {"already trusted", true, nullptr, false, false},
        {"trusted, forced", true, nullptr, true, false},
        {"never asked", false, nullptr, false, true},
        {"asked before", false, "hasRequestedAccessibilityPermission", false, false},
        {"warned before", false, "hasShownAccessibilityWarning", false, false},
        {"asked before, forced", false, "hasRequestedAccessibilityPermission", true, true},
    };
    for (const RequestCase& example : cases) {
        DefaultsStore defaults(folder.filePath(QString::fromUtf8(example.name) + QStringLiteral(".json")));
        if (example.earlierFlag) {
            defaults.setValue(QString::fromUtf8(example.earlierFlag), true);
        }
        int prompts = 0;
        ClipboardService service(
            defaults, nullptr, [&] { return example.isTrusted; }, [&] { ++prompts; });
        service.requestAccessibilityPermission(example.force);
        EXPECT_EQ(prompts, example.asks ? 1 : 0) << example.name;
        EXPECT_EQ(defaults.boolValue(QStringLiteral("hasRequestedAccessibilityPermission")),
                  example.asks
                      || QString::fromUtf8(example.earlierFlag ? example.earlierFlag : "")
                          == QLatin1String("hasRequestedAccessibilityPermission"))
            << example.name;
    }
}

TEST(ClipboardServiceTest, CopyLeavesOnlyTheTextEvenWhenEmpty)
{
    TemporaryFolder folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    ClipboardService service(defaults);
    LogCapture log;
    service.copy(QStringLiteral("first ✓"));
    service.copy(QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    EXPECT_FALSE(log.contains(QStringLiteral("Clipboard write verification failed")));
}
