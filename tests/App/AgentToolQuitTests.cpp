#include "Support/HelperProcess.h"
#include "Support/PrivateHomeEnvironment.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace {

// A tool that ignores SIGTERM, and a child of it that does too; it notes both ids once they run.
QByteArray stubbornTool(const QString& started)
{
    return "#!/bin/sh\n"
           "trap '' TERM\n"
           "sleep 600 &\n"
           "echo \"$$ $!\" > \""
        + QFile::encodeName(started)
        + ".part\"\n"
          "mv \""
        + QFile::encodeName(started) + ".part\" \"" + QFile::encodeName(started)
        + "\"\n"
          "wait\n";
}

}

TEST(AgentToolQuit, QuittingLeavesNoToolBehindEvenOneIgnoringSIGTERM)
{
    TemporaryFolder folder;
    const QString started = folder.filePath("started");
    folder.writeFile("tool", stubbornTool(started));
    QFile::setPermissions(folder.filePath("tool"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = privateHomeEnvironment(folder);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("SHELL", "/bin/sh");
    // The run the quit cut short stays suspended once the event loop has stopped, so the leak
    // check at exit would report its frame; what matters here is which processes remain.
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");

    QProcess host;
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QStringLiteral(TARVIK_AGENT_TOOL_QUIT_HOST), {folder.filePath("tool"), started});
    ASSERT_TRUE(host.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            host.waitForReadyRead(50);
            return host.readAll().contains("ready") || host.state() == QProcess::NotRunning;
        },
        30000));
    QFile ids(started);
    ASSERT_TRUE(ids.open(QIODevice::ReadOnly));
    const QList<QByteArray> parts = ids.readAll().trimmed().split(' ');
    ASSERT_EQ(parts.size(), 2);
    const pid_t tool = parts[0].toInt();
    const pid_t child = parts[1].toInt();
    ASSERT_TRUE(isProcessRunning(tool) && isProcessRunning(child));

    ::kill(pid_t(host.processId()), SIGTERM);
    EXPECT_TRUE(host.waitForFinished(30000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !isProcessRunning(tool) && !isProcessRunning(child); }, 10000));
    for (const pid_t left : {tool, child}) {
        if (isProcessRunning(left)) {
            ::kill(left, SIGKILL);
        }
    }
    stopProcess(host);
}
