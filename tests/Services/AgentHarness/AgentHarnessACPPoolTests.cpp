#include "Services/AgentHarness/AgentHarnessACPError.h"
#include "Services/AgentHarness/AgentHarnessACPPool.h"
#include "Services/AgentHarness/FakeTool.h"
#include "Support/AwaitTask.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A fake agent that answers "initialize" with the given result and then waits.
QByteArray initializing(const QByteArray& result)
{
    return R"([{"read":1},{"reply":0,"message":{"jsonrpc":"2.0","result":)" + result + "}}]";
}

class AgentHarnessACPPoolTest : public ::testing::Test {
protected:
    AgentHarnessACPPool::Endpoint endpoint(const QByteArray& scenario, const QString& name = "agent")
    {
        folder_.writeFile(name + ".json", scenario);
        AgentHarnessACPLaunch launch;
        launch.arguments = {TARVIK_FAKE_ACP_AGENT, folder_.filePath(name + ".json"), folder_.filePath(name + ".log")};
        return {LLMProvider::githubCopilot, "/usr/bin/python3", name, launch};
    }

    QStringList agentLog(const QString& name = "agent") const { return loggedRuns(folder_.filePath(name + ".log")); }

    AgentHarnessACPPool::Server start(const AgentHarnessACPPool::Endpoint& endpoint)
    {
        return awaitTask(pool_.server(endpoint, {{"PATH", "/usr/bin:/bin"}}), 20s);
    }

    template <typename Error>
    std::optional<Error> startFailure(const AgentHarnessACPPool::Endpoint& endpoint)
    {
        try {
            start(endpoint);
        } catch (const Error& error) {
            return error;
        }
        return std::nullopt;
    }

    // No agent may outlast the test.
    void TearDown() override
    {
        for (const auto& started : started_) {
            pool_.retire(started);
        }
        EXPECT_TRUE(
            QTest::qWaitFor([] { return AgentHarnessProcessRunner::shared().activeProcessGroups().empty(); }, 10000));
    }

    TemporaryFolder folder_;
    AgentHarnessACPPool pool_ {300ms, "9.9", AgentHarnessProcessRunner::shared()};
    QList<AgentHarnessACPPool::Endpoint> started_;
};

}

TEST_F(AgentHarnessACPPoolTest, TwoFirstCallersShareOneStartedServer)
{
    const auto agent =
        endpoint(initializing(R"({"protocolVersion":1,"agentCapabilities":{"sessionCapabilities":{"close":false}}})"));
    started_.append(agent);
    auto first = std::make_shared<std::optional<AgentHarnessACPPool::Server>>();
    auto second = std::make_shared<std::optional<AgentHarnessACPPool::Server>>();
    const auto collect = [](QCoro::Task<AgentHarnessACPPool::Server> task,
                            std::shared_ptr<std::optional<AgentHarnessACPPool::Server>> into) -> QCoro::Task<> {
        *into = co_await std::move(task);
    };
    collect(pool_.server(agent, {{"PATH", "/usr/bin:/bin"}}), first);
    collect(pool_.server(agent, {{"PATH", "/usr/bin:/bin"}}), second);

    ASSERT_TRUE(QTest::qWaitFor([&] { return first->has_value() && second->has_value(); }, 20000));
    EXPECT_EQ((*first)->connection, (*second)->connection);
    EXPECT_TRUE((*first)->canCloseSessions);
    EXPECT_EQ(agentLog().filter("\"initialize\"").size(), 1);
    EXPECT_TRUE(agentLog().first().contains(R"("clientInfo":{"name":"Tarvik","version":"9.9"})"));
    EXPECT_EQ(start(agent).connection, (*first)->connection);
}

TEST_F(AgentHarnessACPPoolTest, OnlyProtocolVersionOneIsServedAndOtherVersionsAreRemembered)
{
    struct Case {
        const char* name;
        QByteArray result;
        bool compatible;
    };
    const Case cases[] = {
        {"1.0", R"({"protocolVersion":1.0})", true},
        {"text", R"({"protocolVersion":"1"})", false},
        {"2", R"({"protocolVersion":2})", false},
        {"a fraction", R"({"protocolVersion":1.5})", false},
        {"none", R"({})", false},
    };
    int index = 0;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto agent = endpoint(initializing(testCase.result), QString("agent%1").arg(index++));
        started_.append(agent);
        if (testCase.compatible) {
            EXPECT_FALSE(start(agent).canCloseSessions);
        } else {
            const auto failure = startFailure<AgentHarnessACPError>(agent);
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->errorCase(), AgentHarnessACPError::Case::incompatible);
        }
        EXPECT_EQ(pool_.isIncompatible(agent), !testCase.compatible);
    }
}

TEST_F(AgentHarnessACPPoolTest, AToolThatQuitsForItsOwnReasonIsNotMarked)
{
    const auto signIn =
        endpoint(R"([{"read":1},{"err":"Error: not logged in. Please run /login\n"},{"exit":1}])", "sign-in");
    const auto broken = endpoint(R"([{"read":1},{"err":"unknown option --acp\n"},{"exit":2}])", "broken");

    const auto signInFailure = startFailure<AgentHarnessACPError>(signIn);
    ASSERT_TRUE(signInFailure.has_value());
    EXPECT_EQ(signInFailure->errorCase(), AgentHarnessACPError::Case::closed);
    EXPECT_FALSE(pool_.isIncompatible(signIn));

    const auto brokenFailure = startFailure<AgentHarnessACPError>(broken);
    ASSERT_TRUE(brokenFailure.has_value());
    EXPECT_EQ(brokenFailure->errorCase(), AgentHarnessACPError::Case::incompatible);
    EXPECT_TRUE(pool_.isIncompatible(broken));
}

TEST_F(AgentHarnessACPPoolTest, AnIdleServerIsStoppedButNotWhileARequestRuns)
{
    const auto agent = endpoint(initializing(R"({"protocolVersion":1})"));
    started_.append(agent);
    const auto server = start(agent);

    pool_.beginRequest(agent);
    pool_.scheduleIdleShutdown(agent);
    QTest::qWait(600);
    EXPECT_TRUE(server.connection->isOpen());

    pool_.endRequest(agent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server.connection->isOpen(); }, 10000));
    const auto restarted = start(agent);
    EXPECT_NE(restarted.connection, server.connection);
}

TEST_F(AgentHarnessACPPoolTest, ANewBuildOfTheToolRetiresItsOldServer)
{
    auto agent = endpoint(initializing(R"({"protocolVersion":1})"));
    auto lookups = agent;
    lookups.launch.allowedToolKinds = {"fetch"};
    started_ << agent << lookups;
    const auto plain = start(agent);
    const auto withLookups = start(lookups);

    auto rebuilt = agent;
    rebuilt.identity = "agent rebuilt";
    started_ << rebuilt;
    start(rebuilt);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !plain.connection->isOpen(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !withLookups.connection->isOpen(); }, 10000));
}
