#pragma once

#include "Utilities/SerialQueue.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Runs a call on a queue of its own and waits for it no longer than a given time, so a slow
// platform query cannot hold up its caller. While a call runs, even one whose caller gave up
// waiting, further runs return nothing at once: at most one call per object ever executes.
// Nor does a late call hold up the object's end: it is left to finish by itself, so the body
// must not use anything that may go before it ends.
template <typename T>
class BoundedCall {
public:
    explicit BoundedCall(std::string label)
        : queue_(std::move(label), SerialQueue::Ending::leavesRunningTask)
    {
    }

    std::optional<T> run(double seconds, std::function<T()> body)
    {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->isRunning) {
                return std::nullopt;
            }
            state_->isRunning = true;
        }

        // Shared by the caller and the call; whichever finishes last frees it.
        auto answer = std::make_shared<Answer>();
        queue_.async([state = state_, answer, body = std::move(body)] {
            T result = body();
            {
                std::lock_guard lock(state->mutex);
                state->isRunning = false;
            }
            answer->set(std::move(result));
        });

        const auto deadline = std::chrono::steady_clock::now()
            + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        return answer->waitUntil(deadline);
    }

private:
    class Answer {
    public:
        void set(T value)
        {
            {
                std::lock_guard lock(mutex_);
                value_ = std::move(value);
            }
            ready_.notify_all();
        }

        std::optional<T> waitUntil(std::chrono::steady_clock::time_point deadline)
        {
            std::unique_lock lock(mutex_);
            ready_.wait_until(lock, deadline, [this] { return value_.has_value(); });
            return value_;
        }

    private:
        std::mutex mutex_;
        std::condition_variable ready_;
        std::optional<T> value_;
    };

    // Shared with the call, which may outlive this object.
    struct State {
        std::mutex mutex;
        bool isRunning = false;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
    SerialQueue queue_;
};
