#pragma once

#include "Services/AgentHarness/AgentHarnessACPConnection.h"
#include "Utilities/MainThread.h"

#include <coroutine>
#include <exception>
#include <variant>

// The suspended caller of one request: resumed exactly once, from the event loop, with the
// result or the failure.
class AgentHarnessACPConnection::Waiter {
public:
    using Outcome = std::variant<AgentHarnessJSON, std::exception_ptr>;

    void resume(Outcome outcome)
    {
        if (outcome_) {
            return;
        }
        outcome_ = std::move(outcome);
        if (continuation_) {
            MainThread::post([caller = std::exchange(continuation_, nullptr)] { caller.resume(); });
        }
    }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<Waiter> waiter)
            : waiter_(std::move(waiter))
        {
        }
        bool await_ready() const noexcept { return waiter_->outcome_.has_value(); }
        void await_suspend(std::coroutine_handle<> caller) { waiter_->continuation_ = caller; }
        AgentHarnessJSON await_resume()
        {
            if (const auto* failure = std::get_if<std::exception_ptr>(&*waiter_->outcome_)) {
                std::rethrow_exception(*failure);
            }
            return std::get<AgentHarnessJSON>(*waiter_->outcome_);
        }

    private:
        std::shared_ptr<Waiter> waiter_;
    };

private:
    std::optional<Outcome> outcome_;
    std::coroutine_handle<> continuation_;
};
