#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// A named queue that runs its tasks one after another, in order, on a worker thread of its own.
class SerialQueue {
public:
    // What the queue's end does with the work it still has.
    enum class Ending {
        // Runs every task submitted before the end and waits for them.
        runsSubmittedTasks,
        // Drops the tasks not started and leaves the one under way to finish on the worker by
        // itself: for calls that may hang in a library, which must not hold up their owner's end
        // nor the process's. Such a task may outlive everything but what it owns.
        leavesRunningTask,
    };

    explicit SerialQueue(std::string label, Ending ending = Ending::runsSubmittedTasks);
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& label() const { return label_; }

    // Runs the task later, after every task submitted before it.
    void async(std::function<void()> task);

    // A task waiting for its time; cancelling it from any thread keeps it from running, unless it
    // has started already.
    class Delayed {
    public:
        void cancel() { isCancelled_ = true; }
        bool isCancelled() const { return isCancelled_; }

    private:
        std::atomic<bool> isCancelled_ {false};
    };

    // Runs the task on this queue once the delay has passed, in turn with the other tasks: a due
    // task joins the queue behind those already in it, so it never runs early and runs late while
    // the queue is busy. Timers still waiting when the queue goes away never run.
    std::shared_ptr<Delayed> asyncAfter(std::chrono::steady_clock::duration delay, std::function<void()> task);

    // Runs the task after every task submitted before it and returns once it has run.
    // Calling it from a task of the same queue would wait for itself, so that runs the task inline.
    void sync(const std::function<void()>& task);

    // Drops every task and timer that has not started; a running task finishes. For quitting,
    // where the queue's end should wait for no more than the task under way. A `sync` caller whose
    // task is dropped gets an exception instead of waiting for ever.
    void discardPending();

    bool isCurrent() const;

private:
    // What the worker uses, shared with it so that it can outlive the queue.
    struct Work {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> tasks;
        // By the time they are due; equal times keep their order.
        std::multimap<std::chrono::steady_clock::time_point, std::pair<std::shared_ptr<Delayed>, std::function<void()>>>
            delayed;
        bool stopping = false;

        void runLoop();
        // Moves the timers that are due behind the tasks already queued.
        void queueDueTimers(std::chrono::steady_clock::time_point now);
    };

    std::string label_;
    Ending ending_;
    std::shared_ptr<Work> work_;
    std::thread worker_;
    std::thread::id workerId_;
};
