#include "Platform/Desktop/SystemSettingsLinks.h"

#include "Support/TemporaryFolder.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Pane = SystemSettingsLinks::Pane;

// Settings programs as stubs on a search path of the test's own; each writes its arguments to
// a file named after it.
class SystemSettingsLinksTest : public testing::Test {
protected:
    void install(const QString& program)
    {
        const QString path = folder.filePath(QStringLiteral("bin/") + program);
        folder.writeFile(QStringLiteral("bin/") + program,
                         QStringLiteral("#!/bin/sh\necho \"$@\" > '%1.ran'\n").arg(path).toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    SystemSettingsLinks links(const QString& desktop)
    {
        return SystemSettingsLinks(desktop, {folder.filePath(QStringLiteral("bin"))});
    }
    QString program(const QString& name) { return folder.filePath(QStringLiteral("bin/") + name); }

    TemporaryFolder folder;
};

}

TEST_F(SystemSettingsLinksTest, TheRunningDesktopsProgramComesFirstThenTheTablesOrder)
{
    install(QStringLiteral("gnome-control-center"));
    install(QStringLiteral("systemsettings"));
    install(QStringLiteral("pavucontrol"));

    struct Case {
        const char* desktop;
        Pane pane;
        const char* program;
        QStringList arguments;
    };
    const Case cases[] {
        {"KDE", Pane::sound, "systemsettings", {"kcm_pulseaudio"}},
        {"ubuntu:GNOME", Pane::sound, "gnome-control-center", {"sound"}},
        {"XFCE", Pane::sound, "pavucontrol", {}},
        {"X-Cinnamon", Pane::sound, "gnome-control-center", {"sound"}},
        {"", Pane::accessibility, "gnome-control-center", {"universal-access"}},
        {"kde", Pane::accessibility, "systemsettings", {"kcm_access"}},
    };
    for (const Case& each : cases) {
        const std::optional<SystemSettingsLinks::Command> command = links(each.desktop).command(each.pane);
        ASSERT_TRUE(command) << each.desktop;
        EXPECT_EQ(command->program, program(each.program)) << each.desktop;
        EXPECT_EQ(command->arguments, each.arguments) << each.desktop;
    }
}

TEST_F(SystemSettingsLinksTest, AnyDesktopFallsBackToTheMixerAndNoneInstalledOffersNothing)
{
    EXPECT_FALSE(links(QStringLiteral("GNOME")).canOpen(Pane::sound));
    EXPECT_FALSE(SystemSettingsLinks(QStringLiteral("GNOME"), {}).canOpen(Pane::sound))
        << "an empty search path never falls back to the process's own";

    install(QStringLiteral("pavucontrol"));
    EXPECT_TRUE(links(QStringLiteral("GNOME")).canOpen(Pane::sound));
    EXPECT_FALSE(links(QStringLiteral("GNOME")).canOpen(Pane::accessibility));
}

TEST_F(SystemSettingsLinksTest, OpeningStartsTheProgramWithItsFixedArguments)
{
    install(QStringLiteral("systemsettings"));
    ASSERT_TRUE(links(QStringLiteral("KDE")).open(Pane::sound));
    const QString ran = program(QStringLiteral("systemsettings")) + QStringLiteral(".ran");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile(ran).size() > 0; }, 5000));
    QFile file(ran);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kcm_pulseaudio\n");
}
