#include "Services/AgentHarness/AgentHarnessACPConnection.h"
#include "Services/AgentHarness/AgentHarnessProcessError.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Support/AwaitTask.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/CancellationError.h"

#include <QTest>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <stop_token>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto patience = 10s;

AgentHarnessJSON lineJson(const QByteArray& text)
{
    return AgentHarnessJSON::fromData(text).value();
}

QByteArray update(const char* session, const QByteArray& value, const QByteArray& version = "\"2.0\"")
{
    return "{\"jsonrpc\":" + version + ",\"method\":\"session/update\",\"params\":{\"sessionId\":\"" + session
        + "\",\"update\":" + value + "}}\n";
}

// The scenario step that writes the bytes to standard output.
QByteArray writing(const QByteArray& bytes)
{
    return "{\"outHex\":\"" + bytes.toHex() + "\"}";
}

// One fake agent run by its scenario, with the connection to it.
class AgentHarnessACPConnectionTest : public ::testing::Test {
protected:
    std::shared_ptr<AgentHarnessACPConnection> launch(const QByteArray& scenario,
                                                      QSet<QString> allowedKinds = AgentHarnessProfile::lookupToolKinds)
    {
        folder_.writeFile("scenario.json", scenario);
        auto connection = AgentHarnessACPConnection::launch(
            "/usr/bin/python3", {TARVIK_FAKE_ACP_AGENT, folder_.filePath("scenario.json"), folder_.filePath("log")},
            {{"PATH", "/usr/bin:/bin"}}, folder_.path(), std::move(allowedKinds), runner_,
            [closings = closings_] { ++*closings; });
        connections_.append(connection);
        return connection;
    }

    // Nothing of a connection may outlast the test: its handlers, its runner, its child.
    void TearDown() override
    {
        for (const auto& connection : connections_) {
            connection->terminate();
            const pid_t pid = connection->pid();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !isRegistered(pid); }, int(patience / 1ms)));
        }
    }

    // Updates of the session, collected as their compact JSON.
    void collect(AgentHarnessACPConnection& connection, const QString& session)
    {
        connection.observe(session, [this](const AgentHarnessJSON& value) { updates_.append(*value.serialized()); });
    }

    // What the agent read, one JSON message per entry.
    QList<AgentHarnessJSON> linesRead() const
    {
        QList<AgentHarnessJSON> lines;
        if (!folder_.exists("log")) {
            return lines;
        }
        for (const QByteArray& line : folder_.readFile("log").split('\n')) {
            if (line.startsWith("read ")) {
                lines.append(lineJson(line.mid(5)));
            }
        }
        return lines;
    }

    QList<double> termTimes() const
    {
        QList<double> times;
        for (const QByteArray& line : folder_.readFile("log").split('\n')) {
            if (line.startsWith("TERM ")) {
                times.append(line.mid(5).toDouble());
            }
        }
        return times;
    }

    bool isRegistered(pid_t pid) const { return runner_.activeProcessGroups().contains(pid); }

    static AgentHarnessACPError closingError(AgentHarnessACPConnection& connection)
    {
        try {
            awaitTask(connection.request("wait", {}, 100), patience);
        } catch (const AgentHarnessACPError& error) {
            return error;
        }
        return AgentHarnessACPError::incompatible();
    }

    TemporaryFolder folder_;
    AgentHarnessProcessRunner runner_;
    std::shared_ptr<int> closings_ = std::make_shared<int>(0);
    QList<std::shared_ptr<AgentHarnessACPConnection>> connections_;
    QList<QByteArray> updates_;
};

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double monotonicNow()
{
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}

TEST_F(AgentHarnessACPConnectionTest, MessagesAreFramedByLineWhateverTheReadsAndOddLinesAreSkipped)
{
    const QByteArray split = update("s", "\"caf\xc3\xa9\"");
    const qsizetype cut = split.indexOf('\xc3') + 1; // inside the two bytes of the letter
    const QByteArray three = "\n"
                             "not json\n"
                             "[1]\n"
                             "42\n"
                             "{\"method\":\"session/update\",\"params\":{\"sessionId\":\"s\",\"update\":\"none\"}}\n"
        + update("s", QByteArray("[").repeated(100000) + QByteArray("]").repeated(100000))
        + update("s", "\"a\"", "\"1.0\"") + update("s", "\"b\"", "7") + update("s", "\"c\"");
    const QByteArray scenario = "[{\"sleep\":0.3}," + writing(split.first(cut)) + ",{\"sleep\":0.3},"
        + writing(split.sliced(cut)) + "," + writing(three) + "]";
    const auto connection = launch(scenario);
    collect(*connection, "s");
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates_.size() >= 4; }, int(patience / 1ms)));
    EXPECT_EQ(updates_, (QList<QByteArray> {"\"caf\xc3\xa9\"", "\"a\"", "\"b\"", "\"c\""}));
    EXPECT_TRUE(connection->isOpen());
    connection->terminate();
}

TEST_F(AgentHarnessACPConnectionTest, UnfinishedLineMayHoldEightMebibytesAndNotOneByteMore)
{
    const auto connection = launch("[{\"out\":\"" + QByteArray(8388608, 'x') + "\"},{\"sleep\":1.5},{\"out\":\"x\"}]");
    const auto start = Clock::now();
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondsSince(start) > 1.0; }, int(patience / 1ms)));
    EXPECT_TRUE(connection->isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !connection->isOpen(); }, int(patience / 1ms)));
    EXPECT_EQ(*closings_, 1);
}

TEST_F(AgentHarnessACPConnectionTest, ChildExitingClosesWithTheLastOfItsErrorOutput)
{
    const auto connection =
        launch("[{\"err\":\"a\",\"times\":7232},{\"err\":\"b\",\"times\":32768},{\"sleep\":0.3},{\"exit\":3}]");
    const pid_t pid = connection->pid();
    EXPECT_TRUE(isRegistered(pid));
    EXPECT_EQ(closingError(*connection), AgentHarnessACPError::closed(QString(32768, QLatin1Char('b'))));
    EXPECT_FALSE(connection->isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isRegistered(pid); }, int(patience / 1ms)));
    EXPECT_EQ(*closings_, 1);
    // Closed: a notification is dropped, a request fails at once.
    connection->notify("late", {});
    const auto start = Clock::now();
    EXPECT_EQ(closingError(*connection).errorCase(), AgentHarnessACPError::Case::closed);
    EXPECT_LT(secondsSince(start), 5.0);
}

TEST_F(AgentHarnessACPConnectionTest, ACharacterCutByTheErrorOutputTailGivesOneReplacementCharacter)
{
    // The tail begins with the last three bytes of the emoji.
    const auto connection =
        launch("[{\"err\":\"a\xF0\x9F\x98\x80\"},{\"err\":\"b\",\"times\":32765},{\"sleep\":0.3},{\"exit\":3}]");
    EXPECT_EQ(closingError(*connection),
              AgentHarnessACPError::closed(QChar(QChar::ReplacementCharacter) + QString(32765, QLatin1Char('b'))));
}

TEST_F(AgentHarnessACPConnectionTest, TerminatingTwiceClosesOnceWithoutDiagnostics)
{
    const auto connection = launch("[{\"err\":\"noise\"},{\"read\":5}]");
    auto waiting = connection->request("session/prompt", {}, 100);
    connection->terminate();
    connection->terminate();
    EXPECT_EQ(closingError(*connection), AgentHarnessACPError::closed(QString()));
    try {
        awaitTask(std::move(waiting));
        ADD_FAILURE() << "answered";
    } catch (const AgentHarnessACPError& error) {
        EXPECT_EQ(error, AgentHarnessACPError::closed(QString()));
    }
    const pid_t pid = connection->pid();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isRegistered(pid); }, int(patience / 1ms)));
    EXPECT_EQ(*closings_, 1);
}

TEST_F(AgentHarnessACPConnectionTest, ChildIgnoringSigtermGetsItAfterTwoSecondsAndSigkillTwoSecondsLater)
{
    const auto connection = launch("[{\"ignoreTerm\":true}," + writing(update("s", "1")) + "]");
    collect(*connection, "s");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updates_.isEmpty(); }, int(patience / 1ms)));
    const pid_t pid = connection->pid();
    const double terminated = monotonicNow();
    const auto start = Clock::now();
    connection->terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isRegistered(pid); }, int(patience / 1ms)));
    EXPECT_GT(secondsSince(start), 3.5);
    const auto terms = termTimes();
    ASSERT_EQ(terms.size(), 1);
    // Two seconds after the request; a loaded machine may note the signal late, never early.
    EXPECT_GE(terms[0] - terminated, 1.8);
    EXPECT_LT(terms[0] - terminated, 6.0);
}

TEST_F(AgentHarnessACPConnectionTest, ChildExitingInTimeGetsNoSignalOfTheLadder)
{
    const auto connection =
        launch("[{\"ignoreTerm\":true}," + writing(update("s", "1")) + ",{\"read\":1},{\"exit\":0}]");
    collect(*connection, "s");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !updates_.isEmpty(); }, int(patience / 1ms)));
    const pid_t pid = connection->pid();
    connection->terminate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isRegistered(pid); }, int(patience / 1ms)));
    QTest::qWait(4500);
    EXPECT_TRUE(termTimes().isEmpty());
}

TEST_F(AgentHarnessACPConnectionTest, ChildClosingItsOutputClosesTheConnectionAndIsStoppedLater)
{
    const auto connection = launch("[{\"err\":\"bye\"},{\"sleep\":0.3},{\"closeOut\":true}]");
    const pid_t pid = connection->pid();
    EXPECT_EQ(closingError(*connection), AgentHarnessACPError::closed("bye"));
    // Whether it is still registered the moment the close is seen depends on the machine's load.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isRegistered(pid); }, int(patience / 1ms)));
}

TEST_F(AgentHarnessACPConnectionTest, RequestsAreNumberedAndMatchedToTheirAnswers)
{
    const QByteArray scenario = R"([
        {"read": 2},
        {"reply": 1, "message": {"jsonrpc": "2.0", "result": "second"}},
        {"reply": 0, "message": {"jsonrpc": "2.0", "result": "first"}},
        {"read": 1},
        {"out": "{\"jsonrpc\":\"2.0\",\"id\":\"3\",\"result\":\"text id\"}\n{\"jsonrpc\":\"2.0\",\"id\":3.0,\"result\":\"number id\"}\n"},
        {"read": 1},
        {"sleep": 0.8},
        {"reply": 3, "message": {"jsonrpc": "2.0", "result": "late"}},
        {"read": 1},
        {"reply": 4, "message": {"jsonrpc": "2.0"}},
        {"read": 1}
    ])";
    const auto connection = launch(scenario);
    auto first = connection->request("one", lineJson(R"({"a":1})"), 10);
    auto second = connection->request("two", {}, 10);
    EXPECT_EQ(awaitTask(std::move(second)), AgentHarnessJSON("second"));
    EXPECT_EQ(awaitTask(std::move(first)), AgentHarnessJSON("first"));
    EXPECT_EQ(awaitTask(connection->request("three", {}, 10)), AgentHarnessJSON("number id"));
    try {
        awaitTask(connection->request("four", {}, 0.3));
        ADD_FAILURE() << "answered";
    } catch (const AgentHarnessACPError& error) {
        EXPECT_EQ(error, AgentHarnessACPError::timedOut());
    }
    EXPECT_TRUE(awaitTask(connection->request("five", {}, 10)).isNull());
    try {
        awaitTask(connection->request("six", {}, 0));
        ADD_FAILURE() << "answered";
    } catch (const AgentHarnessACPError& error) {
        EXPECT_EQ(error, AgentHarnessACPError::timedOut());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesRead().size() >= 6; }, int(patience / 1ms)));
    const auto lines = linesRead();
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(lines[index]["id"], AgentHarnessJSON(index + 1));
        EXPECT_EQ(lines[index]["jsonrpc"], AgentHarnessJSON("2.0"));
    }
    EXPECT_EQ(lines[0], lineJson(R"({"jsonrpc":"2.0","id":1,"method":"one","params":{"a":1}})"));
    EXPECT_EQ(lines[5]["method"], AgentHarnessJSON("six"));
    EXPECT_TRUE(connection->isOpen());
    connection->terminate();
}

TEST_F(AgentHarnessACPConnectionTest, ErrorAnswersBecomeRemoteErrors)
{
    const std::tuple<QByteArray, std::int64_t, QString> cases[] = {
        {R"({"code": -32000, "message": "Bad", "data": {"a": [1, "x/y"]}})", -32000, R"(Bad {"a":[1,"x/y"]})"},
        {R"({"code": 5, "message": "Bad", "data": "more"})", 5, "Bad more"},
        {R"({"code": 5, "message": "Bad", "data": null})", 5, "Bad"},
        {R"({"code": 5, "message": "", "data": "x"})", 5, " x"},
        {R"({"code": 12.5})", 0, ""},
        {R"("not an object")", 0, ""},
    };
    QByteArray scenario = "[";
    int index = 0;
    for (const auto& [error, code, message] : cases) {
        scenario += "{\"read\":1},{\"reply\":" + QByteArray::number(index++) + ",\"message\":{\"jsonrpc\":\"2.0\","
            + "\"error\":" + error + "}},";
    }
    scenario += "{\"read\":1},{\"reply\":" + QByteArray::number(index)
        + ",\"message\":{\"jsonrpc\":\"2.0\",\"error\":null,\"result\":true}}]";
    const auto connection = launch(scenario);
    for (const auto& [error, code, message] : cases) {
        try {
            awaitTask(connection->request("m", {}, 10));
            ADD_FAILURE() << error.constData();
        } catch (const AgentHarnessACPError& thrown) {
            EXPECT_EQ(thrown, AgentHarnessACPError::remote(code, message)) << error.constData();
        }
    }
    EXPECT_EQ(awaitTask(connection->request("m", {}, 10)), AgentHarnessJSON(true));
    connection->terminate();
}

TEST_F(AgentHarnessACPConnectionTest, UpdatesGoToTheSessionsCurrentHandler)
{
    const QByteArray scenario = "[{\"read\":1}," + writing(update("s1", "\"one\""))
        + ",{\"reply\":0,\"message\":{\"jsonrpc\":\"2.0\",\"result\":1}},{\"read\":1},"
        + writing(update("s1", "\"two\"") + update("s2", "\"other\""))
        + ",{\"reply\":1,\"message\":{\"jsonrpc\":\"2.0\",\"result\":2}},{\"read\":1},"
        + writing(update("s1", "\"three\"")) + ",{\"reply\":2,\"message\":{\"jsonrpc\":\"2.0\",\"result\":3}}]";
    const auto connection = launch(scenario);
    QList<QByteArray> first;
    QList<QByteArray> second;
    connection->observe("s1", [&](const AgentHarnessJSON& value) { first.append(*value.serialized()); });
    awaitTask(connection->request("a", {}, 10));
    connection->observe("s1", [&](const AgentHarnessJSON& value) { second.append(*value.serialized()); });
    awaitTask(connection->request("b", {}, 10));
    connection->stopObserving("s1");
    awaitTask(connection->request("c", {}, 10));
    EXPECT_EQ(first, QList<QByteArray> {"\"one\""});
    EXPECT_EQ(second, QList<QByteArray> {"\"two\""});
    connection->terminate();
}

TEST_F(AgentHarnessACPConnectionTest, AgentRequestsAreAnsweredOnceWithTheirOwnIdentifier)
{
    const QByteArray requests =
        R"({"jsonrpc":"2.0","id":0,"method":"session/request_permission","params":{"toolCall":{"kind":"fetch"},"options":[{"kind":"reject_once","optionId":"no"},{"kind":"allow_once","optionId":"yes"}]}})"
        "\n"
        R"({"jsonrpc":"2.0","id":"x","method":"fs/read_text_file","params":{}})"
        "\n"
        R"({"jsonrpc":"2.0","id":null,"method":"fs/write_text_file"})"
        "\n"
        R"({"jsonrpc":"2.0","id":7,"method":"session/request_permission"})"
        "\n";
    const auto connection = launch("[" + writing(requests) + ",{\"read\":3}]");
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesRead().size() >= 3; }, int(patience / 1ms)));
    QTest::qWait(300);
    const QList<AgentHarnessJSON> expected {
        lineJson(R"({"jsonrpc":"2.0","id":0,"result":{"outcome":{"outcome":"selected","optionId":"yes"}}})"),
        lineJson(R"({"jsonrpc":"2.0","id":"x","error":{"code":-32601,"message":"Method not found"}})"),
        lineJson(R"({"jsonrpc":"2.0","id":7,"result":{"outcome":{"outcome":"cancelled"}}})"),
    };
    EXPECT_EQ(linesRead(), expected);
    connection->terminate();
}

TEST_F(AgentHarnessACPConnectionTest, CancelledRequestsWriteNothingAndKeepTheirNumbers)
{
    const auto connection = launch("[{\"read\":2},{\"reply\":1,\"message\":{\"jsonrpc\":\"2.0\",\"result\":\"ok\"}}]");
    std::stop_source early;
    early.request_stop();
    EXPECT_THROW(awaitTask(connection->request("early", {}, 10, early.get_token())), CancellationError);
    std::stop_source late;
    auto waiting = connection->request("late", {}, 10, late.get_token());
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesRead().size() >= 1; }, int(patience / 1ms)));
    late.request_stop();
    EXPECT_THROW(awaitTask(std::move(waiting)), CancellationError);
    EXPECT_EQ(awaitTask(connection->request("next", {}, 10)), AgentHarnessJSON("ok"));
    const auto lines = linesRead();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]["id"], AgentHarnessJSON(2));
    EXPECT_EQ(lines[1]["id"], AgentHarnessJSON(3));
    connection->terminate();
}

TEST_F(AgentHarnessACPConnectionTest, AChildThatNeverReadsNeverBlocksTheEventLoop)
{
    const auto connection = launch("[{\"noRead\":true}]");
    const AgentHarnessJSON large = QString(1024 * 1024, QLatin1Char('z'));
    // Far more than a pipe holds: a write that waited for the child would never return.
    for (int count = 0; count < 8; ++count) {
        connection->notify("big", large);
    }
    bool ticked = false;
    QTimer::singleShot(200, [&] { ticked = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticked; }, int(patience / 1ms)));
    EXPECT_TRUE(connection->isOpen());
    connection->terminate();
    const pid_t pid = connection->pid();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isRegistered(pid); }, int(patience / 1ms)));
}

TEST_F(AgentHarnessACPConnectionTest, LaunchFailureLeavesNothingRegistered)
{
    EXPECT_THROW(
        AgentHarnessACPConnection::launch(folder_.filePath("missing"), {}, {}, folder_.path(), {}, runner_, {}),
        AgentHarnessProcessError);
    EXPECT_TRUE(runner_.activeProcessGroups().empty());
}
