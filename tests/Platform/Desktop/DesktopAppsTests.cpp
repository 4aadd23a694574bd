#include "Platform/Desktop/DesktopApps.h"

#include "Support/TemporaryFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// $XDG_DATA_HOME and two $XDG_DATA_DIRS folders in a temporary folder, set for the test's run.
class DesktopAppsTest : public testing::Test {
protected:
    DesktopAppsTest()
        : savedHome_(qgetenv("XDG_DATA_HOME"))
        , savedDirs_(qgetenv("XDG_DATA_DIRS"))
    {
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS",
                (folder.filePath(QStringLiteral("local")) + ':' + folder.filePath(QStringLiteral("system"))).toUtf8());
    }
    ~DesktopAppsTest() override
    {
        qputenv("XDG_DATA_HOME", savedHome_);
        qputenv("XDG_DATA_DIRS", savedDirs_);
    }

    // An application entry with these lines after its type.
    void install(const char* dataFolder, const QString& id, const QString& lines)
    {
        folder.writeFile(QStringLiteral("%1/applications/%2.desktop").arg(QString::fromLatin1(dataFolder), id),
                         (QStringLiteral("[Desktop Entry]\nType=Application\n") + lines).toUtf8());
    }

    TemporaryFolder folder;
    DesktopApps apps {DesktopApps::defaultDataFolders, QStringLiteral("nb_NO")};

private:
    QByteArray savedHome_;
    QByteArray savedDirs_;
};

std::optional<QString> nameOf(DesktopApps& apps, const char* id)
{
    const std::optional<DesktopApp> app = apps.app(QString::fromLatin1(id));
    return app ? std::optional(app->name) : std::nullopt;
}

}

TEST_F(DesktopAppsTest, TheEarliestFolderHoldingAnIdDecidesItAndAHiddenEntryRemovesIt)
{
    install("system", "org.example.Mail", "Name=System Mail\n");
    install("local", "org.example.Mail", "Name=Local Mail\n");
    install("system", "org.example.Notes", "Name=Notes\n");
    install("home", "org.example.Notes", "Name=Notes\nHidden=true\n");
    install("system", "org.example.Chat", "Name=System Chat\n");
    install("home", "ORG.EXAMPLE.CHAT", "Name=My Chat\n");
    folder.writeFile(QStringLiteral("system/applications/org.example.Web.desktop"),
                     "[Desktop Entry]\nType=Link\nName=A link\nURL=https://example.org\n");

    EXPECT_EQ(nameOf(apps, "org.example.Mail"), QStringLiteral("Local Mail"));
    EXPECT_EQ(nameOf(apps, "org.example.Notes"), std::nullopt) << "hidden by the user's own entry";
    EXPECT_EQ(nameOf(apps, "org.example.web"), std::nullopt) << "a link is no app";
    EXPECT_EQ(nameOf(apps, "org.example.chat"), QStringLiteral("My Chat")) << "ids compare without case";
    QStringList ids;
    for (const DesktopApp& app : apps.apps()) {
        ids << app.id;
    }
    EXPECT_EQ(ids, (QStringList {"org.example.Mail", "ORG.EXAMPLE.CHAT"})) << "by name, one entry per id";
}

TEST_F(DesktopAppsTest, NamesAreReadInTheUsersLanguageAndNoDisplayAppsAreKnownButNotShown)
{
    install("system", "org.example.Editor", "Name=Editor\nName[nb]=Redigering\nName[de]=Bearbeiter\n");
    install("system", "org.example.Player", "Name=Player\nName[nb_NO]=Spiller\nName[nb]=Avspiller\n");
    install("system", "org.example.Viewer", "Name=Viewer\nName[sr@latin]=Pregled\n");
    install("system", "org.example.Helper", "Name=Helper\\sTool\nNoDisplay=true\n");

    EXPECT_EQ(nameOf(apps, "org.example.Editor"), QStringLiteral("Redigering"));
    EXPECT_EQ(nameOf(apps, "org.example.Player"), QStringLiteral("Spiller"));
    EXPECT_EQ(nameOf(apps, "org.example.Viewer"), QStringLiteral("Viewer"));
    DesktopApps serbian(DesktopApps::defaultDataFolders, QStringLiteral("sr_RS@latin"));
    EXPECT_EQ(nameOf(serbian, "org.example.Viewer"), QStringLiteral("Pregled"));

    const std::optional<DesktopApp> helper = apps.app(QStringLiteral("org.example.Helper"));
    ASSERT_TRUE(helper.has_value());
    EXPECT_EQ(helper->name, QStringLiteral("Helper Tool"));
    EXPECT_FALSE(helper->isShown);
    EXPECT_TRUE(apps.app(QStringLiteral("org.example.Editor"))->isShown);
}

TEST_F(DesktopAppsTest, AWindowIsMappedByItsClassThenAnIdOfThatNameThenTheOnlyEntryRunningItsProgram)
{
    install("system", "org.example.Mail", "Name=Mail\nStartupWMClass=Mailer\nExec=/usr/bin/mailer %U\n");
    install("system", "scribble", "Name=Scribble\nExec=scribble-bin\n");
    install("system", "org.example.Sheets", "Name=Sheets\nExec=\"/opt/office suite/office\" --sheets %F\n");
    install("system", "org.example.Slides", "Name=Slides\nExec=\"/opt/office suite/office\" --slides\n");
    install("system", "org.example.Draw", "Name=Draw\nExec=/opt/draw/draw-app\n");

    struct Case {
        std::optional<QString> windowClass;
        std::optional<QString> executable;
        std::optional<QString> app;
    };
    const Case cases[] = {
        {QStringLiteral("Mailer"), QStringLiteral("other"), QStringLiteral("org.example.Mail")},
        {QStringLiteral("mailer"), std::nullopt, QStringLiteral("org.example.Mail")},
        {QStringLiteral("Scribble"), std::nullopt, QStringLiteral("scribble")},
        {QStringLiteral("DrawWindow"), QStringLiteral("draw-app"), QStringLiteral("org.example.Draw")},
        {std::nullopt, QStringLiteral("office"), std::nullopt}, // two entries start it
        {QStringLiteral("Unknown"), QStringLiteral("unknown"), std::nullopt},
    };
    for (const Case& example : cases) {
        EXPECT_EQ(apps.windowApp(example.windowClass, example.executable), example.app)
            << example.windowClass.value_or("-").toStdString() << " " << example.executable.value_or("-").toStdString();
    }
}

TEST_F(DesktopAppsTest, AnAppInstalledLaterIsKnownAtTheNextQuestion)
{
    install("system", "org.example.Mail", "Name=Mail\n");
    ASSERT_EQ(apps.apps().size(), 1u);
    install("home", "org.example.Chat", "Name=Chat\n");
    EXPECT_EQ(nameOf(apps, "org.example.Chat"), QStringLiteral("Chat"));
}
