#pragma once

#include "Utilities/CancellationError.h"
#include "Utilities/MainThread.h"

#include <QCoroTask>
#include <algorithm>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

// Work that runs once and whose outcome any number of callers await: each gets the value, or
// the exception the work threw. A caller that is cancelled leaves with CancellationError at
// once; the work runs on for the others. Copies share the one run.
//
//     SharedTask<Capabilities> probe(runProbe());      // starts at once
//     const Capabilities found = co_await probe.value(stopToken);
//
// Main thread only: callers resume from its event loop, never inside the work's own frame.
template <typename T>
class SharedTask {
public:
    explicit SharedTask(QCoro::Task<T> work)
        : state_(std::make_shared<State>())
    {
        drive(std::move(work), state_);
    }

    QCoro::Task<T> value(std::stop_token stopToken = {}) const { return outcome(state_, std::move(stopToken)); }
    // The value, or nothing when the work failed (its error is left to the other callers); a
    // cancelled caller still leaves with CancellationError.
    QCoro::Task<std::optional<T>> valueIfSucceeded(std::stop_token stopToken = {}) const
    {
        return success(state_, std::move(stopToken));
    }

    bool isFinished() const { return state_->isFinished(); }
    bool hasFailed() const { return state_->error != nullptr; }
    // The value, once the work has finished without an exception.
    std::optional<T> result() const { return state_->result; }

private:
    struct State;

    class Waiter {
    public:
        explicit Waiter(std::coroutine_handle<> caller)
            : caller_(caller)
        {
        }
        bool isCancelled() const { return cancelled_; }

        // Resumes the caller once; later calls do nothing.
        void wake()
        {
            if (woken_) {
                return;
            }
            woken_ = true;
            MainThread::post([caller = caller_] { caller.resume(); });
        }

        // True when this ended the wait; false when the caller had been woken already.
        bool cancel()
        {
            if (woken_) {
                return false;
            }
            cancelled_ = true;
            wake();
            return true;
        }

    private:
        std::coroutine_handle<> caller_;
        bool woken_ = false;
        bool cancelled_ = false;
    };

    // Runs on whatever thread stops the token; the waiter is only ever touched on the main one.
    struct Cancellation {
        std::shared_ptr<Waiter> waiter;
        std::weak_ptr<State> state;

        void operator()() const
        {
            MainThread::post([waiter = waiter, state = state] {
                if (waiter->cancel()) {
                    if (const auto alive = state.lock()) {
                        std::erase(alive->waiters, waiter);
                    }
                }
            });
        }
    };

    // Everything of a wait lives here rather than in the coroutine's locals, which GCC 12 does
    // not always destroy correctly when lambdas capture them.
    class Awaiter {
    public:
        Awaiter(std::shared_ptr<State> state, std::stop_token stopToken)
            : state_(std::move(state))
            , stopToken_(std::move(stopToken))
        {
        }
        bool await_ready() const noexcept { return state_->isFinished(); }
        void await_suspend(std::coroutine_handle<> caller)
        {
            waiter_ = std::make_shared<Waiter>(caller);
            state_->waiters.push_back(waiter_);
            cancellation_ =
                std::make_unique<std::stop_callback<Cancellation>>(stopToken_, Cancellation {waiter_, state_});
        }
        void await_resume() const
        {
            if (waiter_ && waiter_->isCancelled()) {
                throw CancellationError();
            }
        }

    private:
        std::shared_ptr<State> state_;
        std::stop_token stopToken_;
        std::shared_ptr<Waiter> waiter_;
        std::unique_ptr<std::stop_callback<Cancellation>> cancellation_;
    };

    struct State {
        std::optional<T> result;
        std::exception_ptr error;
        std::vector<std::shared_ptr<Waiter>> waiters;

        bool isFinished() const { return result.has_value() || error != nullptr; }
    };

    static QCoro::Task<T> outcome(std::shared_ptr<State> state, std::stop_token stopToken)
    {
        co_await Awaiter(state, std::move(stopToken));
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        // A copy: QCoro moves from an lvalue given to co_return, and the value is shared.
        co_return T(*state->result);
    }

    static QCoro::Task<std::optional<T>> success(std::shared_ptr<State> state, std::stop_token stopToken)
    {
        co_await Awaiter(state, std::move(stopToken));
        co_return std::optional<T>(state->result);
    }

    static QCoro::Task<> drive(QCoro::Task<T> work, std::shared_ptr<State> state)
    {
        try {
            state->result = co_await std::move(work);
        } catch (...) {
            state->error = std::current_exception();
        }
        for (const std::shared_ptr<Waiter>& waiter : std::exchange(state->waiters, {})) {
            waiter->wake();
        }
    }

    std::shared_ptr<State> state_;
};
