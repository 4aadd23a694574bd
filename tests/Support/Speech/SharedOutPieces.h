#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <vector>

// Items shared out among the numeric threads (shareOutOnNumericThreads) in meetings, step after
// step, each counting its runs, as the tests of that sharing read them.
class SharedOutPieces {
public:
    SharedOutPieces(int steps, int meetings, std::size_t items);

    // Shares out the items of each meeting of `step`; counts in `unseen`, for the calling thread,
    // items it found not yet run once when a share-out returned. Each item takes `perItem`.
    void shareOut(int step, std::atomic<int>& unseen, std::chrono::microseconds perItem = {});

    bool allRunOnce() const;

private:
    int meetings_;
    std::size_t items_;
    std::vector<std::atomic<int>> runs_;
};
