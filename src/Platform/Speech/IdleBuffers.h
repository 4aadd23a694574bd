#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace Speech {

// Working buffers put aside between uses, one set per use that ran at once, so that the next use
// finds their pages faulted in already: fresh buffers the size of a window's work cost about as
// much to fault in as the work done in them. Any thread may take and give back.
template <typename Buffers>
class IdleBuffers {
public:
    // A set an earlier use gave back, or none.
    std::unique_ptr<Buffers> take()
    {
        const std::lock_guard lock(mutex_);
        if (idle_.empty()) {
            return nullptr;
        }
        std::unique_ptr<Buffers> buffers = std::move(idle_.back());
        idle_.pop_back();
        return buffers;
    }

    void giveBack(std::unique_ptr<Buffers> buffers)
    {
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(buffers));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<Buffers>> idle_;
};

} // namespace Speech
