#pragma once

#include "Services/AgentHarness/AgentHarnessACPError.h"
#include "Services/AgentHarness/AgentHarnessACPPool.h"
#include "Services/AgentHarness/FakeACPAgentScenario.h"
#include "Services/AgentHarness/FakeTool.h"
#include "Services/LLMPostProcessingError.h"
#include "Support/AwaitTask.h"
#include "Utilities/CancellationError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// A pool of fake agents (tests/Helpers/FakeACPAgent.py), each endpoint with a scenario and a
// log of its own; no agent outlasts the test.
class ACPPoolFixture : public ::testing::Test {
protected:
    using Endpoint = AgentHarnessACPPool::Endpoint;
    using Server = AgentHarnessACPPool::Server;
    using Settings = AgentHarnessACPPool::SessionSettings;

    // A server stays until the test retires it, unless the test wants idle servers stopped
    // sooner: one stopped while a busy machine runs the test would be started anew under it.
    explicit ACPPoolFixture(std::chrono::milliseconds idleLifetime = AgentHarnessACPPool::defaultIdleLifetime)
        : pool_(idleLifetime, "9.9", AgentHarnessProcessRunner::shared())
    {
    }

    Endpoint endpoint(const QByteArray& scenario, const QString& name = "agent")
    {
        folder_.writeFile(name + ".json", scenario);
        AgentHarnessACPLaunch launch;
        launch.arguments = {TARVIK_FAKE_ACP_AGENT, folder_.filePath(name + ".json"), folder_.filePath(name + ".log")};
        Endpoint made {LLMProvider::githubCopilot, "/usr/bin/python3", name, launch};
        started_.append(made);
        return made;
    }

    // An agent that answers every request as a willing agent does, but for the methods whose
    // answers are given (a JSON object from method to answer, as the fake agent reads them).
    Endpoint answering(const QByteArray& answers = "{}", const QString& name = "agent")
    {
        return endpoint(willingAgentScenario(answers), name);
    }

    QStringList agentLog(const QString& name = "agent") const { return loggedRuns(folder_.filePath(name + ".log")); }

    // The parameters of every request of the method that the agent read, in order.
    QList<QJsonObject> requests(const QString& method, const QString& name = "agent") const
    {
        return fakeAgentRequests(agentLog(name), method);
    }

    bool answered(const QString& method, const QString& name = "agent") const
    {
        return agentLog(name).contains("answered " + method);
    }

    AgentHarnessProcessRunner::Environment environment() const { return {{"PATH", "/usr/bin:/bin"}}; }

    Server start(const Endpoint& endpoint)
    {
        return awaitTask(pool_.server(endpoint, environment()), std::chrono::seconds(20));
    }

    QCoro::Task<AgentHarnessReply> replying(const Endpoint& endpoint, const Settings& settings = {},
                                            std::chrono::milliseconds within = std::chrono::seconds(10),
                                            std::stop_token stopToken = {})
    {
        return pool_.reply(endpoint, environment(), settings, "Rewrite this.",
                           std::chrono::steady_clock::now() + within, stopToken);
    }

    AgentHarnessReply reply(const Endpoint& endpoint, const Settings& settings = {})
    {
        return awaitTask(replying(endpoint, settings), std::chrono::seconds(20));
    }

    void prepare(const Endpoint& endpoint, const Settings& settings = {})
    {
        awaitTask(pool_.prepare(endpoint, environment(), settings), std::chrono::seconds(20));
    }

    // How a call failed, in short: "" when it did not.
    static std::string failureOf(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const AgentHarnessACPError& error) {
            switch (error.errorCase()) {
            case AgentHarnessACPError::Case::remote: return "remote " + std::to_string(error.code());
            case AgentHarnessACPError::Case::timedOut: return "timedOut";
            case AgentHarnessACPError::Case::closed: return "closed";
            case AgentHarnessACPError::Case::incompatible: return "incompatible";
            }
        } catch (const LLMPostProcessingError& error) {
            return error.errorCase() == LLMPostProcessingError::Case::harnessModelUnavailable
                ? "modelUnavailable"
                : "post-processing " + std::to_string(int(error.errorCase()));
        } catch (const CancellationError&) {
            return "cancelled";
        }
        return {};
    }

    void TearDown() override
    {
        for (const auto& started : started_) {
            pool_.retire(started);
        }
        EXPECT_TRUE(
            QTest::qWaitFor([] { return AgentHarnessProcessRunner::shared().activeProcessGroups().empty(); }, 10000));
    }

    TemporaryFolder folder_;
    AgentHarnessACPPool pool_;
    QList<Endpoint> started_;
};
