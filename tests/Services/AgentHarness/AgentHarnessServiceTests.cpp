#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/AgentHarness/AgentHarnessFixtures.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Services/AgentHarness/AgentHarnessService.h"
#include "Services/AgentHarness/AgentHarnessWorkspace.h"
#include "Services/AgentHarness/FakeACPAgentScenario.h"
#include "Services/AgentHarness/FakeTool.h"
#include "Services/LLMPostProcessingError.h"
#include "Support/AwaitTask.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;
using Error = LLMPostProcessingError;

namespace {

// A stand-in for every agent tool: it answers the probe's help, version and listing runs, starts
// the fake agent for a protocol launch (the scenario "agent-lookups" for a launch with web
// lookups, else "agent"), and otherwise runs once: it notes its folder, input and environment,
// prints the files "reply" and "error", waits while "hold" exists until "release" does, sleeps
// for "delay" seconds and exits with "status". Every run's arguments go to "runs".
const QByteArray toolScript = R"sh(
here=$(dirname "$0")
printf '%s\n' "$*" >> "$here/runs"
case "$*" in
  --help|"exec --help") cat "$here/help"; exit 0;;
  --version) echo "tool 1.2.3"; exit 0;;
  "help config"|"mcp list --json") exit 1;;
  --acp*|"exec --output-format acp"*)
    case "$*" in *web_fetch*|*WebSearch*) scenario=agent-lookups;; *) scenario=agent;; esac
    exec /usr/bin/python3 ")sh" TARVIK_FAKE_ACP_AGENT R"sh(" "$here/$scenario.json" "$here/$scenario.log";;
esac
pwd > "$here/folder"
cat > "$here/input"
env > "$here/environment"
cat "$here/reply" 2>/dev/null
cat "$here/error" >&2 2>/dev/null
if [ -e "$here/hold" ]; then while [ ! -e "$here/release" ]; do sleep 0.05; done; fi
if [ -e "$here/delay" ]; then sleep "$(cat "$here/delay")"; fi
exit "$(cat "$here/status" 2>/dev/null || echo 0)"
)sh";

// A login shell that notes each run and runs the command it was given.
const QByteArray shellScript = R"(
printf '%s\n' "$*" >> "$SHELL_LOG"
for command; do :; done
exec /bin/sh -c "$command"
)";

const QByteArray resultReply = R"({"type":"result","subtype":"success","is_error":false,"result":"Hello."})"
                               "\n";

// What each tool prints for the reply "Hello." in its one-shot output format.
QByteArray oneShotReply(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::claudeCode:
    case LLMProvider::factoryDroid: return resultReply;
    case LLMProvider::openAICodex:
        return R"({"type":"item.completed","item":{"type":"agent_message","text":"Hello."}})"
               "\n"
               R"({"type":"turn.completed"})"
               "\n";
    case LLMProvider::geminiCLI: return R"({"response":"Hello."})";
    default: return "Hello.\n";
    }
}

const QByteArray copilotModelChoices =
    "  --model <model>              Set the AI model to use (choices: \"gpt-5\", \"gpt-5-mini\")\n";

class AgentHarnessServiceTest : public ::testing::Test {
protected:
    AgentHarnessServiceTest()
    {
        QDir().mkpath(folder_.filePath("home"));
        AgentHarnessEnvironment::Settings settings;
        settings.home = folder_.filePath("home");
        settings.databaseShell = std::nullopt;
        settings.certificateFolder = folder_.filePath("no-certificates");
        settings.cacheFolder = folder_.filePath("cache");
        settings.appEnvironment = {
            {"PATH", "/usr/bin:/bin"},
            {"HOME", folder_.filePath("home")},
            {"SHELL", writeFakeTool(folder_, "shell/sh", shellScript)},
            {"SHELL_LOG", folder_.filePath("shell.log")},
        };
        environment_ = std::make_unique<AgentHarnessEnvironment>(AgentHarnessProcessRunner::shared(), settings);
        service_ = std::make_unique<AgentHarnessService>(
            *environment_, pool_, [this] { return std::chrono::steady_clock::now() + clockOffset_; });
    }

    void TearDown() override
    {
        for (const auto& [provider, path] : tools_) {
            for (const bool lookups : {false, true}) {
                if (const auto launch = AgentHarnessProfile::acpLaunch(provider, probedCapabilities(path), lookups)) {
                    pool_.retire({provider, path, AgentHarnessCapabilityCache::identity(provider, path), *launch});
                }
            }
        }
        EXPECT_TRUE(
            QTest::qWaitFor([] { return AgentHarnessProcessRunner::shared().activeProcessGroups().empty(); }, 10000));
        QCoreApplication::processEvents();
    }

    // A tool of the provider with the help text given, in a folder of its own named after it.
    QString tool(LLMProvider provider, const QByteArray& help, const QString& name)
    {
        const QString path = writeFakeTool(folder_, name + "/tool", toolScript);
        put(path, "help", help);
        if (provider != LLMProvider::customCommand) {
            put(path, "reply", oneShotReply(provider));
        } else {
            put(path, "reply", "Hello.\n");
        }
        tools_.append({provider, path});
        return path;
    }

    // A tool whose help offers a protocol launch, with a willing agent answering as given.
    QString pooledTool(LLMProvider provider, const QByteArray& answers = "{}")
    {
        const bool isCopilot = provider == LLMProvider::githubCopilot;
        const QString path = tool(provider,
                                  isCopilot ? agentHarnessFixture("copilot-help-acp.txt") + copilotModelChoices
                                            : agentHarnessFixture("droid-help-acp.txt"),
                                  isCopilot ? "copilot" : "droid");
        put(path, "agent.json", willingAgentScenario(answers));
        return path;
    }

    static QString beside(const QString& tool, const QString& name) { return QFileInfo(tool).dir().filePath(name); }

    static void put(const QString& tool, const QString& name, const QByteArray& content)
    {
        QFile file(beside(tool, name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    static QByteArray read(const QString& tool, const QString& name)
    {
        QFile file(beside(tool, name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList runs(const QString& tool) { return loggedRuns(beside(tool, "runs")); }

    static QStringList oneShotRuns(const QString& tool)
    {
        QStringList found;
        for (const QString& run : runs(tool)) {
            if (run != "--help" && run != "exec --help" && run != "--version" && run != "help config"
                && run != "mcp list --json" && !run.startsWith("--acp")
                && !run.startsWith("exec --output-format acp")) {
                found.append(run);
            }
        }
        return found;
    }

    static QStringList agentLog(const QString& tool, const QString& scenario = "agent")
    {
        return loggedRuns(beside(tool, scenario + ".log"));
    }

    static QStringList prompts(const QString& tool, const QString& scenario = "agent")
    {
        QStringList texts;
        for (const QJsonObject& params : fakeAgentRequests(agentLog(tool, scenario), "session/prompt")) {
            texts.append(params.value("prompt").toArray().first().toObject().value("text").toString());
        }
        return texts;
    }

    static AgentHarnessRequest request(LLMProvider provider, const QString& tool)
    {
        AgentHarnessRequest made;
        made.provider = provider;
        made.executablePath = tool;
        made.instructions = "Tidy the dictation.";
        made.input = "hello there";
        made.timeout = 30;
        return made;
    }

    AgentHarnessReply generate(const AgentHarnessRequest& request)
    {
        return awaitTask(service_->generate(request, {}), 60s);
    }

    std::optional<Error::Case> failureOf(const AgentHarnessRequest& request)
    {
        try {
            generate(request);
        } catch (const Error& error) {
            return error.errorCase();
        }
        return std::nullopt;
    }

    AgentHarnessStatus status(LLMProvider provider, const QString& tool)
    {
        return awaitTask(service_->status(provider, tool), 60s);
    }

    // The capabilities a probe finds from the tool's help as the fake tool prints it.
    static AgentHarnessCapabilities probedCapabilities(const QString& tool)
    {
        AgentHarnessCapabilities capabilities;
        capabilities.helpText = QString::fromUtf8(read(tool, "help"));
        return capabilities;
    }

    static bool waitUntilGone(const QString& folder)
    {
        return QTest::qWaitFor([&] { return !QFileInfo::exists(folder); }, 10000);
    }

    TemporaryFolder folder_;
    std::unique_ptr<AgentHarnessEnvironment> environment_;
    AgentHarnessACPPool pool_ {std::chrono::seconds(60), "9.9", AgentHarnessProcessRunner::shared()};
    std::chrono::steady_clock::duration clockOffset_ {};
    std::unique_ptr<AgentHarnessService> service_;
    QList<std::pair<LLMProvider, QString>> tools_;
};

}

TEST_F(AgentHarnessServiceTest, EachToolRunsOnceInAFolderOfItsOwnThatGoesWithIt)
{
    const struct {
        LLMProvider provider;
        const char* help;
    } cases[] = {
        {LLMProvider::claudeCode, "claude-help-full.txt"},  {LLMProvider::githubCopilot, "copilot-help-full.txt"},
        {LLMProvider::factoryDroid, "droid-help-full.txt"}, {LLMProvider::openAICodex, "codex-help-full.txt"},
        {LLMProvider::geminiCLI, "gemini-help-full.txt"},   {LLMProvider::customCommand, ""},
    };
    for (const auto& [provider, help] : cases) {
        SCOPED_TRACE(toRaw(provider).toStdString());
        const QString path = tool(provider, agentHarnessFixture(help), toRaw(provider));
        AgentHarnessRequest asked = request(provider, path);
        asked.model = "a-model";
        asked.customArguments = "--plain 'two words'";

        EXPECT_EQ(generate(asked), AgentHarnessReply {"Hello."});

        const QString input = QString::fromUtf8(read(path, "input"));
        EXPECT_TRUE(input.startsWith("Tidy the dictation.\n\n" + AgentHarnessProfile::plainGuard))
            << input.toStdString();
        EXPECT_TRUE(input.contains("hello there"));
        EXPECT_EQ(oneShotRuns(path).size(), 1);
        // The custom command is never probed.
        EXPECT_EQ(runs(path).size() == 1, provider == LLMProvider::customCommand)
            << runs(path).join(" | ").toStdString();

        const QString runFolder = QString::fromUtf8(read(path, "folder")).trimmed();
        EXPECT_EQ(QFileInfo(runFolder).dir().path(), AgentHarnessWorkspace::parentFolder());
        EXPECT_TRUE(waitUntilGone(runFolder));
    }
    const QString custom = tools_.last().second;
    EXPECT_EQ(oneShotRuns(custom), QStringList {"--plain two words"});
    EXPECT_TRUE(read(custom, "environment").contains("\nTARVIK_MODEL=a-model\n"));
}

TEST_F(AgentHarnessServiceTest, CopilotAndDroidAnswerThroughTheirPooledServers)
{
    for (const LLMProvider provider : {LLMProvider::githubCopilot, LLMProvider::factoryDroid}) {
        SCOPED_TRACE(toRaw(provider).toStdString());
        const QString path = pooledTool(provider);

        EXPECT_EQ(generate(request(provider, path)), AgentHarnessReply {"Hello"});
        EXPECT_EQ(generate(request(provider, path)), AgentHarnessReply {"Hello"});

        EXPECT_TRUE(oneShotRuns(path).isEmpty());
        EXPECT_EQ(fakeAgentRequests(agentLog(path), "initialize").size(), 1);
        const QStringList sent = prompts(path);
        ASSERT_EQ(sent.size(), 2);
        EXPECT_TRUE(sent.first().startsWith("Tidy the dictation.\n\n" + AgentHarnessProfile::plainGuard));
    }
}

TEST_F(AgentHarnessServiceTest, AnIncompatibleServerLeavesTheSameCallToAOneShotRun)
{
    const QString path =
        pooledTool(LLMProvider::githubCopilot, R"({"initialize": {"result": {"protocolVersion": 2}}})");

    EXPECT_EQ(generate(request(LLMProvider::githubCopilot, path)), AgentHarnessReply {"Hello."});
    EXPECT_EQ(oneShotRuns(path).size(), 1);

    // The server is marked: the next request runs once at once.
    EXPECT_EQ(generate(request(LLMProvider::githubCopilot, path)), AgentHarnessReply {"Hello."});
    EXPECT_EQ(oneShotRuns(path).size(), 2);
    EXPECT_EQ(fakeAgentRequests(agentLog(path), "initialize").size(), 1);
}

TEST_F(AgentHarnessServiceTest, LookupsFallBackToThePlainPooledSessionOnlyOnceTheirServerIsMarked)
{
    const QString path = pooledTool(LLMProvider::factoryDroid);
    put(path, "agent-lookups.json", willingAgentScenario(R"({"initialize": {"result": {"protocolVersion": 2}}})"));
    AgentHarnessRequest asked = request(LLMProvider::factoryDroid, path);
    asked.allowsLookups = true;

    // The server with lookups proves incompatible: the call runs once, the plain server untried.
    EXPECT_EQ(generate(asked), AgentHarnessReply {"Hello."});
    EXPECT_EQ(fakeAgentRequests(agentLog(path, "agent-lookups"), "initialize").size(), 1);
    EXPECT_TRUE(agentLog(path).isEmpty());
    const QString oneShotInput = QString::fromUtf8(read(path, "input"));
    EXPECT_TRUE(oneShotInput.contains(AgentHarnessProfile::lookupGuard)) << oneShotInput.toStdString();

    EXPECT_EQ(generate(asked), AgentHarnessReply {"Hello"});
    const QStringList sent = prompts(path);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().contains(AgentHarnessProfile::plainGuard));
    EXPECT_FALSE(sent.first().contains(AgentHarnessProfile::lookupGuard));
    EXPECT_EQ(oneShotRuns(path).size(), 1);
}

TEST_F(AgentHarnessServiceTest, NoTimeLeftGivesAOneShotRunASecondAndAPooledRequestNone)
{
    const QString custom = tool(LLMProvider::customCommand, {}, "custom");
    put(custom, "delay", "0.2");
    AgentHarnessRequest once = request(LLMProvider::customCommand, custom);
    once.timeout = 0;
    EXPECT_EQ(generate(once), AgentHarnessReply {"Hello."});

    const QString pooled = pooledTool(LLMProvider::githubCopilot);
    AgentHarnessRequest asked = request(LLMProvider::githubCopilot, pooled);
    asked.timeout = 0;
    EXPECT_EQ(failureOf(asked), Error::Case::timedOut);
    EXPECT_TRUE(prompts(pooled).isEmpty());
}

TEST_F(AgentHarnessServiceTest, TheDeadlineComesFromTheInjectedSteadyClock)
{
    const QString pooled = pooledTool(LLMProvider::githubCopilot);
    AgentHarnessRequest asked = request(LLMProvider::githubCopilot, pooled);
    asked.timeout = 600;
    // The clock the request is timed by stands an hour behind the pool's.
    clockOffset_ = -std::chrono::hours(1);
    EXPECT_EQ(failureOf(asked), Error::Case::timedOut);

    clockOffset_ = {};
    EXPECT_EQ(generate(asked), AgentHarnessReply {"Hello"});
}

TEST_F(AgentHarnessServiceTest, AReplyThatIsCompleteEndsTheRunBeforeTheToolExits)
{
    const QString path = tool(LLMProvider::claudeCode, agentHarnessFixture("claude-help-full.txt"), "claude");
    put(path, "hold", {});

    EXPECT_EQ(generate(request(LLMProvider::claudeCode, path)), AgentHarnessReply {"Hello."});
    EXPECT_FALSE(AgentHarnessProcessRunner::shared().activeProcessGroups().empty()) << "the tool still runs";

    const QString runFolder = QString::fromUtf8(read(path, "folder")).trimmed();
    EXPECT_TRUE(QFileInfo::exists(runFolder));
    put(path, "release", {});
    EXPECT_TRUE(waitUntilGone(runFolder));
}

TEST_F(AgentHarnessServiceTest, AFinishedRunIsJudgedByItsOutputAndExitStatus)
{
    // A complete JSON reply ends the run before the exit status is known, so the readable
    // replies that exit come from the custom command, whose plain text ends only with it.
    const QString custom = tool(LLMProvider::customCommand, {}, "custom");
    const QString claude = tool(LLMProvider::claudeCode, agentHarnessFixture("claude-help-full.txt"), "claude");
    const struct {
        const char* name;
        QString path;
        QByteArray reply;
        QByteArray error;
        QByteArray status;
        std::optional<Error::Case> expected;
    } cases[] = {
        {"readable, status 1", custom, "Hello.", "Error: rate limit reached", "1", Error::Case::harnessUsageLimit},
        {"readable, status 1, no reason", custom, "Hello.", {}, "1", Error::Case::harnessFailed},
        {"readable, status 0", custom, "Hello.", "warnings", "0", std::nullopt},
        {"unreadable, status 0", claude, "not json", {}, "0", Error::Case::invalidResponse},
        {"unreadable, status 1", claude, "not json", "something broke", "1", Error::Case::harnessFailed},
        {"unreadable, status 1, sign-in", claude, "not json", "Please log in first", "1",
         Error::Case::harnessSignInRequired},
        {"unreadable, status 1, model",
         claude,
         "not json\nError: unknown model x",
         {},
         "1",
         Error::Case::harnessModelUnavailable},
        {"unreadable, status 1, limit", claude, "not json", "quota exceeded", "1", Error::Case::harnessUsageLimit},
    };
    for (const auto& test : cases) {
        put(test.path, "reply", test.reply);
        put(test.path, "error", test.error);
        put(test.path, "status", test.status);
        const LLMProvider provider = test.path == custom ? LLMProvider::customCommand : LLMProvider::claudeCode;
        EXPECT_EQ(failureOf(request(provider, test.path)), test.expected) << test.name;
    }
}

TEST_F(AgentHarnessServiceTest, AuthenticationRequiredFromTheAgentMeansSigningIn)
{
    const QString path = pooledTool(LLMProvider::githubCopilot,
                                    R"({"session/prompt": {"error": {"code": -32000, "message": "Quota reached"}}})");
    EXPECT_EQ(failureOf(request(LLMProvider::githubCopilot, path)), Error::Case::harnessSignInRequired);
    EXPECT_TRUE(oneShotRuns(path).isEmpty());
}

TEST_F(AgentHarnessServiceTest, APathThatIsNoExecutableFileFailsBeforeAnythingRuns)
{
    const QString path = tool(LLMProvider::claudeCode, agentHarnessFixture("claude-help-full.txt"), "claude");
    for (const QString& bad : {QString(), QFileInfo(path).path()}) {
        EXPECT_EQ(failureOf(request(LLMProvider::claudeCode, bad)), Error::Case::harnessNotFound);
        EXPECT_EQ(failureOf(request(LLMProvider::customCommand, bad)), Error::Case::harnessNotFound);
        try {
            status(LLMProvider::claudeCode, bad);
            ADD_FAILURE() << "a status for " << bad.toStdString();
        } catch (const Error& error) {
            EXPECT_EQ(error.errorCase(), Error::Case::harnessNotFound);
        }
    }
    EXPECT_TRUE(runs(path).isEmpty());
    EXPECT_TRUE(loggedRuns(folder_.filePath("shell.log")).isEmpty());
}

TEST_F(AgentHarnessServiceTest, TheStatusOfEachTool)
{
    const QString claude = tool(LLMProvider::claudeCode, agentHarnessFixture("claude-help-full.txt"), "claude");
    const QString oldCopilot =
        tool(LLMProvider::githubCopilot, agentHarnessFixture("copilot-help-full.txt"), "old-copilot");
    const QString oldDroid = tool(LLMProvider::factoryDroid, agentHarnessFixture("droid-help-full.txt"), "old-droid");
    const QString listing = pooledTool(LLMProvider::githubCopilot,
                                       R"({"session/new": {"result": {"sessionId": "$session",
            "models": {"availableModels": [{"modelId": "m-1", "name": "Model One"}]}}}})");
    const QString silent = pooledTool(LLMProvider::factoryDroid);
    const QString custom = tool(LLMProvider::customCommand, {}, "custom");
    put(silent, "help", agentHarnessFixture("droid-help-acp.txt") + agentHarnessFixture("droid-help-full.txt"));

    const auto suggested = [](LLMProvider provider, const QString& path) {
        return AgentHarnessProfile::suggestedModels(provider, probedCapabilities(path));
    };
    const auto notice = [](LLMProvider provider, const QString& path) {
        return AgentHarnessProfile::updateNotice(provider, probedCapabilities(path), path);
    };
    const QString version = "1.2.3";
    const struct {
        const char* name;
        LLMProvider provider;
        QString path;
        AgentHarnessStatus expected;
    } cases[] = {
        {"claude",
         LLMProvider::claudeCode,
         claude,
         {version, suggested(LLMProvider::claudeCode, claude), false, std::nullopt}},
        {"copilot without a server",
         LLMProvider::githubCopilot,
         oldCopilot,
         {version, suggested(LLMProvider::githubCopilot, oldCopilot), false,
          notice(LLMProvider::githubCopilot, oldCopilot)}},
        {"droid without a server",
         LLMProvider::factoryDroid,
         oldDroid,
         {version, suggested(LLMProvider::factoryDroid, oldDroid), false, notice(LLMProvider::factoryDroid, oldDroid)}},
        {"copilot listing models",
         LLMProvider::githubCopilot,
         listing,
         {version, {{"m-1", "Model One", "m-1"}}, true, std::nullopt}},
        {"droid listing none",
         LLMProvider::factoryDroid,
         silent,
         {version, suggested(LLMProvider::factoryDroid, silent), true, std::nullopt}},
        {"custom command", LLMProvider::customCommand, custom, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const AgentHarnessStatus found = status(test.provider, test.path);
        EXPECT_EQ(found.version, test.expected.version);
        EXPECT_EQ(found.models, test.expected.models);
        EXPECT_EQ(found.keepsSessionReady, test.expected.keepsSessionReady);
        EXPECT_EQ(found.notice, test.expected.notice);
    }
    EXPECT_FALSE(suggested(LLMProvider::factoryDroid, silent).empty());
    EXPECT_TRUE(notice(LLMProvider::githubCopilot, oldCopilot).has_value());
    EXPECT_TRUE(runs(custom).isEmpty());
}

TEST_F(AgentHarnessServiceTest, PreparingWarmsASpareSessionForTheRequest)
{
    const QString path = pooledTool(LLMProvider::githubCopilot);
    service_->prepare(LLMProvider::githubCopilot, path, "", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return agentLog(path).contains("answered session/new"); }, 20000));

    EXPECT_EQ(generate(request(LLMProvider::githubCopilot, path)), AgentHarnessReply {"Hello"});
    QStringList methods;
    for (const QString& line : agentLog(path)) {
        if (line.startsWith("read ")) {
            methods.append(QJsonDocument::fromJson(line.mid(5).toUtf8()).object().value("method").toString());
        }
    }
    EXPECT_EQ(methods.count("session/new"), 1) << methods.join(" ").toStdString();
    EXPECT_GT(methods.indexOf("session/prompt"), methods.indexOf("session/new"));
}

TEST_F(AgentHarnessServiceTest, PreparingTheCustomCommandOnlyResolvesTheEnvironment)
{
    const QString custom = tool(LLMProvider::customCommand, {}, "custom");
    service_->prepare(LLMProvider::customCommand, custom, "a-model", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return loggedRuns(folder_.filePath("shell.log")).size() == 2; }, 20000));
    EXPECT_TRUE(
        QTest::qWaitFor([] { return AgentHarnessProcessRunner::shared().activeProcessGroups().empty(); }, 10000));
    // Nothing follows the shells.
    QTest::qWait(300);
    EXPECT_TRUE(runs(custom).isEmpty());
}
