#include "Constants/BuildConfig.h"
#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/AgentHarness/AgentHarnessLoginShell.h"
#include "Services/AgentHarness/AgentHarnessSearchDirectories.h"
#include "Services/AgentHarness/FakeTool.h"
#include "Services/AgentHarness/SelfSignedCertificate.h"
#include "Support/AwaitTask.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Environment = AgentHarnessEnvironment::Environment;

namespace {

// A login shell that greets, logs how it was started, and then prints its environment through
// the command it was given, with what the user's start-up files would have set. FAKE_PLAIN and
// FAKE_INTERACTIVE choose how each kind of run behaves: "hang" never ends.
const QByteArray fakeShell = R"(
printf '%s\n' "$*" >> "$FAKE_SHELL_LOG"
if [ "$1" = "-i" ]; then mode="$FAKE_INTERACTIVE"; else mode="$FAKE_PLAIN"; fi
if [ "$mode" = hang ]; then exec sleep 60; fi
echo "Welcome back, here is your fortune"
for command; do :; done
exec /usr/bin/env SHLVL=7 PWD=/elsewhere TERM_SESSION_ID=terminal-1 NO_COLOR=0 FORCE_COLOR=3 TERM=xterm \
  FROM_SHELL="$mode" "MULTI_LINE=one
two" PATH="$FAKE_SHELL_PATH" $FAKE_CERTIFICATES /bin/sh -c "$command"
)";

struct ShellSetup {
    TemporaryFolder folder;
    QString shell;
    AgentHarnessEnvironment::Settings settings;
    AgentHarnessProcessRunner runner;

    explicit ShellSetup(const QString& shellName = QStringLiteral("bash"))
    {
        shell = writeFakeTool(folder, QStringLiteral("shells/") + shellName, fakeShell);
        QDir().mkpath(folder.filePath("home"));
        QDir().mkpath(folder.filePath("certificates"));
        settings.home = folder.filePath("home");
        settings.databaseShell = std::nullopt;
        settings.certificateFolder = folder.filePath("certificates");
        settings.cacheFolder = folder.filePath("cache");
        settings.appEnvironment = {
            {"SHELL", shell},
            {"PATH", "/usr/bin:/bin"},
            {"SHLVL", "1"},
            {"FAKE_SHELL_LOG", folder.filePath("shell.log")},
            {"FAKE_PLAIN", "plain"},
            {"FAKE_INTERACTIVE", "interactive"},
            {"FAKE_SHELL_PATH", "/usr/bin"},
        };
    }

    // A capture a test leaves behind holds itself until its child is reaped; waiting for that
    // here keeps it from outliving the test program.
    ~ShellSetup()
    {
        static_cast<void>(QTest::qWaitFor([this] { return runner.activeProcessGroups().empty(); }, 10000));
        QCoreApplication::processEvents();
    }

    QStringList shellRuns() const { return loggedRuns(folder.filePath("shell.log")); }

    QString makeFolder(const QString& relativePath) const
    {
        QDir().mkpath(folder.filePath(relativePath));
        return folder.filePath(relativePath);
    }
};

QString plainRun()
{
    return QStringLiteral("-l -c ") + AgentHarnessLoginShell::command;
}

QString interactiveRun()
{
    return QStringLiteral("-i -l -c ") + AgentHarnessLoginShell::command;
}

}

TEST(AgentHarnessLoginShell, ParsesTheEntriesBetweenTheMarkers)
{
    struct Case {
        const char* name;
        QByteArray output;
        Environment expected;
    };
    const Case cases[] = {
        {"a greeting before the start marker and text after the end",
         QByteArray("Hello there\n__TARVIK_ENVIRONMENT_START__A=1\0B=2\0__TARVIK_ENVIRONMENT_END__bye", 74),
         {{"A", "1"}, {"B", "2"}}},
        {"a blank in a name, an empty name and no equals sign skip the piece",
         QByteArray("__TARVIK_ENVIRONMENT_START__A B=1\0=x\0noequals\0C=3\0__TARVIK_ENVIRONMENT_END__", 77),
         {{"C", "3"}}},
        {"two equals signs split at the first",
         QByteArray("__TARVIK_ENVIRONMENT_START__K=v=w\0__TARVIK_ENVIRONMENT_END__", 60),
         {{"K", "v=w"}}},
        {"a value keeps its line breaks and an empty value stays",
         QByteArray("__TARVIK_ENVIRONMENT_START__M=one\ntwo\n\0E=\0__TARVIK_ENVIRONMENT_END__", 69),
         {{"M", "one\ntwo\n"}, {"E", ""}}},
        {"a later piece replaces an earlier one",
         QByteArray("__TARVIK_ENVIRONMENT_START__A=1\0A=2\0__TARVIK_ENVIRONMENT_END__", 62),
         {{"A", "2"}}},
        {"no end marker", QByteArray("__TARVIK_ENVIRONMENT_START__A=1\0", 32), {}},
        {"the end marker only before the start",
         QByteArray("__TARVIK_ENVIRONMENT_END__A=1\0__TARVIK_ENVIRONMENT_START__", 58),
         {}},
        {"nothing printed", QByteArray(), {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(AgentHarnessLoginShell::parseEnvironment(testCase.output), testCase.expected);
    }
}

TEST(AgentHarnessLoginShell, TakesTheFirstUsableShellOfSHELLAndTheUserDatabase)
{
    TemporaryFolder folder;
    const QString zsh = writeFakeTool(folder, QStringLiteral("zsh"), "exit 0\n");
    const QString tcsh = writeFakeTool(folder, QStringLiteral("tcsh"), "exit 0\n");
    const QString bash = writeFakeTool(folder, QStringLiteral("bash"), "exit 0\n");
    folder.writeFile(QStringLiteral("not-executable/sh"), "exit 0\n");
    struct Case {
        const char* name;
        std::optional<QString> shellVariable;
        std::optional<QString> databaseShell;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"SHELL when usable", bash, zsh, bash},
        {"a shell of another kind", tcsh, zsh, zsh},
        {"a name without a leading slash", QStringLiteral("bash"), zsh, zsh},
        {"a shell that cannot run", folder.filePath("not-executable/sh"), zsh, zsh},
        {"neither usable", tcsh, folder.filePath("missing/zsh"), std::nullopt},
        {"no SHELL", std::nullopt, zsh, zsh},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Environment app;
        if (testCase.shellVariable) {
            app.insert("SHELL", *testCase.shellVariable);
        }
        EXPECT_EQ(AgentHarnessLoginShell::userShell(app, testCase.databaseShell), testCase.expected);
    }
}

TEST(AgentHarnessEnvironment, TakesTheInteractiveShellsEnvironmentWithoutItsSessionVariables)
{
    ShellSetup setup;
    AgentHarnessEnvironment environment(setup.runner, setup.settings);

    const Environment tool = awaitTask(environment.processEnvironment("/usr/bin/env"), 30s);

    EXPECT_EQ(tool.value("FROM_SHELL"), "interactive");
    EXPECT_EQ(tool.value("MULTI_LINE"), "one\ntwo");
    EXPECT_EQ(tool.value("FAKE_PLAIN"), "plain"); // the app's own variables stay
    EXPECT_EQ(tool.value("SHLVL"), "1");
    EXPECT_FALSE(tool.contains("TERM_SESSION_ID"));
    EXPECT_FALSE(tool.contains("PWD"));
    EXPECT_EQ(tool.value("NO_COLOR"), "1");
    EXPECT_EQ(tool.value("FORCE_COLOR"), "0");
    EXPECT_EQ(tool.value("TERM"), "dumb");
    EXPECT_FALSE(tool.contains("NODE_EXTRA_CA_CERTS"));
    QStringList runs = setup.shellRuns();
    runs.sort();
    EXPECT_EQ(runs, (QStringList {interactiveRun(), plainRun()}));

    // Read once per run of the app.
    awaitTask(environment.searchDirectories());
    awaitTask(environment.processEnvironment("/bin/sh"));
    EXPECT_EQ(setup.shellRuns().size(), 2);
}

TEST(AgentHarnessEnvironment, AHangingInteractiveShellIsStoppedAndThePlainOneUsed)
{
    ShellSetup setup;
    setup.settings.appEnvironment.insert("FAKE_INTERACTIVE", "hang");
    setup.settings.interactiveShellTimeout = 5s;
    const QString tools = setup.makeFolder("home/tools");
    setup.settings.appEnvironment.insert("FAKE_SHELL_PATH", tools + ":/usr/bin");
    AgentHarnessEnvironment environment(setup.runner, setup.settings);

    QElapsedTimer clock;
    clock.start();
    const QStringList quick = awaitTask(environment.quickSearchDirectories(), 30s);
    const qint64 quickTime = clock.elapsed();
    const Environment tool = awaitTask(environment.processEnvironment("/usr/bin/env"), 30s);

    EXPECT_EQ(quick.value(0), tools);
    EXPECT_LT(quickTime, 4000); // the quick list did not wait for the hanging shell
    EXPECT_GE(clock.elapsed(), 4900);
    EXPECT_EQ(tool.value("FROM_SHELL"), "plain");
    EXPECT_TRUE(tool.value("PATH").contains(tools));
    EXPECT_TRUE(QTest::qWaitFor([&] { return setup.runner.activeProcessGroups().empty(); }, 10000));
}

TEST(AgentHarnessEnvironment, FishIsOnlyReadPlainly)
{
    ShellSetup setup(QStringLiteral("fish"));
    AgentHarnessEnvironment environment(setup.runner, setup.settings);

    const Environment tool = awaitTask(environment.processEnvironment("/usr/bin/env"), 30s);

    EXPECT_EQ(tool.value("FROM_SHELL"), "plain");
    EXPECT_EQ(setup.shellRuns(), QStringList {plainRun()});
}

TEST(AgentHarnessEnvironment, PathLeadsWithTheToolsFolderAndItsRealFilesFolder)
{
    ShellSetup setup;
    const QString linked = setup.makeFolder("linked");
    const QString real = setup.makeFolder("real");
    const QString other = setup.makeFolder("other");
    writeFakeTool(setup.folder, QStringLiteral("real/tool"), "exit 0\n");
    ASSERT_TRUE(QFile::link(real + "/tool", linked + "/tool"));
    setup.settings.appEnvironment.insert(
        "FAKE_SHELL_PATH", QStringList {real, "relative/bin", other, "/nonexistent/bin", linked, other}.join(':'));
    AgentHarnessEnvironment environment(setup.runner, setup.settings);

    const QStringList path = awaitTask(environment.processEnvironment(linked + "/tool"), 30s).value("PATH").split(':');

    ASSERT_GE(path.size(), 4);
    EXPECT_EQ(path.mid(0, 3), (QStringList {linked, real, other}));
    EXPECT_EQ(path.count(linked), 1);
    EXPECT_EQ(path.count(real), 1);
    EXPECT_EQ(path.count(other), 1);
    EXPECT_FALSE(path.contains("relative/bin"));
    EXPECT_FALSE(path.contains("/nonexistent/bin"));
    EXPECT_TRUE(path.contains("/usr/bin"));
}

TEST(AgentHarnessEnvironment, ToolsGetTheUsersCertificateFileOrElseTheExportedOne)
{
    const QByteArray certificate = makeSelfSignedCertificate("Company Root");
    ASSERT_FALSE(QSslCertificate::fromData(certificate).isEmpty());
    struct Case {
        const char* name;
        QString shellSets;
        bool hasCertificate;
        std::optional<QString> expected;
    };
    const QString exported =
        "/cache/" + QString::fromLatin1(BuildConfig::appIdentifier) + "/agent-harness-trusted-roots.pem";
    const Case cases[] = {
        {"the user's own file", "NODE_EXTRA_CA_CERTS=/home/me/corporate.pem", true, "/home/me/corporate.pem"},
        {"unset", "", true, exported},
        {"set empty", "NODE_EXTRA_CA_CERTS=", true, exported},
        {"no certificate to export", "", false, std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ShellSetup setup;
        if (testCase.hasCertificate) {
            setup.folder.writeFile("certificates/company.crt", certificate);
        }
        setup.settings.appEnvironment.insert("FAKE_CERTIFICATES", testCase.shellSets);
        AgentHarnessEnvironment environment(setup.runner, setup.settings);

        const Environment tool = awaitTask(environment.processEnvironment("/usr/bin/env"), 30s);

        const std::optional<QString> file = tool.contains("NODE_EXTRA_CA_CERTS")
            ? std::optional(tool.value("NODE_EXTRA_CA_CERTS").replace(setup.folder.path(), QString()))
            : std::nullopt;
        EXPECT_EQ(file, testCase.expected);
    }
}

TEST(AgentHarnessEnvironment, WithoutAShellToolsGetTheAppsEnvironmentAndTheUsualFolders)
{
    ShellSetup setup;
    setup.settings.appEnvironment.remove("SHELL");
    const QString localBin = setup.makeFolder("home/.local/bin");
    AgentHarnessEnvironment environment(setup.runner, setup.settings);

    const Environment tool = awaitTask(environment.processEnvironment(localBin + "/tool"), 30s);
    const QStringList directories = awaitTask(environment.searchDirectories());

    EXPECT_TRUE(setup.shellRuns().isEmpty());
    EXPECT_EQ(tool.value("FAKE_PLAIN"), "plain");
    EXPECT_FALSE(tool.contains("FROM_SHELL"));
    EXPECT_EQ(directories.value(0), localBin);
    EXPECT_TRUE(directories.contains("/usr/bin"));
    EXPECT_EQ(tool.value("PATH"), directories.join(':'));
}

TEST(AgentHarnessSearchDirectories, NvmVersionsComeNewestFirst)
{
    TemporaryFolder home;
    for (const char* version : {"v9.11.2", "v20.3.0", "v18.19.1"}) {
        QDir().mkpath(home.filePath(QStringLiteral(".nvm/versions/node/%1/bin").arg(version)));
    }
    const QString versions = home.filePath(".nvm/versions/node/");

    const QStringList expected {versions + "v20.3.0/bin", versions + "v18.19.1/bin", versions + "v9.11.2/bin"};
    EXPECT_EQ(AgentHarnessSearchDirectories::nvmDirectories(home.path()), expected);
    EXPECT_EQ(AgentHarnessSearchDirectories::searchDirectories({}, {}, home.path()).mid(0, 3), expected);
    EXPECT_TRUE(AgentHarnessSearchDirectories::nvmDirectories(home.filePath("nobody")).isEmpty());
}

TEST(AgentHarnessSearchDirectories, ShellFoldersComeFirstThenTheUsualOnesThenTheApps)
{
    TemporaryFolder folder;
    for (const char* name : {"shell", "app", "home/.bun/bin", "home/.local/bin"}) {
        QDir().mkpath(folder.filePath(name));
    }
    const QString shell = folder.filePath("shell");
    const QString app = folder.filePath("app");

    const QStringList directories = AgentHarnessSearchDirectories::searchDirectories(
        shell + "::relative:" + shell, app + ":/usr/bin", folder.filePath("home"));

    ASSERT_GE(directories.size(), 4);
    EXPECT_EQ(directories.mid(0, 3),
              (QStringList {shell, folder.filePath("home/.local/bin"), folder.filePath("home/.bun/bin")}));
    EXPECT_EQ(directories.last(), app);
    EXPECT_EQ(directories.count("/usr/bin"), 1);
}
