#include "Platform/Speech/NumericWaitRoom.h"

#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Speech {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

void NumericWaitRoom::pause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

void NumericWaitRoom::tellSleepers()
{
    if (sleepers_.load(std::memory_order_seq_cst) == 0) {
        return;
    }
    wakeups_.fetch_add(1, std::memory_order_seq_cst);
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&wakeups_), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

void NumericWaitRoom::sleepUnlessWokenSince(std::uint32_t wakeup)
{
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&wakeups_), FUTEX_WAIT_PRIVATE, wakeup, nullptr, nullptr, 0);
}

} // namespace Speech
