#pragma once

#include "Utilities/SerialQueue.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A clock and one-shot timers that move only when a test moves them: each timer that falls due
// runs on its queue, to completion, before the clock goes on.
class FakeTimeline {
public:
    QDateTime now() const
    {
        std::lock_guard lock(mutex_);
        return now_;
    }

    std::shared_ptr<SerialQueue::Delayed> after(SerialQueue& queue, double seconds, std::function<void()> task)
    {
        auto token = std::make_shared<SerialQueue::Delayed>();
        std::lock_guard lock(mutex_);
        timers_.push_back({now_.addMSecs(qint64(seconds * 1000)), token, std::move(task), &queue});
        return token;
    }

    void advance(double seconds)
    {
        const QDateTime target = now().addMSecs(qint64(seconds * 1000));
        for (;;) {
            Timer due;
            {
                std::lock_guard lock(mutex_);
                std::erase_if(timers_, [](const Timer& timer) { return timer.token->isCancelled(); });
                // The earliest first; of equal times, the one armed first.
                const auto next = std::min_element(timers_.begin(), timers_.end(),
                                                   [](const Timer& a, const Timer& b) { return a.due < b.due; });
                if (next == timers_.end() || next->due > target) {
                    break;
                }
                due = std::move(*next);
                timers_.erase(next);
                now_ = std::max(now_, due.due);
            }
            due.queue->sync([&] {
                if (!due.token->isCancelled()) {
                    due.task();
                }
            });
        }
        std::lock_guard lock(mutex_);
        now_ = target;
    }

private:
    struct Timer {
        QDateTime due;
        std::shared_ptr<SerialQueue::Delayed> token;
        std::function<void()> task;
        SerialQueue* queue = nullptr;
    };

    mutable std::mutex mutex_;
    QDateTime now_ = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    std::vector<Timer> timers_;
};
