#include "Services/AgentHarness/AgentHarnessToolRun.h"
#include "Services/AgentHarness/AgentHarnessWorkspace.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"
#include "Support/AwaitTask.h"
#include "Support/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Sets an environment variable for one scope, then puts back what was there.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const std::optional<QByteArray>& value)
        : name_(name)
        , previous_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~ScopedEnvironmentVariable() { previous_ ? qputenv(name_, *previous_) : qunsetenv(name_); }

private:
    const char* name_;
    std::optional<QByteArray> previous_;
};

}

TEST(AgentHarnessWorkspace, ParentIsInTheRuntimeFolderOrAPerUserFolderInTheTemporaryFolder)
{
    const QString perUser = QDir(QDir::tempPath()).filePath(QStringLiteral("TarvikAgentHarness-%1").arg(::getuid()));
    struct Case {
        const char* name;
        std::optional<QByteArray> runtimeFolder;
        QString expected;
    };
    const Case cases[] = {
        {"runtime folder", QByteArray("/run/user/4242"), QStringLiteral("/run/user/4242/TarvikAgentHarness")},
        {"no runtime folder", std::nullopt, perUser},
        {"empty runtime folder", QByteArray(), perUser},
        {"relative runtime folder", QByteArray("run/user"), perUser},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const ScopedEnvironmentVariable runtimeFolder("XDG_RUNTIME_DIR", testCase.runtimeFolder);
        EXPECT_EQ(AgentHarnessWorkspace::parentFolder(), testCase.expected);
    }
}

TEST(AgentHarnessWorkspace, EachWorkspaceIsANewPrivateFolderNamedByAnUpperCaseUuid)
{
    TemporaryFolder folder;
    const QString parent = folder.filePath(QStringLiteral("TarvikAgentHarness"));
    ASSERT_TRUE(QDir().mkdir(parent));
    ::chmod(QFile::encodeName(parent).constData(), 0755);

    const QString first = AgentHarnessWorkspace::makeWorkspace(parent);
    const QString second = AgentHarnessWorkspace::makeWorkspace(parent);

    EXPECT_NE(first, second);
    const QRegularExpression upperCaseUuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const QString& workspace : {first, second}) {
        EXPECT_EQ(QFileInfo(workspace).absolutePath(), parent);
        EXPECT_TRUE(upperCaseUuid.match(QFileInfo(workspace).fileName()).hasMatch()) << workspace.toStdString();
        EXPECT_TRUE(QFileInfo(workspace).isDir());
        EXPECT_EQ(posixMode(workspace), 0700u);
    }
    EXPECT_EQ(posixMode(parent), 0700u);
}

TEST(AgentHarnessWorkspace, ParentThatIsALinkOrNoFolderIsRefused)
{
    TemporaryFolder folder;
    ASSERT_TRUE(QDir().mkdir(folder.filePath(QStringLiteral("elsewhere"))));
    ::chmod(QFile::encodeName(folder.filePath(QStringLiteral("elsewhere"))).constData(), 0755);
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("elsewhere")), folder.filePath(QStringLiteral("linked"))));
    folder.writeFile(QStringLiteral("file"), "not a folder");

    for (const char* name : {"linked", "file"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(AgentHarnessWorkspace::makeWorkspace(folder.filePath(QString::fromLatin1(name))),
                     std::filesystem::filesystem_error);
    }
    EXPECT_TRUE(folder.entries(QStringLiteral("elsewhere")).isEmpty());
    EXPECT_EQ(posixMode(folder.filePath(QStringLiteral("elsewhere"))), 0755u);
}

TEST(AgentHarnessWorkspace, RemovedByTheRunsOnExitWithoutFollowingLinksTheToolLeft)
{
    TemporaryFolder folder;
    folder.writeFile(QStringLiteral("outside/keep.txt"), "kept");
    const QString workspace = AgentHarnessWorkspace::makeWorkspace(folder.filePath(QStringLiteral("parent")));
    const QByteArray canonicalWorkspace = QFile::encodeName(QFileInfo(workspace).canonicalFilePath());
    auto exits = std::make_shared<int>(0);

    const TaskOutcome<AgentHarnessProcessResult> outcome = waitForTask(AgentHarnessToolRun::run(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("ln -s \"$OUTSIDE\" folder-link; ln -s \"$OUTSIDE/keep.txt\" file-link; mkdir inner; "
                        "ln -s \"$OUTSIDE\" inner/link; pwd")},
        {{QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin")},
         {QStringLiteral("OUTSIDE"), folder.filePath(QStringLiteral("outside"))}},
        workspace, {}, 20s, {}, [workspace, exits] {
            ++*exits;
            AgentHarnessWorkspace::removeWorkspace(workspace);
        }));

    ASSERT_TRUE(outcome.result.has_value());
    EXPECT_EQ(outcome.result->standardOutput.trimmed(), canonicalWorkspace);
    ASSERT_TRUE(QTest::qWaitFor([&] { return *exits > 0; }, 5000));
    EXPECT_FALSE(QFileInfo::exists(workspace));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("parent"))));
    EXPECT_EQ(folder.readFile(QStringLiteral("outside/keep.txt")), "kept");
}
