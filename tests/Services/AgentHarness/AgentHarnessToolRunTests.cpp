#include "Services/AgentHarness/AgentHarnessToolRun.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"
#include "Support/AwaitTask.h"
#include "Services/LLMPostProcessingError.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/CancellationError.h"

#include <QTest>
#include <gtest/gtest.h>
#include <stop_token>

using namespace std::chrono_literals;

namespace {

struct ToolRun {
    TemporaryFolder folder;
    std::shared_ptr<int> exits = std::make_shared<int>(0);

    QCoro::Task<AgentHarnessProcessResult> run(const QString& executable, const QString& commands,
                                               AgentHarnessProcessRunner::Seconds timeout = 20s,
                                               std::stop_token stopToken = {})
    {
        return AgentHarnessToolRun::run(
            executable, {QStringLiteral("-c"), commands}, {{QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin")}},
            folder.path(), {}, timeout, {}, [exits = exits] { ++*exits; }, std::move(stopToken));
    }

    bool allReaped() const
    {
        return QTest::qWaitFor([] { return AgentHarnessProcessRunner::shared().activeProcessGroups().empty(); }, 5000);
    }
};

}

TEST(AgentHarnessToolRun, ResultIsReturnedWhateverTheExitStatus)
{
    ToolRun tool;
    const TaskOutcome<AgentHarnessProcessResult> outcome =
        waitForTask(tool.run(QStringLiteral("/bin/sh"), QStringLiteral("printf x >&2; exit 1")));

    ASSERT_TRUE(outcome.result.has_value());
    EXPECT_EQ(*outcome.result, (AgentHarnessProcessResult {1, {}, "x"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return *tool.exits == 1; }, 5000));
}

TEST(AgentHarnessToolRun, RunnerFailuresBecomeUserFacingErrorsAfterOnExitRanOnce)
{
    struct Case {
        const char* name;
        QString executable;
        QString commands;
        AgentHarnessProcessRunner::Seconds timeout;
        LLMPostProcessingError::Case expected;
    };
    const Case cases[] = {
        {"the tool does not start",
         QStringLiteral("/nonexistent/tool"),
         {},
         20s,
         LLMPostProcessingError::Case::harnessNotFound},
        {"time-out", QStringLiteral("/bin/sh"), QStringLiteral("sleep 30"), 0s, LLMPostProcessingError::Case::timedOut},
        {"more than 4 MiB of output", QStringLiteral("/bin/sh"), QStringLiteral("head -c 4194305 /dev/zero; sleep 30"),
         20s, LLMPostProcessingError::Case::rejectedOutput},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ToolRun tool;
        const TaskOutcome<AgentHarnessProcessResult> outcome =
            waitForTask(tool.run(testCase.executable, testCase.commands, testCase.timeout));

        const auto failure = outcome.failureAs<LLMPostProcessingError>();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->errorCase(), testCase.expected);
        EXPECT_EQ(*tool.exits, 1);
        EXPECT_TRUE(tool.allReaped());
        EXPECT_EQ(*tool.exits, 1);
    }
}

TEST(AgentHarnessToolRun, CancellationPassesUnchangedAndOnExitFollowsTheReap)
{
    ToolRun tool;
    std::stop_source stopSource;
    stopSource.request_stop();

    const TaskOutcome<AgentHarnessProcessResult> outcome =
        waitForTask(tool.run(QStringLiteral("/bin/sh"), QStringLiteral("sleep 30"), 20s, stopSource.get_token()));

    EXPECT_TRUE(outcome.failureAs<CancellationError>().has_value());
    EXPECT_EQ(*tool.exits, 0);
    EXPECT_TRUE(tool.allReaped());
    EXPECT_EQ(*tool.exits, 1);
}
