#pragma once

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Other work beside a benchmark, as a build or a busy browser would be: processes that only
// compute, started when this is made and ended when it goes (or when the benchmark dies).
class BusyProcesses {
public:
    explicit BusyProcesses(int count)
    {
        const pid_t parent = ::getpid();
        for (int index = 0; index < count; ++index) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (::getppid() != parent) {
                    ::_exit(0);
                }
                volatile unsigned long long state = 1;
                while (true) {
                    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                }
            }
            if (child > 0) {
                children_.push_back(child);
            }
        }
    }

    ~BusyProcesses()
    {
        for (const pid_t child : children_) {
            ::kill(child, SIGKILL);
        }
        for (const pid_t child : children_) {
            ::waitpid(child, nullptr, 0);
        }
    }

    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

private:
    std::vector<pid_t> children_;
};
