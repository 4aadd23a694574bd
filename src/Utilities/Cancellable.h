#pragma once

#include "Utilities/CancellationError.h"

#include <QCoroTask>
#include <stop_token>

// Awaits a call that was handed the same stop token, and turns whatever it ends with into
// CancellationError once the token has asked it to stop. Transports end an aborted request in
// their own ways (an HTTP transfer error, a stopped agent process, a reply cut short); the caller
// of a cancellable run only has to tell "cancelled" from a real failure.
//
//     const QString answer = co_await cancellable(complete(..., stop.get_token()), stop.get_token());
template <typename T>
QCoro::Task<T> cancellable(QCoro::Task<T> call, std::stop_token token)
{
    std::exception_ptr failure;
    try {
        T value = co_await std::move(call);
        if (!token.stop_requested()) {
            co_return value;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (token.stop_requested()) {
        throw CancellationError();
    }
    std::rethrow_exception(failure);
}
