#include "Utilities/Scheduler.h"

#include <QTimer>
#include <chrono>
#include <cmath>

namespace {

class TimerCall final : public Scheduler::Call {
public:
    TimerCall(double seconds, std::function<void()> callback)
        : callback_(std::move(callback))
    {
        timer_.setSingleShot(true);
        // The quiet periods of the learning services are exact: a coarse timer could wake a
        // check seconds early, only to have it put itself off again.
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The callback may drop this call, and the callback with it: it runs from a copy.
            const std::function<void()> callback = std::move(callback_);
            callback();
        });
        const double milliseconds = std::isfinite(seconds) ? std::max(seconds, 0.0) * 1000 : 0;
        timer_.start(std::chrono::milliseconds(std::llround(milliseconds)));
    }

private:
    std::function<void()> callback_;
    QTimer timer_;
};

class TimerScheduler final : public Scheduler {
public:
    std::unique_ptr<Call> after(double seconds, std::function<void()> callback) override
    {
        return std::make_unique<TimerCall>(seconds, std::move(callback));
    }
};

}

Scheduler& Scheduler::standard()
{
    static TimerScheduler scheduler;
    return scheduler;
}
