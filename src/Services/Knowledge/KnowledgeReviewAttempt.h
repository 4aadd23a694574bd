#pragma once

#include "Utilities/Cancellable.h"
#include "Utilities/CancellationError.h"

#include <QCoroTask>
#include <exception>
#include <optional>
#include <stop_token>

// One model call of a knowledge task, told apart as an answer, a failure or a cancellation, so
// that the task can hold the next attempt back after a failure and only then.
//
//     const auto draft = co_await attemptOf(complete(..., token), token);
//     if (!draft.value) { if (draft.failed) retryAfter = ...; co_return; }

inline bool isCancellation(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

template <typename T>
struct Attempt {
    std::optional<T> value;
    // The call failed for a reason other than being stopped.
    bool failed = false;
};

template <typename T>
QCoro::Task<Attempt<T>> attemptOf(QCoro::Task<T> call, std::stop_token cancellation)
{
    Attempt<T> attempt;
    try {
        // Assigned, not braced: the compiler mishandles an await inside an aggregate initializer.
        attempt.value = co_await cancellable(std::move(call), cancellation);
    } catch (...) {
        attempt.failed = !cancellation.stop_requested() && !isCancellation(std::current_exception());
    }
    co_return attempt;
}
