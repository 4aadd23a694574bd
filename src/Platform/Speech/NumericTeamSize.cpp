#include "Platform/Speech/NumericTeamSize.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace Speech {

namespace {

// Long enough that looking costs nothing beside the work, short enough to follow a build starting.
constexpr auto lookupInterval = std::chrono::milliseconds(50);

struct MachineLoad {
    int processors = 0;
    int running = 0; // including this process's own
};

// The text of a small file, or nothing if it cannot be read.
std::optional<std::string> readSmallFile(const char* path)
{
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    char text[512];
    const ssize_t length = ::read(file, text, sizeof text);
    ::close(file);
    return length > 0 ? std::optional<std::string>(std::string(text, static_cast<std::size_t>(length)))
                      : std::nullopt;
}

// This process's threads that are running or ready to, the calling one among them: numeric threads
// still spinning after the last piece of work would otherwise count as other programs' work.
int ownThreadsRunning()
{
    DIR* const tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) {
        return 1;
    }
    int running = 0;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        // "1234 (name) R ...": the state follows the name, which may itself hold ") ".
        const std::string path = std::string("/proc/self/task/") + entry->d_name + "/stat";
        const std::optional<std::string> stat = readSmallFile(path.c_str());
        const std::size_t nameEnd = stat ? stat->rfind(") ") : std::string::npos;
        if (nameEnd != std::string::npos && nameEnd + 2 < stat->size() && (*stat)[nameEnd + 2] == 'R') {
            ++running;
        }
    }
    ::closedir(tasks);
    return std::max(running, 1);
}

std::optional<MachineLoad> readMachineLoad()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
        return std::nullopt;
    }
    // "1.02 0.87 0.60 3/612 12345": the fourth field counts the threads running or ready to.
    const std::optional<std::string> text = readSmallFile("/proc/loadavg");
    MachineLoad load {CPU_COUNT(&allowed), 0};
    double averages[3];
    int total = 0;
    if (!text
        || std::sscanf(text->c_str(), "%lf %lf %lf %d/%d", &averages[0], &averages[1], &averages[2], &load.running,
                       &total)
            != 5) {
        return std::nullopt;
    }
    return load;
}

} // namespace

int numericTeamSize(int configured, int processors, int othersRunning)
{
    const int free = processors - othersRunning;
    if (free <= 0) {
        return std::min(configured, processors);
    }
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
        const int own = ownThreadsRunning();
        if (const std::optional<MachineLoad> load = readMachineLoad()) {
            processors = load->processors;
            othersRunning = std::max(0, load->running - own);
        }
    }
    const int known = processors;
    return known > 0 ? numericTeamSize(configured, known, othersRunning) : configured;
}

} // namespace Speech
