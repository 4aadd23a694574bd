#include "Platform/Speech/NumericTeamSize.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <unistd.h>

namespace Speech {

namespace {

// Long enough that looking costs nothing beside the work, short enough to follow a build starting.
constexpr auto lookupInterval = std::chrono::milliseconds(50);

struct MachineLoad {
    int processors = 0;
    int running = 0; // including the thread that looked
};

std::optional<MachineLoad> readMachineLoad()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return std::nullopt;
    }
    // "1.02 0.87 0.60 3/612 12345": the fourth field counts the threads running or ready to.
    const int file = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    char text[128] = {};
    const ssize_t length = ::read(file, text, sizeof text - 1);
    ::close(file);
    MachineLoad load {CPU_COUNT(&allowed), 0};
    double averages[3];
    int total = 0;
    if (length <= 0
        || std::sscanf(text, "%lf %lf %lf %d/%d", &averages[0], &averages[1], &averages[2], &load.running, &total)
            != 5) {
        return std::nullopt;
    }
    return load;
}

} // namespace

int numericTeamSize(int configured, int processors, int othersRunning)
{
    const int free = processors - othersRunning;
    return free >= configured ? configured : std::max(free, (configured + 1) / 2);
}

int numericTeamSizeNow(int configured)
{
    using Clock = std::chrono::steady_clock;
    static std::atomic<Clock::rep> lookedAt {0};
    static std::atomic<int> processors {0};
    static std::atomic<int> othersRunning {0};
    const Clock::rep now = Clock::now().time_since_epoch().count();
    Clock::rep last = lookedAt.load(std::memory_order_relaxed);
    if (now - last >= Clock::duration(lookupInterval).count()
        && lookedAt.compare_exchange_strong(last, now, std::memory_order_relaxed)) {
        if (const std::optional<MachineLoad> load = readMachineLoad()) {
            processors = load->processors;
            othersRunning = std::max(0, load->running - 1);
        }
    }
    const int known = processors;
    return known > 0 ? numericTeamSize(configured, known, othersRunning) : configured;
}

} // namespace Speech
