#pragma once

// Gives the calling thread, one that moves audio, a higher scheduling priority than the app's
// other threads where the system allows it: the real-time round-robin class at its lowest
// priority, else a lower nice value; where the process's limits refuse both, as an ordinary
// user's do, it asks the desktop's real-time broker for the same. On a busy machine, a thread of
// the ordinary class that wakes to open the microphone may wait behind other programs' work for
// a time slice, while the words the user starts speaking go unrecorded. Threads the calling
// thread starts afterwards inherit a priority it set itself (not one the broker gave). Leaves the
// thread as it is where nothing allows more, and logs which it got.
void raiseAudioThreadPriority(const char* threadRole);
