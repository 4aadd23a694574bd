#pragma once

#include <QCoroTask>
#include <QCoroTimer>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

// Awaits a task for at most a bound, without blocking the thread and without a nested event
// loop. Past the bound it answers nothing and leaves the task to finish on its own; whatever
// the task answers later is dropped. An error the task throws within the bound is rethrown.
//
//     const std::optional<QString> key = co_await awaitWithin(readKey(), std::chrono::seconds(2));
//
// Main thread only. The task must not depend on its caller's frame: it may outlive it.
namespace AwaitWithinDetail {

template <typename T>
struct Race {
    std::optional<T> value;
    std::exception_ptr error;
    bool settled = false;
    QTimer deadline;
};

template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<Race<T>> race)
{
    try {
        race->value = co_await task;
    } catch (...) {
        race->error = std::current_exception();
    }
    race->settled = true;
    // Wakes the waiter on the next turn of the event loop instead of inside this frame.
    if (race->deadline.isActive()) {
        race->deadline.start(0);
    }
}

}

template <typename T>
QCoro::Task<std::optional<T>> awaitWithin(QCoro::Task<T> task, std::chrono::milliseconds bound)
{
    auto race = std::make_shared<AwaitWithinDetail::Race<T>>();
    race->deadline.setSingleShot(true);
    AwaitWithinDetail::settle(std::move(task), race);
    if (!race->settled) {
        race->deadline.start(bound);
        co_await race->deadline;
    }
    if (!race->settled) {
        co_return std::nullopt;
    }
    if (race->error) {
        std::rethrow_exception(race->error);
    }
    co_return race->value;
}
