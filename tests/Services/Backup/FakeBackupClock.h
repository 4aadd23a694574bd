#pragma once

#include "Services/Backup/KnowledgeBackupService.h"

#include <QDateTime>
#include <coroutine>
#include <utility>
#include <vector>

// A clock that moves only when the test says so; waits end when it passes their end.
class FakeBackupClock {
public:
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

    // Ends the waits still open, so that no waiting coroutine outlives the test; make the clock
    // before the service, whose scheduled runs then find it gone.
    ~FakeBackupClock()
    {
        for (const Waiter& waiter : std::exchange(waiters_, {})) {
            waiter.caller.resume();
        }
    }

    KnowledgeBackupService::Clock clock()
    {
        return {[this] { return now; }, [this](std::chrono::milliseconds span) { return sleep(span); }};
    }

    void advance(std::chrono::seconds span)
    {
        now = now.addSecs(span.count());
        std::vector<Waiter> due;
        std::erase_if(waiters_, [&](const Waiter& waiter) {
            if (waiter.end > now) {
                return false;
            }
            due.push_back(waiter);
            return true;
        });
        for (const Waiter& waiter : due) {
            waiter.caller.resume();
        }
    }

private:
    struct Waiter {
        QDateTime end;
        std::coroutine_handle<> caller;
    };

    struct Wait {
        FakeBackupClock* clock;
        QDateTime end;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> caller) { clock->waiters_.push_back({end, caller}); }
        void await_resume() const noexcept { }
    };

    QCoro::Task<> sleep(std::chrono::milliseconds span) { co_await Wait {this, now.addMSecs(span.count())}; }

    std::vector<Waiter> waiters_;
};
