#include "Services/RelaunchScript.h"

#include "Support/TemporaryFolder.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

bool eventually(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(10'000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

TEST(RelaunchScriptTest, StartsTheNewCopyOnlyOnceTheOldProcessHasGone)
{
    TemporaryFolder folder;
    folder.writeFile("new/bin/tarvik", "#!/bin/sh\ntouch \"$0.started\"\n");
    QFile::setPermissions(folder.filePath("new/bin/tarvik"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    folder.writeFile("old copy/bin/tarvik", "old");
    QProcess running;
    running.start("sleep", {"1"});
    ASSERT_TRUE(running.waitForStarted());

    ASSERT_TRUE(
        RelaunchScript::start(running.processId(), folder.filePath("new/bin/tarvik"), folder.filePath("old copy")));
    QThread::msleep(400);
    EXPECT_TRUE(folder.exists("old copy/bin/tarvik"));
    EXPECT_FALSE(folder.exists("new/bin/tarvik.started"));

    ASSERT_TRUE(running.waitForFinished());
    EXPECT_TRUE(eventually([&] { return folder.exists("new/bin/tarvik.started"); }));
    EXPECT_FALSE(folder.exists("old copy"));
}

TEST(RelaunchScriptTest, ReportsAShellThatCannotStart)
{
    EXPECT_FALSE(RelaunchScript::start(1, "/bin/true", std::nullopt, "/nonexistent/sh"));
}

}
