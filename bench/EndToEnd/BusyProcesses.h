#pragma once

#include <array>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Other work beside a benchmark, as a build or a busy browser would be: processes that only
// compute, started when this is made and ended when it goes (or when the benchmark dies).
//
// Where they run matters to the scheduler. Linux shares the processors first between sessions
// (autogroups, or the cgroups a desktop gives each application) and only then between the threads
// of one: a build started in a terminal is a session of its own, however many processes it runs,
// and competes with the benchmark as one. In the benchmark's own session, as children of it, each
// busy process weighs as much as one of the benchmark's threads.
class BusyProcesses {
public:
    enum class Session {
        Benchmarks, // each a child of the benchmark, in its session
        OwnOne, // all in one session of their own, as a build in another terminal
    };
    // Each, in the order the benchmarks measure beside them.
    static constexpr std::array<Session, 2> sessions {Session::Benchmarks, Session::OwnOne};

    BusyProcesses(int count, Session session)
    {
        if (count <= 0) {
            return;
        }
        if (session == Session::Benchmarks) {
            for (int index = 0; index < count; ++index) {
                startChild([] { spin(); });
            }
            return;
        }
        // One child leads the new session and starts the rest in it; all of them end with it.
        startChild([count] {
            ::setsid();
            const pid_t leader = ::getpid();
            for (int index = 1; index < count; ++index) {
                const pid_t child = ::fork();
                if (child == 0) {
                    dieWith(leader);
                    spin();
                }
            }
            spin();
        });
        groupLeader_ = children_.empty() ? 0 : children_.front();
    }

    ~BusyProcesses()
    {
        if (groupLeader_ > 0) {
            ::kill(-groupLeader_, SIGKILL);
        }
        for (const pid_t child : children_) {
            ::kill(child, SIGKILL);
        }
        for (const pid_t child : children_) {
            ::waitpid(child, nullptr, 0);
        }
    }

    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

    static const char* describe(Session session)
    {
        return session == Session::Benchmarks ? "in this benchmark's session"
                                              : "in a session of their own, as a build in a terminal";
    }

private:
    template <typename Run>
    void startChild(Run run)
    {
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child == 0) {
            dieWith(parent);
            run();
        }
        if (child > 0) {
            children_.push_back(child);
        }
    }

    static void dieWith(pid_t parent)
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(0);
        }
    }

    [[noreturn]] static void spin()
    {
        volatile unsigned long long state = 1;
        while (true) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        }
    }

    std::vector<pid_t> children_;
    pid_t groupLeader_ = 0;
};
