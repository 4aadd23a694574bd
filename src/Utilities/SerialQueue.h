#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A named queue that runs its tasks one after another, in order, on a worker thread of its own.
class SerialQueue {
public:
    explicit SerialQueue(std::string label);
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }

    // Runs the task later, after every task submitted before it.
    void async(std::function<void()> task);

    // Runs the task after every task submitted before it and returns once it has run.
    // Calling it from a task of the same queue would wait for itself, so that runs the task inline.
    void sync(const std::function<void()>& task);

    bool isCurrent() const;

private:
    void runLoop();

    std::string label_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread worker_;
};
