#include "Services/AgentHarness/AgentHarnessProcessRunner.h"

#include "Services/AgentHarness/AgentHarnessChildExit.h"
#include "Services/AgentHarness/AgentHarnessProcessError.h"
#include "Services/AgentHarness/AgentHarnessProcessExecution.h"
#include "Utilities/MainThread.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

struct AgentHarnessProcessRunner::Registry {
    void insert(pid_t pid)
    {
        std::lock_guard guard(lock);
        activeProcessGroups.insert(pid);
    }

    void erase(pid_t pid)
    {
        std::lock_guard guard(lock);
        activeProcessGroups.erase(pid);
    }

    std::set<pid_t> copy() const
    {
        std::lock_guard guard(lock);
        return activeProcessGroups;
    }

    mutable std::mutex lock;
    std::set<pid_t> activeProcessGroups;
};

namespace {

using Pipe = std::array<int, 2>;

void closeAll(const std::array<Pipe, 3>& pipes)
{
    for (const Pipe& pipe : pipes) {
        for (const int descriptor : pipe) {
            if (descriptor >= 0) {
                ::close(descriptor);
            }
        }
    }
}

[[noreturn]] void failLaunch(int code)
{
    throw AgentHarnessProcessError::launchFailed(code);
}

void check(int code)
{
    if (code != 0) {
        failLaunch(code);
    }
}

// A write to a child that closed its input must fail with EPIPE, not end the app.
void ignoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

class FileActions {
public:
    FileActions() { check(::posix_spawn_file_actions_init(&actions_)); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

class Attributes {
public:
    Attributes() { check(::posix_spawnattr_init(&attributes_)); }
    ~Attributes() { ::posix_spawnattr_destroy(&attributes_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// Strings for the exec call, kept alive until it returns. A NUL byte would silently cut an
// argument short, and a name with "=" would set another variable than the one asked for.
class ExecStrings {
public:
    void add(QByteArray bytes)
    {
        if (bytes.contains('\0')) {
            failLaunch(EINVAL);
        }
        storage_.push_back(std::move(bytes));
    }

    char* const* pointers()
    {
        pointers_.clear();
        for (QByteArray& bytes : storage_) {
            pointers_.push_back(bytes.data());
        }
        pointers_.push_back(nullptr);
        return pointers_.data();
    }

private:
    std::vector<QByteArray> storage_;
    std::vector<char*> pointers_;
};

}

AgentHarnessProcessRunner::AgentHarnessProcessRunner()
    : registry_(std::make_shared<Registry>())
{
}

AgentHarnessProcessRunner& AgentHarnessProcessRunner::shared()
{
    static AgentHarnessProcessRunner runner;
    return runner;
}

AgentHarnessProcessRunner::SpawnedProcess AgentHarnessProcessRunner::spawn(const QString& executablePath,
                                                                           const QStringList& arguments,
                                                                           const Environment& environment,
                                                                           const QString& workingDirectory)
{
    ignoreBrokenPipes();

    ExecStrings argumentVector;
    argumentVector.add(QFile::encodeName(executablePath));
    for (const QString& argument : arguments) {
        argumentVector.add(argument.toUtf8());
    }
    ExecStrings environmentVector;
    for (auto entry = environment.cbegin(); entry != environment.cend(); ++entry) {
        if (entry.key().isEmpty() || entry.key().contains(QLatin1Char('='))) {
            failLaunch(EINVAL);
        }
        environmentVector.add(entry.key().toUtf8() + '=' + entry.value().toUtf8());
    }
    const QByteArray path = QFile::encodeName(executablePath);
    const QByteArray folder = QFile::encodeName(workingDirectory);
    if (folder.contains('\0')) {
        failLaunch(EINVAL);
    }

    // Standard input, output and error, in this order; close-on-exec, so that no other child
    // started meanwhile inherits them.
    std::array<Pipe, 3> pipes {{{-1, -1}, {-1, -1}, {-1, -1}}};
    for (Pipe& pipe : pipes) {
        if (::pipe2(pipe.data(), O_CLOEXEC) != 0) {
            const int code = errno;
            closeAll(pipes);
            failLaunch(code);
        }
    }

    pid_t pid = 0;
    int code = 0;
    try {
        FileActions actions;
        check(::posix_spawn_file_actions_adddup2(actions.get(), pipes[0][0], STDIN_FILENO));
        check(::posix_spawn_file_actions_adddup2(actions.get(), pipes[1][1], STDOUT_FILENO));
        check(::posix_spawn_file_actions_adddup2(actions.get(), pipes[2][1], STDERR_FILENO));
        check(::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1));
        check(::posix_spawn_file_actions_addchdir_np(actions.get(), folder.constData()));

        // A new session makes the child lead a new process group too (setting both flags fails).
        Attributes attributes;
        sigset_t noSignals;
        sigemptyset(&noSignals);
        sigset_t allSignals;
        sigfillset(&allSignals);
        check(::posix_spawnattr_setflags(attributes.get(),
                                         POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
        check(::posix_spawnattr_setsigmask(attributes.get(), &noSignals));
        check(::posix_spawnattr_setsigdefault(attributes.get(), &allSignals));

        code = ::posix_spawn(&pid, path.constData(), actions.get(), attributes.get(), argumentVector.pointers(),
                             environmentVector.pointers());
    } catch (...) {
        closeAll(pipes);
        throw;
    }
    if (code != 0) {
        closeAll(pipes);
        failLaunch(code);
    }

    ::close(pipes[0][0]);
    ::close(pipes[1][1]);
    ::close(pipes[2][1]);
    return {pid, pipes[0][1], pipes[1][0], pipes[2][0]};
}

void AgentHarnessProcessRunner::registerProcess(pid_t pid)
{
    registry_->insert(pid);
}

void AgentHarnessProcessRunner::unregisterProcess(pid_t pid)
{
    registry_->erase(pid);
}

std::set<pid_t> AgentHarnessProcessRunner::activeProcessGroups() const
{
    return registry_->copy();
}

QCoro::Task<AgentHarnessProcessResult>
AgentHarnessProcessRunner::run(QString executablePath, QStringList arguments, Environment environment,
                               QString workingDirectory, QByteArray standardInput, Seconds timeout,
                               std::stop_token stopToken, ReplyTest isReplyComplete, std::function<void()> onExit,
                               qsizetype maximumOutputBytes, Seconds lingerAfterReply)
{
    Q_ASSERT(MainThread::isCurrent());
    const SpawnedProcess process = spawn(executablePath, arguments, environment, workingDirectory);
    registerProcess(process.pid);

    auto execution = std::make_shared<AgentHarnessProcessExecution>(
        process.pid, maximumOutputBytes, lingerAfterReply, std::move(isReplyComplete),
        [registry = std::weak_ptr(registry_), pid = process.pid, onExit = std::move(onExit)] {
            if (const auto alive = registry.lock()) {
                alive->erase(pid);
            }
            if (onExit) {
                onExit();
            }
        });
    execution->begin(std::move(standardInput), process.standardInput, process.standardOutput, process.standardError,
                     timeout);

    // May run on any thread, or here at once for a token already stopped; the execution
    // itself is only ever touched from the GUI thread's loop.
    const std::stop_callback cancellation(stopToken, [weakExecution = std::weak_ptr(execution)] {
        MainThread::post([weakExecution] {
            if (const auto alive = weakExecution.lock()) {
                alive->cancel();
            }
        });
    });
    co_return co_await execution->outcome();
}

void AgentHarnessProcessRunner::terminateAll()
{
    for (const pid_t group : activeProcessGroups()) {
        ::kill(-group, SIGTERM);
    }
}

void AgentHarnessProcessRunner::killRemaining(std::chrono::milliseconds grace)
{
    Q_ASSERT(MainThread::isCurrent());
    const std::set<pid_t> groups = activeProcessGroups();
    // Waits without the event loop: the quit after a lost display runs inside Qt's report of the
    // loss, and an event handled there would meet the broken display again, on which Qt ends the
    // process at once. Nothing is reaped meanwhile, so each leader's id stays its own until the
    // kill below.
    const auto isRunning = [](pid_t group) {
        return AgentHarnessChildExit::peek(group).state == AgentHarnessChildExit::State::running;
    };
    const auto stillRunning = [&] { return std::any_of(groups.begin(), groups.end(), isRunning); };
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (stillRunning() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (const pid_t group : groups) {
        if (isRunning(group)) {
            signalChildAndGroup(group, SIGKILL);
        }
    }
}
