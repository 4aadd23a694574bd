#include "Platform/X11/AppIdentityEvidence.h"

#include <gtest/gtest.h>

TEST(AppIdentityEvidenceTest, TheDesktopIdComesFirstThenTheWindowClassThenTheExecutable)
{
    struct Case {
        const char* name;
        AppIdentityEvidence evidence;
        std::optional<QString> identifier;
    };
    const auto text = [](const char* value) { return std::optional<QString>(QString::fromUtf8(value)); };
    const Case cases[] = {
        {"a GTK application id",
         {text("org.gnome.TextEditor"), {}, {}, {}, text("Gnome-text-editor"), text("gnome-text-editor")},
         QStringLiteral("org.gnome.TextEditor")},
        {"a KDE desktop file name",
         {{}, text("org.kde.kate"), {}, {}, text("kate"), {}},
         QStringLiteral("org.kde.kate")},
        {"a Flatpak app",
         {{}, {}, text("org.mozilla.firefox"), {}, text("firefox"), {}},
         QStringLiteral("org.mozilla.firefox")},
        {"a launched desktop file path",
         {{}, {}, {}, text("/usr/share/applications/mousepad.desktop"), text("Mousepad"), {}},
         QStringLiteral("mousepad")},
        {"the window class, lower-cased", {{}, {}, {}, {}, text("XTerm"), text("xterm")}, QStringLiteral("xterm")},
        {"a blank class falls through to the executable",
         {{}, {}, {}, {}, text("  "), text("kitty")},
         QStringLiteral("kitty")},
        {"nothing known", {}, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.evidence.identifier(), test.identifier);
    }
}
