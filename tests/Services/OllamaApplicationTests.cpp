#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/AgentHarness/FakeTool.h"
#include "Services/OllamaApplication.h"
#include "Support/AwaitTask.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(OllamaApplication, IsFoundOnThePathTheLoginShellSetsUp)
{
    TemporaryFolder folder;
    const QString ollama = writeFakeTool(folder, "tools/ollama", "exit 0\n");
    // Only the user's start-up file knows the folder, as with a per-user install.
    folder.writeFile("home/.profile", "PATH=\"" + folder.filePath("tools").toUtf8() + ":$PATH\"; export PATH\n");
    AgentHarnessProcessRunner runner;
    AgentHarnessEnvironment::Settings settings;
    settings.appEnvironment = {{"PATH", "/usr/bin:/bin"}, {"SHELL", "/bin/sh"}, {"HOME", folder.filePath("home")}};
    settings.databaseShell = std::nullopt;
    settings.home = folder.filePath("home");
    settings.certificateFolder = folder.filePath("none");
    AgentHarnessEnvironment environment(runner, settings);

    EXPECT_EQ(awaitTask(OllamaApplication::locate(environment)), ollama);

    settings.home = folder.filePath("elsewhere");
    settings.appEnvironment.insert("HOME", settings.home);
    QDir().mkpath(settings.home);
    AgentHarnessEnvironment without(runner, settings);
    EXPECT_EQ(awaitTask(OllamaApplication::locate(without)), std::nullopt);
    // The login shells are reaped after their output was read; the runner must outlive that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return runner.activeProcessGroups().empty(); }, 10000));
}

TEST(OllamaApplication, ServesInASessionOfItsOwnOrSendsTheUserToTheLinuxDownload)
{
    TemporaryFolder folder;
    const QString report = folder.filePath("report");
    const QString ollama =
        writeFakeTool(folder, "bin/ollama",
                      "echo \"$* $(cut -d' ' -f6 /proc/$$/stat)\" > '" + report.toUtf8() + ".part' && mv '"
                          + report.toUtf8() + ".part' '" + report.toUtf8() + "'\n");

    ASSERT_TRUE(OllamaApplication::serve(ollama));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(report); }, 5000));
    const QStringList words = QString::fromUtf8(folder.readFile("report")).trimmed().split(' ');
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0], "serve");
    EXPECT_NE(words[1].toLongLong(), qint64(getsid(0)));

    const QUrl page = OllamaApplication::downloadPage();
    EXPECT_EQ(page.scheme(), "https");
    EXPECT_EQ(page.path(), "/download/linux");
}
