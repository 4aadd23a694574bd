#include "Utilities/SerialQueue.h"

#include <future>
#include <pthread.h>

SerialQueue::SerialQueue(std::string label, Ending ending)
    : label_(std::move(label))
    , ending_(ending)
    , work_(std::make_shared<Work>())
    , worker_([work = work_] { work->runLoop(); })
    , workerId_(worker_.get_id())
{
    // Thread names are limited to 15 characters; the end of a reverse-DNS label says the most.
    const std::string name = label_.size() > 15 ? label_.substr(label_.size() - 15) : label_;
    pthread_setname_np(worker_.native_handle(), name.c_str());
}

SerialQueue::~SerialQueue()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(work_->mutex);
        work_->stopping = true;
        if (ending_ == Ending::leavesRunningTask) {
            dropped.swap(work_->tasks);
        }
    }
    work_->wake.notify_one();
    if (ending_ == Ending::leavesRunningTask) {
        worker_.detach();
    } else {
        worker_.join();
    }
}

void SerialQueue::async(std::function<void()> task)
{
    {
        std::lock_guard lock(work_->mutex);
        work_->tasks.push_back(std::move(task));
    }
    work_->wake.notify_one();
}

std::shared_ptr<SerialQueue::Delayed> SerialQueue::asyncAfter(std::chrono::steady_clock::duration delay,
                                                              std::function<void()> task)
{
    auto token = std::make_shared<Delayed>();
    {
        std::lock_guard lock(work_->mutex);
        work_->delayed.emplace(std::chrono::steady_clock::now() + delay, std::pair {token, std::move(task)});
    }
    work_->wake.notify_one();
    return token;
}

void SerialQueue::sync(const std::function<void()>& task)
{
    if (isCurrent()) {
        task();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    async([&] {
        try {
            task();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    finished.get();
}

void SerialQueue::discardPending()
{
    std::deque<std::function<void()>> tasks;
    decltype(Work::delayed) delayed;
    {
        std::lock_guard lock(work_->mutex);
        tasks.swap(work_->tasks);
        delayed.swap(work_->delayed);
    }
    // Destroyed outside the lock: a dropped task may own things whose end takes time.
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == workerId_;
}

void SerialQueue::Work::runLoop()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex);
            for (;;) {
                // Timers are given up when the queue ends; tasks already submitted still run.
                if (!stopping) {
                    queueDueTimers(std::chrono::steady_clock::now());
                }
                if (!tasks.empty() || stopping) {
                    break;
                }
                if (delayed.empty()) {
                    wake.wait(lock);
                } else {
                    // A copy: the timer may be dropped while the worker waits for it.
                    const std::chrono::steady_clock::time_point due = delayed.begin()->first;
                    wake.wait_until(lock, due);
                }
            }
            if (tasks.empty()) {
                return;
            }
            task = std::move(tasks.front());
            tasks.pop_front();
        }
        task();
    }
}

void SerialQueue::Work::queueDueTimers(std::chrono::steady_clock::time_point now)
{
    while (!delayed.empty() && delayed.begin()->first <= now) {
        auto [token, due] = std::move(delayed.begin()->second);
        delayed.erase(delayed.begin());
        if (token->isCancelled()) {
            continue;
        }
        tasks.push_back([token = std::move(token), due = std::move(due)] {
            if (!token->isCancelled()) {
                due();
            }
        });
    }
}
