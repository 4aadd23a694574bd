#pragma once

namespace Speech {

// OpenBLAS is the OpenMP build, so its matrix products and our own parallel loops share one
// thread pool. Its size is set here for the whole process; until then OpenMP's default holds.
void setNumericThreadCount(int count);

int numericThreadCount();

// OpenMP keeps its thread count per calling thread and OpenBLAS follows that count, so every
// parallel entry point calls this first, whichever thread it runs on.
void useNumericThreadCountOnThisThread();

} // namespace Speech
