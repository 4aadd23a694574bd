#include "Services/AgentHarness/AgentHarnessCapabilityCache.h"
#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/AgentHarness/AgentHarnessFixtures.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Services/AgentHarness/AgentHarnessToolProbe.h"
#include "Services/AgentHarness/FakeTool.h"
#include "Services/LLMPostProcessingError.h"
#include "Support/AwaitTask.h"
#include "Utilities/CancellationError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {

using Environment = AgentHarnessEnvironment::Environment;

// A tool that answers the probe's runs from variables of its environment and logs each run's
// arguments, and the folder of the last run, for the test.
const QByteArray fakeTool = R"(
echo "$*" >> "$PROBE_LOG"
pwd > "$PROBE_FOLDER"
case "$*" in
  --help|"exec --help")
    if [ -n "$HELP_DELAY_ONCE" ] && [ ! -e "$HELP_DELAY_ONCE" ]; then : > "$HELP_DELAY_ONCE"; sleep 30; fi
    if [ -n "$HELP_DELAY" ]; then sleep "$HELP_DELAY"; fi
    printf '%s' "$HELP_OUT"; printf '%s' "$HELP_ERR" >&2; exit "${HELP_STATUS:-0}";;
  --version) printf '%s' "$VERSION_OUT"; exit "${VERSION_STATUS:-0}";;
  "help config") printf '%s' "$CONFIG_OUT"; exit "${CONFIG_STATUS:-0}";;
  "mcp list --json") cat "$SERVERS_FILE"; exit "${SERVERS_STATUS:-0}";;
esac
exit 9
)";

bool allToolsReaped()
{
    return QTest::qWaitFor([] { return AgentHarnessProcessRunner::shared().activeProcessGroups().empty(); }, 10000);
}

struct ProbeSetup {
    TemporaryFolder folder;
    QString tool;
    AgentHarnessEnvironment::Settings settings;
    std::unique_ptr<AgentHarnessEnvironment> environment;
    std::unique_ptr<AgentHarnessToolProbe> probe;

    explicit ProbeSetup(Environment variables = {}, AgentHarnessToolProbe::Seconds runTimeout = 20s)
    {
        tool = writeFakeTool(folder, "bin/tool", fakeTool);
        QDir().mkpath(folder.filePath("home"));
        settings.home = folder.filePath("home");
        settings.databaseShell = std::nullopt;
        settings.certificateFolder = folder.filePath("no-certificates");
        settings.appEnvironment = {
            {"PATH", "/usr/bin:/bin"},
            {"PROBE_LOG", folder.filePath("probe.log")},
            {"PROBE_FOLDER", folder.filePath("probe-folder")},
            {"HELP_OUT", "Usage: tool [--model <name>]\n"},
            {"VERSION_OUT", "tool 1.4.2\n"},
        };
        settings.appEnvironment.insert(variables);
        environment = std::make_unique<AgentHarnessEnvironment>(AgentHarnessProcessRunner::shared(), settings);
        probe = std::make_unique<AgentHarnessToolProbe>(*environment, runTimeout);
    }

    // Runs a probe stopped may still be ending; none may outlast the test.
    ~ProbeSetup() { EXPECT_TRUE(allToolsReaped()); }

    AgentHarnessCapabilities run(LLMProvider provider = LLMProvider::claudeCode, const QString& executable = {})
    {
        return awaitTask(probe->probe(provider, executable.isEmpty() ? tool : executable), 60s);
    }

    QStringList runs() const { return loggedRuns(folder.filePath("probe.log")); }

    QCoro::Task<AgentHarnessCapabilities> cached(AgentHarnessCapabilityCache& cache, std::stop_token stopToken = {})
    {
        return cache.value(
            LLMProvider::claudeCode, tool, [this] { return probe->probe(LLMProvider::claudeCode, tool); },
            std::move(stopToken));
    }
};

LLMPostProcessingError::Case failureOfCall(const std::function<void()>& call)
{
    try {
        call();
    } catch (const LLMPostProcessingError& error) {
        return error.errorCase();
    }
    return LLMPostProcessingError::Case::requestFailed;
}

// One caller of the cache, seen from the event loop.
struct Caller {
    bool done = false;
    std::optional<AgentHarnessCapabilities> capabilities;
    std::exception_ptr failure;
    qint64 elapsed = 0;
};

QCoro::Task<> call(QCoro::Task<AgentHarnessCapabilities> task, std::shared_ptr<Caller> caller)
{
    QElapsedTimer clock;
    clock.start();
    try {
        caller->capabilities = co_await std::move(task);
    } catch (...) {
        caller->failure = std::current_exception();
    }
    caller->elapsed = clock.elapsed();
    caller->done = true;
}

}

TEST(AgentHarnessToolProbe, HelpPrintedOnlyAsAnErrorIsAccepted)
{
    ProbeSetup setup({{"HELP_OUT", ""},
                      {"HELP_ERR", "Usage: tool [--model <name>]\n"},
                      {"HELP_STATUS", "1"},
                      {"VERSION_OUT", "tool 2.1\n"}});

    const AgentHarnessCapabilities capabilities = setup.run();

    EXPECT_EQ(capabilities.helpText, "\nUsage: tool [--model <name>]\n");
    EXPECT_EQ(capabilities.version, "2.1");
    EXPECT_TRUE(capabilities.modelHelpText.isEmpty());
    EXPECT_TRUE(capabilities.toolServers.isEmpty());
    QStringList runs = setup.runs();
    runs.sort();
    EXPECT_EQ(runs, (QStringList {"--help", "--version"}));
    // The runs' private folder is gone afterwards.
    const QString workspace = QString::fromUtf8(setup.folder.readFile("probe-folder")).trimmed();
    EXPECT_FALSE(workspace.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(workspace));
}

TEST(AgentHarnessToolProbe, AHelpWithoutLongOptionsIsUnsupported)
{
    ProbeSetup setup({{"HELP_OUT", "usage: tool -m model - text\n"}});

    EXPECT_EQ(failureOfCall([&] { setup.run(); }), LLMPostProcessingError::Case::harnessUnsupported);
}

TEST(AgentHarnessToolProbe, ReadsTheVersionNumber)
{
    struct Case {
        QString output;
        QString status;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"tool 2.1\n", "0", "2.1"},
        {"build 7\n", "0", std::nullopt},
        {"1.2.3-beta.4 (stable)\n", "0", "1.2.3-beta.4"},
        {"v0.9.10+abc.de-f1\n", "0", "0.9.10+abc.de-f1"},
        {"3.4\n", "1", std::nullopt},
        {"", "0", std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.output.toStdString());
        ProbeSetup setup({{"VERSION_OUT", testCase.output}, {"VERSION_STATUS", testCase.status}});
        EXPECT_EQ(setup.run(LLMProvider::geminiCLI).version, testCase.expected);
    }
}

TEST(AgentHarnessToolProbe, RunsEachToolsOwnHelpAndListings)
{
    const QByteArray serverList = agentHarnessFixture("codex-mcp-list.json");
    ASSERT_FALSE(serverList.isEmpty());
    {
        SCOPED_TRACE("Copilot's configuration help");
        ProbeSetup setup({{"CONFIG_OUT", "model: one of gpt-5, claude-sonnet-4.5\n"}});
        const AgentHarnessCapabilities capabilities = setup.run(LLMProvider::githubCopilot);
        EXPECT_EQ(capabilities.modelHelpText, "model: one of gpt-5, claude-sonnet-4.5\n");
        EXPECT_TRUE(setup.runs().contains("help config"));
    }
    {
        SCOPED_TRACE("Copilot's configuration help failing");
        ProbeSetup setup({{"CONFIG_OUT", "model: gpt-5\n"}, {"CONFIG_STATUS", "1"}});
        EXPECT_TRUE(setup.run(LLMProvider::githubCopilot).modelHelpText.isEmpty());
    }
    {
        SCOPED_TRACE("Codex's tool servers");
        ProbeSetup setup;
        setup.folder.writeFile("servers.json", serverList);
        setup.settings.appEnvironment.insert("SERVERS_FILE", setup.folder.filePath("servers.json"));
        setup.environment =
            std::make_unique<AgentHarnessEnvironment>(AgentHarnessProcessRunner::shared(), setup.settings);
        setup.probe = std::make_unique<AgentHarnessToolProbe>(*setup.environment);
        const AgentHarnessCapabilities capabilities = setup.run(LLMProvider::openAICodex);
        EXPECT_EQ(capabilities.toolServers, AgentHarnessProfile::codexToolServers(serverList));
        EXPECT_FALSE(capabilities.toolServers.isEmpty());
        QStringList runs = setup.runs();
        runs.sort();
        EXPECT_EQ(runs, (QStringList {"--version", "exec --help", "mcp list --json"}));
    }
    {
        SCOPED_TRACE("Factory Droid");
        ProbeSetup setup;
        EXPECT_FALSE(setup.run(LLMProvider::factoryDroid).helpText.isEmpty());
        QStringList runs = setup.runs();
        runs.sort();
        EXPECT_EQ(runs, (QStringList {"--version", "exec --help"}));
    }
}

TEST(AgentHarnessToolProbe, TheCustomCommandIsNeverRun)
{
    ProbeSetup setup;

    EXPECT_EQ(setup.run(LLMProvider::customCommand), AgentHarnessCapabilities::none());
    EXPECT_TRUE(setup.runs().isEmpty());
}

TEST(AgentHarnessToolProbe, AHelpRunThatFailsFailsTheProbe)
{
    {
        SCOPED_TRACE("missing tool");
        ProbeSetup setup;
        EXPECT_EQ(failureOfCall([&] { setup.run(LLMProvider::claudeCode, setup.folder.filePath("bin/missing")); }),
                  LLMPostProcessingError::Case::harnessNotFound);
    }
    {
        SCOPED_TRACE("time-out");
        ProbeSetup setup({{"HELP_DELAY", "30"}}, 1s);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(failureOfCall([&] { setup.run(); }), LLMPostProcessingError::Case::timedOut);
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_TRUE(allToolsReaped());
    }
}

TEST(AgentHarnessCapabilityCache, TwoFirstRequestsShareOneProbe)
{
    ProbeSetup setup({{"HELP_DELAY", "1"}});
    AgentHarnessCapabilityCache cache;
    auto first = std::make_shared<Caller>();
    auto second = std::make_shared<Caller>();
    call(setup.cached(cache), first);
    call(setup.cached(cache), second);

    ASSERT_TRUE(QTest::qWaitFor([&] { return first->done && second->done; }, 30000));
    ASSERT_TRUE(first->capabilities.has_value());
    EXPECT_EQ(first->capabilities, second->capabilities);
    EXPECT_EQ(awaitTask(setup.cached(cache)), first->capabilities);
    EXPECT_EQ(setup.runs().count("--help"), 1);
}

TEST(AgentHarnessCapabilityCache, ACancelledCallerFailsAtOnceWhileTheOtherGetsTheProbe)
{
    ProbeSetup setup({{"HELP_DELAY", "3"}});
    AgentHarnessCapabilityCache cache;
    std::stop_source stop;
    auto cancelled = std::make_shared<Caller>();
    auto waiting = std::make_shared<Caller>();
    call(setup.cached(cache, stop.get_token()), cancelled);
    call(setup.cached(cache), waiting);

    stop.request_stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled->done; }, 10000));
    EXPECT_THROW(std::rethrow_exception(cancelled->failure), CancellationError);
    EXPECT_FALSE(waiting->done);

    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting->done; }, 30000));
    ASSERT_TRUE(waiting->capabilities.has_value());
    EXPECT_GT(waiting->elapsed, cancelled->elapsed);
    EXPECT_EQ(awaitTask(setup.cached(cache)), waiting->capabilities);
    EXPECT_EQ(setup.runs().count("--help"), 1);
}

TEST(AgentHarnessCapabilityCache, ANewBuildOfTheToolIsProbedAgain)
{
    ProbeSetup setup;
    AgentHarnessCapabilityCache cache;
    awaitTask(setup.cached(cache), 30s);

    QFile script(setup.tool);
    ASSERT_TRUE(script.open(QIODevice::Append));
    script.write("# rebuilt\n");
    script.close();
    awaitTask(setup.cached(cache), 30s);

    EXPECT_EQ(setup.runs().count("--help"), 2);
}

TEST(AgentHarnessCapabilityCache, AFailedProbeIsTriedAgain)
{
    ProbeSetup setup({}, 1s);
    setup.settings.appEnvironment.insert("HELP_DELAY_ONCE", setup.folder.filePath("slow-once"));
    setup.environment = std::make_unique<AgentHarnessEnvironment>(AgentHarnessProcessRunner::shared(), setup.settings);
    setup.probe = std::make_unique<AgentHarnessToolProbe>(*setup.environment, 1s);
    AgentHarnessCapabilityCache cache;

    EXPECT_EQ(failureOfCall([&] { awaitTask(setup.cached(cache), 30s); }), LLMPostProcessingError::Case::timedOut);
    EXPECT_FALSE(awaitTask(setup.cached(cache), 30s).helpText.isEmpty());
    EXPECT_EQ(setup.runs().count("--help"), 2);
    EXPECT_TRUE(allToolsReaped());
}

TEST(AgentHarnessCapabilityCache, TheIdentityNamesTheInstalledFile)
{
    TemporaryFolder folder;
    const QString real = writeFakeTool(folder, "real/claude", "exit 0\n");
    QDir().mkpath(folder.filePath("bin"));
    const QString link = folder.filePath("bin/claude");
    ASSERT_TRUE(QFile::link(real, link));

    const QStringList parts = AgentHarnessCapabilityCache::identity(LLMProvider::claudeCode, link).split('|');
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts.mid(0, 3), (QStringList {"claudeCode", link, real}));
    EXPECT_TRUE(parts[3].contains('.'));
    EXPECT_NEAR(parts[3].toDouble(), QFileInfo(real).lastModified().toMSecsSinceEpoch() / 1000.0, 0.002);
    EXPECT_EQ(parts[4], QString::number(QFileInfo(real).size()));

    const QString missing = folder.filePath("bin/missing");
    EXPECT_EQ(AgentHarnessCapabilityCache::identity(LLMProvider::openAICodex, missing),
              "openAICodex|" + missing + "|" + missing + "|0.0|0");
}
