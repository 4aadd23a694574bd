#include "Platform/X11/AppIdentity.h"

#include "Models/WritingContextSettings.h"
#include "Platform/Desktop/DesktopApps.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Support/FieldWindowProcess.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

TEST(AppIdentityDesktopTest, AnAppLeftOutFromTheListIsRefusedWhenOneOfItsWindowsIsIdentified)
{
    FieldWindowProcess window;
    ASSERT_TRUE(window.failure().isEmpty()) << window.failure().toStdString();
    TemporaryFolder nothingInstalled;
    DesktopApps noApps([&] { return QStringList {nothingInstalled.path()}; });
    AppIdentity unlisted(X11ClientWindows::shared(), noApps);
    const AppIdentityEvidence evidence = unlisted.evidence(window.processId());
    ASSERT_TRUE(evidence.windowClass.has_value());

    WritingContextSettings settings;
    settings.excludedBundleIdentifiers = {QStringLiteral("org.example.PICKED")};
    ASSERT_FALSE(settings.excludes(unlisted.identifier(window.processId())));

    struct Case {
        const char* name;
        QString entry;
    };
    const Case cases[] = {
        {"by its StartupWMClass", QStringLiteral("StartupWMClass=%1\nExec=picked\n").arg(*evidence.windowClass)},
        {"by the program it runs", QStringLiteral("Exec=%1 --new-window\n").arg(QStringLiteral(TARVIK_FIELD_WINDOW))},
    };
    for (const Case& example : cases) {
        TemporaryFolder installed;
        installed.writeFile(
            QStringLiteral("applications/org.example.Picked.desktop"),
            (QStringLiteral("[Desktop Entry]\nType=Application\nName=Picked Editor\n") + example.entry).toUtf8());
        DesktopApps apps([&] { return QStringList {installed.path()}; });
        AppIdentity identity(X11ClientWindows::shared(), apps);

        EXPECT_EQ(identity.identifier(window.processId()), QStringLiteral("org.example.Picked")) << example.name;
        EXPECT_TRUE(settings.excludes(identity.identifier(window.processId()))) << example.name;
        EXPECT_EQ(identity.name(window.processId()), QStringLiteral("Picked Editor")) << example.name;
    }
}
