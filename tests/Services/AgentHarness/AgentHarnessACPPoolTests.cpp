#include "Services/AgentHarness/ACPPoolFixture.h"
#include "Services/Transcription/TaskLaunch.h"

using namespace std::chrono_literals;

namespace {

// A fake agent that answers "initialize" with the given result and then waits.
QByteArray initializing(const QByteArray& result)
{
    return R"([{"read":1},{"reply":0,"message":{"jsonrpc":"2.0","result":)" + result + "}}]";
}

// Idle servers stop soon, for the test of that.
class AgentHarnessACPPoolTest : public ACPPoolFixture {
protected:
    AgentHarnessACPPoolTest()
        : ACPPoolFixture(300ms)
    {
    }
};
}

TEST_F(AgentHarnessACPPoolTest, TwoFirstRepliesShareOneStartedServer)
{
    const auto agent = answering();
    const auto first = launch(replying(agent));
    const auto second = launch(replying(agent));

    ASSERT_TRUE(QTest::qWaitFor([&] { return first->isDone && second->isDone; }, 20000));
    EXPECT_EQ(first->result, AgentHarnessReply {"Hello"});
    EXPECT_EQ(second->result, AgentHarnessReply {"Hello"});
    EXPECT_EQ(requests("initialize").size(), 1);
    EXPECT_EQ(requests("session/new").size(), 2);
    EXPECT_EQ(requests("initialize").first().value("clientInfo").toObject(),
              (QJsonObject {{"name", "Tarvik"}, {"version", "9.9"}}));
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
        if (testCase.compatible) {
            EXPECT_FALSE(start(agent).canCloseSessions);
        } else {
            EXPECT_EQ(failureOf([&] { start(agent); }), "incompatible");
        }
        EXPECT_EQ(pool_.isIncompatible(agent), !testCase.compatible);
    }
}

TEST_F(AgentHarnessACPPoolTest, AToolThatQuitsForItsOwnReasonIsNotMarked)
{
    const auto signIn =
        endpoint(R"([{"read":1},{"err":"Error: not logged in. Please run /login\n"},{"exit":1}])", "sign-in");
    const auto broken = endpoint(R"([{"read":1},{"err":"unknown option --acp\n"},{"exit":2}])", "broken");

    EXPECT_EQ(failureOf([&] { start(signIn); }), "closed");
    EXPECT_FALSE(pool_.isIncompatible(signIn));

    EXPECT_EQ(failureOf([&] { start(broken); }), "incompatible");
    EXPECT_TRUE(pool_.isIncompatible(broken));
}

TEST_F(AgentHarnessACPPoolTest, AnIdleServerIsStoppedButNotWhileARequestRuns)
{
    const auto agent = answering(R"({"session/prompt": {"sleep": 1, "updates": ["Hello"], "result": {}}})");
    const auto prepared = start(agent);
    prepare(agent);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prepared.connection->isOpen(); }, 10000));

    // The prompt outlasts the idle lifetime: neither the timer of the retired server nor one of
    // its own may stop the server under it.
    const auto retired = start(agent);
    prepare(agent);
    pool_.retire(agent);
    const auto request = launch(replying(agent));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests("session/prompt").size() == 1; }, 10000));
    const auto serving = start(agent);
    EXPECT_NE(serving.connection, retired.connection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return request->isDone; }, 10000));
    EXPECT_EQ(request->result, AgentHarnessReply {"Hello"});

    EXPECT_TRUE(QTest::qWaitFor([&] { return !serving.connection->isOpen(); }, 10000));
}

TEST_F(AgentHarnessACPPoolTest, ANewBuildOfTheToolRetiresItsOldServer)
{
    auto agent = endpoint(initializing(R"({"protocolVersion":1})"));
    auto lookups = agent;
    lookups.launch.allowedToolKinds = {"fetch"};
    started_ << lookups;
    const auto plain = start(agent);
    const auto withLookups = start(lookups);
    EXPECT_EQ(start(agent).connection, plain.connection);

    auto rebuilt = agent;
    rebuilt.identity = "agent rebuilt";
    started_ << rebuilt;
    start(rebuilt);

    EXPECT_TRUE(QTest::qWaitFor([&] { return !plain.connection->isOpen(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !withLookups.connection->isOpen(); }, 10000));
}
