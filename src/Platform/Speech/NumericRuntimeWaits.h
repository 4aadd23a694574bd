#pragma once

namespace Speech {

// OpenMP's threads, ours and OpenBLAS's, wait for their next work by looking for it before they
// sleep: by default 300 000 times, milliseconds on end, during which each keeps a core from the
// threads it waits for on a busy machine. The runtime reads how long only from its environment
// (GOMP_SPINCOUNT), once, as the program loads, so a program that sets it for its own threads
// starts itself again with it set: call this first thing in main(), before any thread exists.
// It starts again from the path it was started as, so it keeps its name, and once started again
// it takes the count back out, so the programs it starts get the environment it was given.
// Returns at once when the count is set already (by the user, whose choice stays) and when that
// path is a dynamic loader's that ran the program (a new start would run the loader alone);
// returns also when starting again fails, and the program runs on as it was.
void restartWithShortNumericWaits(char** argv);

} // namespace Speech
