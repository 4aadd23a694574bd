#include "Support/TemporaryFolder.h"
#include "Utilities/AppEnvironment.h"

#include <gtest/gtest.h>

TEST(AppEnvironment, FolderNameFollowsTheAppId)
{
    EXPECT_EQ(AppEnvironment::dataFolderName("no.kelmora.tarvik.dev"), "Tarvik-Dev");
    for (const char* other : {"no.kelmora.tarvik", "NO.KELMORA.TARVIK.DEV", "no.kelmora.tarvik.dev2", ""}) {
        EXPECT_EQ(AppEnvironment::dataFolderName(other), "Tarvik") << other;
    }
    EXPECT_EQ(AppEnvironment::dataDirectory("/home/ada/.local/share", "no.kelmora.tarvik.dev"),
              "/home/ada/.local/share/Tarvik-Dev");
}

TEST(AppEnvironment, ReadingTheDataFolderCreatesNothing)
{
    TemporaryFolder home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const QString folder = AppEnvironment::dataDirectory();
    qunsetenv("XDG_DATA_HOME");

    EXPECT_TRUE(folder.endsWith("/Tarvik")) << folder.toStdString();
    EXPECT_TRUE(home.entries().isEmpty());
}
