#include "Services/AgentHarness/AgentHarnessProcessError.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"
#include "Support/AwaitTask.h"
#include "Support/HelperProcess.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/CancellationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stop_token>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using Environment = AgentHarnessProcessRunner::Environment;

namespace {

const QString shell = QStringLiteral("/bin/sh");

Environment plainEnvironment(Environment extra = {})
{
    extra.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    return extra;
}

QStringList script(const QString& commands)
{
    return {QStringLiteral("-c"), commands};
}

// Lines a child wrote to a log file, one per signal it caught.
int countLines(const QString& path, const QByteArray& line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return int(file.readAll().split('\n').count(line));
}

// A signal mask from /proc/<pid>/status, bit n - 1 standing for signal n.
quint64 signalSet(pid_t pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return ~quint64(0);
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':')) {
            return line.mid(field.size() + 1).trimmed().toULongLong(nullptr, 16);
        }
    }
    return ~quint64(0);
}

double processorSeconds()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class AgentHarnessProcessRunnerTest : public ::testing::Test {
protected:
    QCoro::Task<AgentHarnessProcessResult> run(const QString& commands, const QByteArray& input = {},
                                               AgentHarnessProcessRunner::Seconds timeout = 20s,
                                               std::stop_token stopToken = {},
                                               AgentHarnessProcessRunner::ReplyTest isReplyComplete = {},
                                               AgentHarnessProcessRunner::Seconds linger = 20s)
    {
        return runner.run(
            shell, script(commands), plainEnvironment({{QStringLiteral("LOG"), log}}), folder.path(), input, timeout,
            std::move(stopToken), std::move(isReplyComplete), [exits = exits] { ++*exits; },
            AgentHarnessProcessRunner::defaultMaximumOutputBytes, linger);
    }

    bool waitForExit(int milliseconds = 10000)
    {
        return QTest::qWaitFor([this] { return *exits > 0; }, milliseconds);
    }

    TemporaryFolder folder;
    QString log = folder.filePath(QStringLiteral("signals.log"));
    AgentHarnessProcessRunner runner;
    // Shared with the runs, which may call onExit after a failed test has ended.
    std::shared_ptr<int> exits = std::make_shared<int>(0);
};

}

TEST_F(AgentHarnessProcessRunnerTest, ResultHoldsTheExitStatusAndWhatTheChildWrote)
{
    const QByteArray megabyte(1 << 20, 'i');
    struct Case {
        const char* name;
        QString commands;
        QByteArray input;
        int32_t exitStatus;
        QByteArray standardOutput;
        QByteArray standardError;
    };
    const Case cases[] = {
        {"exit code", QStringLiteral("printf x; exit 3"), {}, 3, "x", {}},
        {"killed by a signal", QStringLiteral("kill -KILL $$"), {}, 137, {}, {}},
        {"input is fed and closed", QStringLiteral("cat; printf done"), "hello ", 0, "hello done", {}},
        {"empty input ends at once", QStringLiteral("cat; printf done"), {}, 0, "done", {}},
        {"input never read", QStringLiteral("sleep 0.2; printf ok"), megabyte, 0, "ok", {}},
        {"standard error keeps its first 65,536 bytes",
         QStringLiteral("head -c 65536 /dev/zero | tr '\\0' A >&2; head -c 4464 /dev/zero | tr '\\0' B >&2"),
         {},
         0,
         {},
         QByteArray(65536, 'A')},
        {"exactly 4 MiB of output", QStringLiteral("head -c 4194304 /dev/zero"), {}, 0, QByteArray(4194304, '\0'), {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        *exits = 0;
        const TaskOutcome<AgentHarnessProcessResult> outcome = waitForTask(run(testCase.commands, testCase.input));

        ASSERT_TRUE(outcome.result.has_value());
        EXPECT_EQ(outcome.result->exitStatus, testCase.exitStatus);
        EXPECT_EQ(outcome.result->standardOutput, testCase.standardOutput);
        EXPECT_EQ(outcome.result->standardError, testCase.standardError);
        EXPECT_TRUE(waitForExit());
        EXPECT_TRUE(runner.activeProcessGroups().empty());
    }
}

TEST_F(AgentHarnessProcessRunnerTest, OutputOverTheLimitStopsAChildThatIgnoresSigtermWithSigkillTwoSecondsLater)
{
    const TaskOutcome<AgentHarnessProcessResult> outcome =
        waitForTask(run(QStringLiteral("trap 'echo TERM >>\"$LOG\"' TERM; head -c 4194305 /dev/zero; "
                                          "while :; do sleep 0.05; done")));
    QElapsedTimer sinceFailure;
    sinceFailure.start();

    EXPECT_EQ(outcome.failureAs<AgentHarnessProcessError>(),
              AgentHarnessProcessError(AgentHarnessProcessError::Case::outputTooLarge));
    ASSERT_TRUE(waitForExit());
    EXPECT_GE(sinceFailure.elapsed(), 1800);
    EXPECT_LT(sinceFailure.elapsed(), 10000);
    EXPECT_EQ(countLines(log, "TERM"), 1);
    EXPECT_TRUE(runner.activeProcessGroups().empty());

    QTest::qWait(300);
    EXPECT_EQ(*exits, 1);
}

TEST_F(AgentHarnessProcessRunnerTest, CompleteReplyEndsTheRunAtOnceAndTheChildIsStoppedAfterTheLinger)
{
    const auto isReplyComplete = [](const QByteArray& output) { return output.contains("reply"); };

    const TaskOutcome<AgentHarnessProcessResult> outcome =
        waitForTask(run(QStringLiteral("printf 'the reply'; sleep 30"), {}, 20s, {}, isReplyComplete, 300ms));

    ASSERT_TRUE(outcome.result.has_value());
    EXPECT_EQ(*outcome.result, (AgentHarnessProcessResult {std::nullopt, "the reply", {}}));
    EXPECT_LT(outcome.elapsed, 10000);
    EXPECT_EQ(*exits, 0);
    EXPECT_TRUE(waitForExit(5000));
}

TEST_F(AgentHarnessProcessRunnerTest, ZeroTimeoutFailsAtOnceAndStopsTheChild)
{
    const TaskOutcome<AgentHarnessProcessResult> outcome = waitForTask(run(QStringLiteral("sleep 30"), {}, 0s));

    EXPECT_EQ(outcome.failureAs<AgentHarnessProcessError>(),
              AgentHarnessProcessError(AgentHarnessProcessError::Case::timedOut));
    EXPECT_LT(outcome.elapsed, 10000);
    EXPECT_TRUE(waitForExit(5000));
}

TEST_F(AgentHarnessProcessRunnerTest, DescendantHoldingTheOutputGetsTheResultOneSecondAfterTheExitAndIsSignalled)
{
    const double processorBefore = processorSeconds();
    const TaskOutcome<AgentHarnessProcessResult> outcome = waitForTask(run(QStringLiteral("sleep 30 & echo $!; exit 0")));
    const double processorUsed = processorSeconds() - processorBefore;

    ASSERT_TRUE(outcome.result.has_value());
    EXPECT_EQ(outcome.result->exitStatus, 0);
    EXPECT_GE(outcome.elapsed, 900);
    EXPECT_LT(outcome.elapsed, 10000);
    // The loop waited idle: an exit notifier left enabled would have kept it spinning.
    EXPECT_LT(processorUsed, 0.5 * double(outcome.elapsed) / 1000.0);

    const pid_t descendant = outcome.result->standardOutput.trimmed().toInt();
    ASSERT_GT(descendant, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isProcessRunning(descendant); }, 5000));
    EXPECT_TRUE(waitForExit());
}

TEST_F(AgentHarnessProcessRunnerTest, CancellingStopsTheChildBeforeOrAfterItStarted)
{
    for (const bool beforeStart : {true, false}) {
        SCOPED_TRACE(beforeStart ? "cancelled before the start" : "cancelled while running");
        *exits = 0;
        std::stop_source stopSource;
        if (beforeStart) {
            stopSource.request_stop();
        }
        auto running = run(QStringLiteral("sleep 30"), {}, 20s, stopSource.get_token());
        if (!beforeStart) {
            QTest::qWait(100);
            // From another thread, as a caller's task may be cancelled anywhere.
            std::thread([&] { stopSource.request_stop(); }).join();
        }
        const TaskOutcome<AgentHarnessProcessResult> outcome = waitForTask(std::move(running));

        EXPECT_TRUE(outcome.failureAs<CancellationError>().has_value());
        EXPECT_LT(outcome.elapsed, 10000);
        EXPECT_TRUE(waitForExit(5000));
        EXPECT_TRUE(runner.activeProcessGroups().empty());
    }
}

TEST_F(AgentHarnessProcessRunnerTest, MissingExecutableFailsWithTheSpawnErrorAndRegistersNothing)
{
    const TaskOutcome<AgentHarnessProcessResult> outcome = waitForTask(
        runner.run(folder.filePath(QStringLiteral("no-such-tool")), {}, plainEnvironment(), folder.path(), {}, 20s));

    EXPECT_EQ(outcome.failureAs<AgentHarnessProcessError>(), AgentHarnessProcessError::launchFailed(ENOENT));
    EXPECT_TRUE(runner.activeProcessGroups().empty());
}

TEST(AgentHarnessProcessRunner, ChildGetsOnlyItsPipesTheGivenEnvironmentTheFolderAndASessionOfItsOwn)
{
    TemporaryFolder folder;
    // What the app has open, blocks or ignores must not reach the child.
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR2);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);
    const auto previousHandler = ::signal(SIGUSR1, SIG_IGN);

    const Environment environment {{QStringLiteral("A"), QStringLiteral("1")},
                                   {QStringLiteral("B"), QStringLiteral("two words")}};
    const auto child = AgentHarnessProcessRunner::spawn(QStringLiteral("/bin/sleep"), {QStringLiteral("30")},
                                                        environment, folder.path());

    ::signal(SIGUSR1, previousHandler);
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::close(stray);

    const QString proc = QStringLiteral("/proc/%1/").arg(child.pid);
    // The new program opens files of its own for a moment while it starts (its locale); a
    // descriptor handed down by the app would stay.
    const auto openDescriptors = [&] {
        return QDir(proc + QStringLiteral("fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    };
    const QStringList standardDescriptors {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return openDescriptors() == standardDescriptors; }, 5000))
        << openDescriptors().join(QLatin1Char(' ')).toStdString();

    // The kernel may show an empty environment for a moment while the new image is set up.
    QByteArray environmentBytes;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile environ(proc + QStringLiteral("environ"));
            environmentBytes = environ.open(QIODevice::ReadOnly) ? environ.readAll() : QByteArray();
            return !environmentBytes.isEmpty();
        },
        2000));
    QList<QByteArray> entries = environmentBytes.split('\0');
    entries.removeAll(QByteArray());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (QList<QByteArray> {"A=1", "B=two words"}));

    EXPECT_EQ(QFileInfo(proc + QStringLiteral("cwd")).symLinkTarget(), QFileInfo(folder.path()).canonicalFilePath());
    EXPECT_EQ(::getsid(child.pid), child.pid);
    EXPECT_EQ(::getpgid(child.pid), child.pid);

    QFile stat(proc + QStringLiteral("stat"));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    const QByteArray statLine = stat.readAll();
    const QList<QByteArray> statFields = statLine.mid(statLine.lastIndexOf(')') + 2).split(' ');
    EXPECT_EQ(statFields.value(4), "0"); // no controlling terminal

    // glibc keeps its own internal signals ignored; only the app's ones are of interest.
    const quint64 appSignals = (1u << (SIGPIPE - 1)) | (1u << (SIGUSR1 - 1)) | (1u << (SIGUSR2 - 1));
    EXPECT_EQ(signalSet(child.pid, "SigBlk") & appSignals, 0u);
    EXPECT_EQ(signalSet(child.pid, "SigIgn") & appSignals, 0u);

    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    for (const int descriptor : {child.standardInput, child.standardOutput, child.standardError}) {
        ::close(descriptor);
    }
}

TEST(AgentHarnessProcessRunner, TerminateAllSignalsEachRegisteredGroupOnce)
{
    TemporaryFolder folder;
    AgentHarnessProcessRunner runner;
    runner.terminateAll(); // nothing registered: nothing happens

    std::vector<AgentHarnessProcessRunner::SpawnedProcess> children;
    for (const char* name : {"first", "second", "unregistered"}) {
        children.push_back(AgentHarnessProcessRunner::spawn(
            shell, script(QStringLiteral("trap 'echo TERM >>\"$LOG\"' TERM; echo ready; while :; do sleep 0.05; done")),
            plainEnvironment({{QStringLiteral("LOG"), folder.filePath(QString::fromLatin1(name))}}), folder.path()));
        runner.registerProcess(children.back().pid);
        // The trap must be in place before the signal comes.
        char ready[6];
        ASSERT_EQ(::read(children.back().standardOutput, ready, sizeof ready), ssize_t(sizeof ready));
    }
    runner.unregisterProcess(children.back().pid);

    runner.terminateAll();
    QTest::qWait(500);

    EXPECT_EQ(countLines(folder.filePath(QStringLiteral("first")), "TERM"), 1);
    EXPECT_EQ(countLines(folder.filePath(QStringLiteral("second")), "TERM"), 1);
    EXPECT_EQ(countLines(folder.filePath(QStringLiteral("unregistered")), "TERM"), 0);

    for (const auto& child : children) {
        ::kill(-child.pid, SIGKILL);
        ::waitpid(child.pid, nullptr, 0);
        for (const int descriptor : {child.standardInput, child.standardOutput, child.standardError}) {
            ::close(descriptor);
        }
    }
}

TEST_F(AgentHarnessProcessRunnerTest, KillRemainingWaitsForChildrenThatObeyAndKillsTheOthersGroups)
{
    QElapsedTimer clock;
    clock.start();
    runner.killRemaining(20s); // nothing registered: nothing to wait for
    EXPECT_LT(clock.elapsed(), 1000);

    const auto start = [&](const QString& commands) {
        auto outcome = std::make_shared<TaskOutcome<AgentHarnessProcessResult>>();
        settle(run(commands), outcome, clock);
        return outcome;
    };
    const auto waitForLines = [&](int count) {
        return QTest::qWaitFor([&] { return countLines(log, "ready") == count; }, 10000);
    };

    const auto obedient = start(QStringLiteral("echo ready >> \"$LOG\"; exec sleep 30"));
    ASSERT_TRUE(waitForLines(1));
    runner.terminateAll();
    clock.restart();
    runner.killRemaining(20s);
    EXPECT_LT(clock.elapsed(), 10000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return obedient->isDone; }, 10000));
    ASSERT_TRUE(obedient->result.has_value());
    EXPECT_EQ(obedient->result->exitStatus, 128 + SIGTERM);

    const auto stubborn =
        start(QStringLiteral("trap '' TERM; sleep 30 & echo \"child $!\" >> \"$LOG\"; echo ready >> \"$LOG\"; wait"));
    ASSERT_TRUE(waitForLines(2));
    runner.terminateAll();
    // The quit after a lost display waits here inside Qt's report of the loss: no event may run.
    bool eventRan = false;
    QTimer::singleShot(0, [&eventRan] { eventRan = true; });
    clock.restart();
    runner.killRemaining(500ms);
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_FALSE(eventRan);
    ASSERT_TRUE(QTest::qWaitFor([&] { return stubborn->isDone; }, 10000));
    ASSERT_TRUE(stubborn->result.has_value());
    EXPECT_EQ(stubborn->result->exitStatus, 128 + SIGKILL);

    QFile logged(log);
    ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
    const QByteArray text = logged.readAll();
    const qsizetype at = text.indexOf("child ");
    ASSERT_GE(at, 0);
    const pid_t child = text.mid(at + 6, text.indexOf('\n', at) - at - 6).toInt();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isProcessRunning(child); }, 10000));
    EXPECT_TRUE(waitForExit());
}
