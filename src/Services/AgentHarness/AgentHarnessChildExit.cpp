#include "Services/AgentHarness/AgentHarnessChildExit.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

AgentHarnessChildExit AgentHarnessChildExit::peek(pid_t pid)
{
    AgentHarnessChildExit exit;
    int answer;
    do {
        answer = ::waitid(P_PID, id_t(pid), &exit.info, WEXITED | WNOHANG | WNOWAIT);
    } while (answer == -1 && errno == EINTR);
    if (answer == -1) {
        exit.state = State::lost;
    } else if (exit.info.si_pid != 0) {
        exit.state = State::exited;
    }
    return exit;
}

void signalChildAndGroup(pid_t pid, int signal)
{
    ::kill(-pid, signal);
    if (::getpgid(pid) != pid) {
        ::kill(pid, signal);
    }
}
