#pragma once

#include <QFuture>
#include <QPromise>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

// Runs blocking work (a model load, an audio decode, a transcription) on a worker thread and
// resumes the awaiting coroutine on its own thread with the result, or rethrows what the work
// threw, without blocking that thread meanwhile:
//
//     const std::vector<float> samples = co_await WorkerThread::run<std::vector<float>>([path] { return load(path); });
//
// The awaiting thread needs an event loop.
namespace WorkerThread {

// For quitting: drops the work not started and waits up to `limit` for the work under way;
// whether none is left running.
bool finish(std::chrono::milliseconds limit);

namespace Detail {

template <typename Result>
struct Outcome {
    std::optional<Result> value;
    std::exception_ptr error;
};

// On a pool of its own, so long speech jobs never starve the app's other pool users.
void start(std::function<void()> job);

}

template <typename Result>
QCoro::Task<Result> run(std::function<Result()> work)
{
    auto promise = std::make_shared<QPromise<Detail::Outcome<Result>>>();
    QFuture<Detail::Outcome<Result>> future = promise->future();
    promise->start();
    Detail::start([promise, work = std::move(work)] {
        Detail::Outcome<Result> outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    Detail::Outcome<Result> outcome = co_await future;
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    co_return std::move(*outcome.value);
}

}
