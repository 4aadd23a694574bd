#include "Support/Speech/SharedOutPieces.h"

#include "Platform/Speech/NumericThreads.h"

#include <algorithm>
#include <thread>

SharedOutPieces::SharedOutPieces(int steps, int meetings, std::size_t items)
    : meetings_(meetings)
    , items_(items)
    , runs_(static_cast<std::size_t>(steps * meetings) * items)
{
}

void SharedOutPieces::shareOut(int step, std::atomic<int>& unseen, std::chrono::microseconds perItem)
{
    for (int meeting = 0; meeting < meetings_; ++meeting) {
        const std::size_t row = static_cast<std::size_t>(step * meetings_ + meeting) * items_;
        Speech::shareOutOnNumericThreads(items_, [&](std::size_t begin, std::size_t end) {
            for (std::size_t item = begin; item < end; ++item) {
                std::this_thread::sleep_for(perItem);
                runs_[row + item].fetch_add(1, std::memory_order_relaxed);
            }
        });
        for (std::size_t item = 0; item < items_; ++item) {
            unseen += runs_[row + item].load(std::memory_order_relaxed) != 1 ? 1 : 0;
        }
    }
}

bool SharedOutPieces::allRunOnce() const
{
    return std::all_of(runs_.begin(), runs_.end(), [](const std::atomic<int>& runs) { return runs == 1; });
}
