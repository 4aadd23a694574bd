#pragma once

#include <csignal>
#include <sys/types.h>

// A child's exit seen without reaping it: while it stays unreaped its pid still names its process
// group, so the group can be signalled safely.
struct AgentHarnessChildExit {
    enum class State {
        running,
        exited, // info holds the status; the child is still to be reaped
        lost, // no such child any more (someone else reaped it): its pid may name another process
    };

    State state = State::running;
    siginfo_t info {};

    static AgentHarnessChildExit peek(pid_t pid);
};

// Signals a child started as the leader of its own process group, with all of that group, and the
// child also if it moved itself to another group; only then, since a child that catches the
// signal would otherwise see it twice.
void signalChildAndGroup(pid_t pid, int signal);
