#pragma once

namespace Speech {

// How many threads numeric work starting now gets, from the `configured` count and the cores
// the rest of the machine leaves free: `processors` this process may run on, of which
// `othersRunning` threads of other work want one right now.
//  - All the configured threads when that many cores are free.
//  - The free cores when fewer are, but never fewer than half the configured count, which would
//    leave too much of the work to each thread: a thread that shares a core with other work is
//    held back for that work's time slices, and the team waits for it at every meeting.
//  - All the configured threads again, up to one a processor, when no core is free: every thread
//    then shares a core whatever the team's size, and the team's part of the machine grows with
//    its size. Beside two busy processes a core, eight threads decoded and encoded as fast as four
//    when the busy processes were of the same session, and faster when they were a session of
//    their own (as a build in a terminal is); two threads were faster than one in either case.
// The numeric kernels sum each value the same way whatever the team's size, so the size changes
// how long a transcription takes, never what it says.
int numericTeamSize(int configured, int processors, int othersRunning);

// numericTeamSize for the machine as it is now: the processors this process may run on and the
// threads the kernel counts as running (/proc/loadavg), besides this process's own. Looked up at
// most every few tens of milliseconds; the configured count when the machine cannot tell.
int numericTeamSizeNow(int configured);

} // namespace Speech
