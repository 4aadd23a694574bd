#include "Utilities/SerialQueue.h"

#include <future>
#include <pthread.h>

SerialQueue::SerialQueue(std::string label)
    : label_(std::move(label))
    , worker_([this] { runLoop(); })
{
    // Thread names are limited to 15 characters; the end of a reverse-DNS label says the most.
    const std::string name = label_.size() > 15 ? label_.substr(label_.size() - 15) : label_;
    pthread_setname_np(worker_.native_handle(), name.c_str());
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

void SerialQueue::async(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

std::shared_ptr<SerialQueue::Delayed> SerialQueue::asyncAfter(std::chrono::steady_clock::duration delay,
                                                              std::function<void()> task)
{
    auto token = std::make_shared<Delayed>();
    {
        std::lock_guard lock(mutex_);
        delayed_.emplace(std::chrono::steady_clock::now() + delay, std::pair {token, std::move(task)});
    }
    wake_.notify_one();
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
    decltype(delayed_) delayed;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        delayed.swap(delayed_);
    }
    // Destroyed outside the lock: a dropped task may own things whose end takes time.
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == worker_.get_id();
}

void SerialQueue::runLoop()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                // Timers are given up when the queue ends; tasks already submitted still run.
                if (!stopping_) {
                    queueDueTimers(std::chrono::steady_clock::now());
                }
                if (!tasks_.empty() || stopping_) {
                    break;
                }
                if (delayed_.empty()) {
                    wake_.wait(lock);
                } else {
                    // A copy: the timer may be dropped while the worker waits for it.
                    const std::chrono::steady_clock::time_point due = delayed_.begin()->first;
                    wake_.wait_until(lock, due);
                }
            }
            if (tasks_.empty()) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

void SerialQueue::queueDueTimers(std::chrono::steady_clock::time_point now)
{
    while (!delayed_.empty() && delayed_.begin()->first <= now) {
        auto [token, due] = std::move(delayed_.begin()->second);
        delayed_.erase(delayed_.begin());
        if (token->isCancelled()) {
            continue;
        }
        tasks_.push_back([token = std::move(token), due = std::move(due)] {
            if (!token->isCancelled()) {
                due();
            }
        });
    }
}
