#pragma once

#include <functional>
#include <memory>

// Runs a callback once after a delay on the main thread, for the learning services' checks, so
// that tests can put a clock of their own behind the same calls.
//
//     pending_ = scheduler.after(90, [self = QPointer(this)] { if (self) self->check(); });
//     pending_.reset(); // cancels: the callback never runs
//
// The callback never runs inside `after()`, even for a delay of zero or less (it then runs on the
// next turn of the event loop), so the caller has stored the handle before it fires. The callback
// may drop its own handle.
class Scheduler {
public:
    // A scheduled callback; dropping it cancels the callback if it has not run.
    class Call {
    public:
        virtual ~Call() = default;
    };

    virtual ~Scheduler() = default;

    virtual std::unique_ptr<Call> after(double seconds, std::function<void()> callback) = 0;

    // Single-shot timers of the main thread's event loop.
    static Scheduler& standard();
};
