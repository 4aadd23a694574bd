#pragma once

#include <QTest>
#include <condition_variable>
#include <mutex>

// Holds worker threads at a point until the test lets them through, so a test can act while
// background work is known to be under way. Open unless closed.
class Gate {
public:
    void close()
    {
        std::lock_guard lock(mutex_);
        open_ = false;
    }

    void open()
    {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        changed_.notify_all();
    }

    // Called by the worker; returns once the gate is open.
    void pass()
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.wait(lock, [this] { return open_; });
        --waiting_;
    }

    // Runs the event loop until a worker waits at the gate; false after five seconds.
    bool reached()
    {
        return QTest::qWaitFor(
            [this] {
                std::lock_guard lock(mutex_);
                return waiting_ > 0;
            },
            5000);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int waiting_ = 0;
};
