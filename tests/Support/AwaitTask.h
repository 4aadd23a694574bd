#pragma once

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

// What an awaited task ended with, caught from the GUI thread's loop the way a caller would.
template <typename T>
struct TaskOutcome {
    bool isDone = false;
    // The task's value; for a task without one, whether it returned.
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> result {};
    std::exception_ptr failure;
    // Milliseconds from the start of the wait to the outcome.
    qint64 elapsed = 0;

    template <typename Error>
    std::optional<Error> failureAs() const
    {
        if (!failure) {
            return std::nullopt;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const Error& error) {
            return error;
        } catch (...) {
            return std::nullopt;
        }
    }
};

// Keeps the task's outcome in `outcome` once it ends, `clock` timing it.
template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome, QElapsedTimer clock)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->result = true;
        } else {
            outcome->result = co_await std::move(task);
        }
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    outcome->elapsed = clock.elapsed();
    outcome->isDone = true;
}

// Runs the event loop until the task has an outcome, for at most the given time; a task that
// never ends shows as not done.
template <typename T>
TaskOutcome<T> waitForTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    QElapsedTimer clock;
    clock.start();
    auto outcome = std::make_shared<TaskOutcome<T>>();
    settle(std::move(task), outcome, clock);
    static_cast<void>(QTest::qWaitFor([&] { return outcome->isDone; }, static_cast<int>(timeout.count())));
    return std::move(*outcome);
}

// A coroutine's result in one line, or its error rethrown (QCoro::waitFor never returns from a
// task that throws). A task still running after the time-out fails the call with runtime_error.
template <typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    TaskOutcome<T> outcome = waitForTask(std::move(task), timeout);
    if (!outcome.isDone) {
        throw std::runtime_error("the task did not finish in time");
    }
    if (outcome.failure) {
        std::rethrow_exception(outcome.failure);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*outcome.result);
    }
}
