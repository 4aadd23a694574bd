#include "Services/AgentHarness/ACPPoolFixture.h"
#include "Services/Transcription/TaskLaunch.h"

#include <QDir>

using namespace std::chrono_literals;

namespace {

class AgentHarnessACPPoolSessionsTest : public ACPPoolFixture {
protected:
    // The session ids of the requests of the method, in order.
    QStringList sessionsOf(const QString& method, const QString& name = "agent") const
    {
        QStringList ids;
        for (const QJsonObject& params : requests(method, name)) {
            ids.append(params.value("sessionId").toString());
        }
        return ids;
    }

    // The working folders of the sessions opened so far.
    QStringList sessionFolders(const QString& name = "agent") const
    {
        QStringList folders;
        for (const QJsonObject& params : requests("session/new", name)) {
            folders.append(params.value("cwd").toString());
        }
        return folders;
    }

    // The configuration requests the agent read, in short: "set_model m" or
    // "set_config_option id=value".
    QStringList configurationRequests(const QString& name) const
    {
        QStringList found;
        for (const QJsonObject& params : requests("session/set_model", name)) {
            found.append("set_model " + params.value("modelId").toString());
        }
        for (const QJsonObject& params : requests("session/set_config_option", name)) {
            found.append("set_config_option " + params.value("configId").toString() + "="
                         + params.value("value").toString());
        }
        return found;
    }
};

bool removed(const QString& folder)
{
    return QTest::qWaitFor([&] { return !QDir(folder).exists(); }, 10000);
}

}

TEST_F(AgentHarnessACPPoolSessionsTest, PrepareOpensOneSpareAndAnotherModelReplacesIt)
{
    // Slow to open sessions, as an agent on a busy machine is: its server still serves them.
    const auto agent = answering(R"({"session/new": {"sleep": 0.5, "result": {"sessionId": "$session"}}})");
    prepare(agent, {"fast", false});
    prepare(agent, {"fast", false});
    prepare(agent, {"smart", false});

    ASSERT_TRUE(QTest::qWaitFor([&] { return sessionsOf("session/close") == QStringList {"session-1"}; }, 10000));
    EXPECT_EQ(requests("session/new").size(), 2);
    EXPECT_TRUE(removed(sessionFolders().first()));

    EXPECT_EQ(reply(agent, {"smart", false}), AgentHarnessReply {"Hello"});
    EXPECT_EQ(sessionsOf("session/prompt"), QStringList {"session-2"});
    EXPECT_EQ(requests("session/new").size(), 2);
}

TEST_F(AgentHarnessACPPoolSessionsTest, AReplyTakesTheSpareOnlyWhenItsSettingsAreEqual)
{
    const auto agent = answering();
    prepare(agent, {"fast", false});
    EXPECT_EQ(reply(agent, {"fast", true}), AgentHarnessReply {"Hello"});
    EXPECT_EQ(sessionsOf("session/prompt"), QStringList {"session-2"});
    // The spare's close runs in the background, so the two closes may come in either order.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QStringList closed = sessionsOf("session/close");
            closed.sort();
            return closed == QStringList({"session-1", "session-2"});
        },
        10000));
}

TEST_F(AgentHarnessACPPoolSessionsTest, TwoRepliesAfterOnePrepareShareTheServerButNotTheSpare)
{
    const auto agent = answering(R"({"session/prompt": {"sleep": 0.3, "updates": ["Hello"], "result": {}}})");
    prepare(agent);
    const auto first = launch(replying(agent));
    const auto second = launch(replying(agent));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->isDone && second->isDone; }, 20000));
    EXPECT_EQ(first->result, AgentHarnessReply {"Hello"});
    EXPECT_EQ(second->result, AgentHarnessReply {"Hello"});

    QStringList prompted = sessionsOf("session/prompt");
    prompted.sort();
    EXPECT_EQ(prompted, QStringList({"session-1", "session-2"}));
    // No spare is left: the next request opens its own session.
    EXPECT_EQ(reply(agent), AgentHarnessReply {"Hello"});
    EXPECT_EQ(requests("session/new").size(), 3);
    EXPECT_EQ(requests("initialize").size(), 1);
}

TEST_F(AgentHarnessACPPoolSessionsTest, ModelsComeFromAReadySpareWithoutAnyRequest)
{
    const auto agent = answering(R"({"session/new": {"result": {"sessionId": "$session", "configOptions": [
        {"id": "model", "category": "model", "currentValue": "fast",
         "options": [{"value": "fast", "name": "Fast"}, {"value": "smart"}]}]}}})");
    const std::vector<LocalLLMModel> offered {{"fast", "Fast", "fast"}, {"smart", "smart", "smart"}};

    // Without a spare a session is opened for the list and closed again.
    EXPECT_EQ(awaitTask(pool_.models(agent, environment()), 20s), offered);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered("session/close"); }, 10000));

    prepare(agent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return agentLog().filter("answered session/new").size() == 2; }, 10000));
    const int logged = agentLog().size();
    EXPECT_EQ(awaitTask(pool_.models(agent, environment()), 20s), offered);
    EXPECT_EQ(agentLog().size(), logged);

    EXPECT_EQ(reply(agent), AgentHarnessReply {"Hello"});
    EXPECT_EQ(sessionsOf("session/prompt"), QStringList {"session-2"});
}

TEST_F(AgentHarnessACPPoolSessionsTest, ARetiredServerWaitsForItsOpeningSpareAndLeavesNoFolders)
{
    const auto agent = answering(R"({"session/new": {"sleep": 1, "result": {"sessionId": "$session"}}})");
    const auto server = start(agent);
    prepare(agent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests("session/new").size() == 1; }, 10000));
    pool_.retire(agent);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.connection->isOpen(); }, 10000));
    EXPECT_TRUE(answered("session/new"));
    EXPECT_TRUE(removed(sessionFolders().first()));
    EXPECT_TRUE(removed(server.workspace));
    EXPECT_TRUE(requests("session/close").isEmpty());
}

TEST_F(AgentHarnessACPPoolSessionsTest, ASessionIsClosedThroughTheAgentOnlyWhenItAcceptsThat)
{
    struct Case {
        const char* name;
        const char* capabilities;
        bool closes;
    };
    const Case cases[] = {
        {"an empty object", R"({"sessionCapabilities": {"close": {}}})", true},
        {"false", R"({"sessionCapabilities": {"close": false}})", true},
        {"null", R"({"sessionCapabilities": {"close": null}})", false},
        {"no session capabilities", R"({})", false},
    };
    int index = 0;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString name = QString("agent%1").arg(index++);
        const auto agent =
            answering(QByteArray(R"({"initialize": {"result": {"protocolVersion": 1, "agentCapabilities": )")
                          + testCase.capabilities + "}}}",
                      name);
        EXPECT_EQ(reply(agent), AgentHarnessReply {"Hello"});
        EXPECT_TRUE(removed(sessionFolders(name).first()));
        EXPECT_EQ(requests("session/close", name).size(), testCase.closes ? 1 : 0);
    }
}

TEST_F(AgentHarnessACPPoolSessionsTest, ASessionGetsOnlyTheModeModelAndReasoningItLacks)
{
    const QByteArray mode = R"({"id": "mode", "category": "mode", "currentValue": "ask",
                                "options": [{"value": "ask"}, {"value": "agent"}]})";
    const QByteArray model = R"({"id": "model", "category": "model", "currentValue": "fast",
                                 "options": [{"value": "fast"}, {"value": "smart"}]})";
    const QByteArray effort = R"({"id": "effort", "category": "thought_level", "currentValue": "high",
                                  "options": [{"value": "high"}, {"value": "low"}, {"value": "minimal"}]})";
    const QByteArray slowEffort = R"({"id": "effort", "category": "thought_level", "currentValue": "high",
                                      "options": [{"value": "high"}, {"value": "medium"}]})";
    struct Case {
        const char* name;
        std::optional<QString> preferredMode;
        Settings settings;
        QByteArray options;
        QByteArray selectAnswer;
        QStringList expected;
    };
    const Case cases[] = {
        {"everything differs",
         "agent",
         {"smart", true},
         mode + "," + model + "," + effort,
         R"({"result": {}})",
         {"set_config_option mode=agent", "set_config_option model=smart", "set_config_option effort=minimal"}},
        {"everything as wanted", "ask", {" fast ", false}, mode + "," + model + "," + effort, R"({"result": {}})", {}},
        {"the preferred mode not offered", "plan", {}, mode, R"({"result": {}})", {}},
        {"a model of white space", std::nullopt, {" \n\t", false}, "", R"({"result": {}})", {}},
        {"no model option", std::nullopt, {" smart\n", false}, mode, R"({"result": {}})", {"set_model smart"}},
        {"no fast reasoning level", std::nullopt, {"", true}, slowEffort, R"({"result": {}})", {}},
        {"a selection answers the options anew",
         "agent",
         {"smart", false},
         mode,
         R"({"result": {"configOptions": [{"id": "model", "category": "model", "currentValue": "smart"}]}})",
         {"set_config_option mode=agent"}},
    };
    int index = 0;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString name = QString("agent%1").arg(index++);
        auto agent =
            answering(R"({"session/new": {"result": {"sessionId": "$session", "configOptions": [)" + testCase.options
                          + "]}}, \"session/set_config_option\": " + testCase.selectAnswer + "}",
                      name);
        agent.launch.preferredMode = testCase.preferredMode;
        started_.append(agent);

        EXPECT_EQ(reply(agent, testCase.settings), AgentHarnessReply {"Hello"});
        EXPECT_EQ(configurationRequests(name), testCase.expected);
    }
}

TEST_F(AgentHarnessACPPoolSessionsTest, AConfigurationTheAgentRefusesEndsTheSessionUnlessItIsTheReasoningLevel)
{
    const QByteArray options = R"([
        {"id": "mode", "category": "mode", "currentValue": "ask", "options": [{"value": "ask"}, {"value": "agent"}]},
        {"id": "effort", "category": "thought_level", "options": [{"value": "low"}]}])";
    struct Case {
        const char* name;
        QByteArray answers;
        std::optional<QString> preferredMode;
        Settings settings;
        std::string failure;
    };
    const Case cases[] = {
        {"set_model with an internal error",
         R"("session/set_model": {"error": {"code": -32000, "message": "busy"}})",
         std::nullopt,
         {"smart", false},
         "remote -32000"},
        {"set_model with another error",
         R"("session/set_model": {"error": {"code": -32602, "message": "no such model"}})",
         std::nullopt,
         {"smart", false},
         "modelUnavailable"},
        {"the mode refused",
         R"("session/set_config_option": {"error": {"code": -32602, "message": "no"}})",
         "agent",
         {},
         "remote -32602"},
        {"the reasoning level refused",
         R"("session/set_config_option": {"error": {"code": -32602, "message": "no"}})",
         std::nullopt,
         {"", true},
         ""},
    };
    int index = 0;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString name = QString("agent%1").arg(index++);
        auto agent = answering(R"({"session/new": {"result": {"sessionId": "$session", "configOptions": )" + options
                                   + "}}, " + testCase.answers + "}",
                               name);
        agent.launch.preferredMode = testCase.preferredMode;
        started_.append(agent);

        EXPECT_EQ(failureOf([&] { reply(agent, testCase.settings); }), testCase.failure);
        EXPECT_EQ(requests("session/prompt", name).size(), testCase.failure.empty() ? 1 : 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return requests("session/close", name).size() == 1; }, 10000));
        EXPECT_TRUE(removed(sessionFolders(name).first()));
    }
}

TEST_F(AgentHarnessACPPoolSessionsTest, APromptThatDoesNotEndWellIsCancelledOnlyWhenTheAgentMayStillWork)
{
    struct Case {
        const char* name;
        QByteArray promptAnswer;
        std::chrono::milliseconds within;
        bool callerStops;
        std::string failure;
        int prompts;
        int cancels;
    };
    const Case cases[] = {
        {"the deadline already passed", R"({"result": {}})", 0ms, false, "timedOut", 0, 1},
        {"no answer before the deadline", R"({"silent": true})", 500ms, false, "timedOut", 1, 1},
        {"the caller cancelled", R"({"silent": true})", 10s, true, "cancelled", 1, 1},
        {"the agent failed", R"({"error": {"code": -32603, "message": "boom"}})", 10s, false, "remote -32603", 1, 0},
    };
    int index = 0;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString name = QString("agent%1").arg(index++);
        const auto agent = answering(R"({"session/prompt": )" + testCase.promptAnswer + "}", name);
        // Only the prompt is left for the time given.
        prepare(agent);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered("session/new", name); }, 10000));
        std::stop_source stop;
        if (testCase.callerStops) {
            QTimer::singleShot(300ms, [&] { stop.request_stop(); });
        }

        EXPECT_EQ(failureOf([&] { awaitTask(replying(agent, {}, testCase.within, stop.get_token()), 20s); }),
                  testCase.failure);
        ASSERT_TRUE(QTest::qWaitFor([&] { return requests("session/close", name).size() == 1; }, 10000));
        EXPECT_EQ(requests("session/prompt", name).size(), testCase.prompts);
        EXPECT_EQ(sessionsOf("session/cancel", name), QStringList(testCase.cancels, "session-1"));
    }
}

TEST_F(AgentHarnessACPPoolSessionsTest, TheStopReasonIsReadOnlyWhenItIsText)
{
    struct Case {
        const char* name;
        QByteArray result;
        AgentHarnessReply expected;
    };
    const Case cases[] = {
        {"end of turn", R"({"stopReason": "end_turn"})", {"Hello world"}},
        {"none", R"({})", {"Hello world"}},
        {"a number", R"({"stopReason": 3})", {"Hello world"}},
        {"the output limit", R"({"stopReason": "max_tokens"})", {"Hello world", true}},
    };
    int index = 0;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString name = QString("agent%1").arg(index++);
        const auto agent = answering(
            R"({"session/prompt": {"updates": ["Hello", " world"], "result": )" + testCase.result + "}}", name);
        EXPECT_EQ(reply(agent), testCase.expected);
    }
}

TEST_F(AgentHarnessACPPoolSessionsTest, ACallerCancelledWhileItsSessionOpensLeavesAtOnceAndTheServerRunsOn)
{
    const auto agent = answering(R"({"session/new": [{"silent": true}, {"result": {"sessionId": "$session"}}]})");
    std::stop_source stop;
    const auto cancelled = launch(replying(agent, {}, 10s, stop.get_token()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests("session/new").size() == 1; }, 10000));
    stop.request_stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled->isDone; }, 10000));
    EXPECT_EQ(failureOf([&] {
                  if (cancelled->failure) {
                      std::rethrow_exception(cancelled->failure);
                  }
              }),
              "cancelled");
    EXPECT_TRUE(removed(sessionFolders().first()));

    EXPECT_EQ(reply(agent), AgentHarnessReply {"Hello"});
    EXPECT_EQ(requests("initialize").size(), 1);
}
