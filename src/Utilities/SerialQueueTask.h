#pragma once

#include "Utilities/SerialQueue.h"

#include <QFuture>
#include <QPromise>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

// Runs work on a serial queue and resumes the awaiting coroutine on its own thread with the
// result, without blocking that thread meanwhile:
//
//     const auto outcome = co_await onQueue<bool>(queue, [&state] { return state.finish(); });
//
// The work must not throw; the awaiting thread needs an event loop.
template <typename Result>
QCoro::Task<Result> onQueue(SerialQueue& queue, std::function<Result()> work)
{
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    queue.async([promise, work = std::move(work)] {
        promise->addResult(work());
        promise->finish();
    });
    co_return co_await future;
}
