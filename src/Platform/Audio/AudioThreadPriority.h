#pragma once

// Gives the calling thread, one that moves audio, a higher scheduling priority than the app's
// other threads where the system allows it: the real-time round-robin class at its lowest
// priority, else a lower nice value. On a busy machine, a thread of the ordinary class that wakes
// to open the microphone may wait behind other programs' work for a time slice, while the words
// the user starts speaking go unrecorded. Threads the calling thread starts afterwards inherit
// the priority. Leaves the thread as it is where the system allows neither, and logs which it
// got.
void raiseAudioThreadPriority(const char* threadRole);
