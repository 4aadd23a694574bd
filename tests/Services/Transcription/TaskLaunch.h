#pragma once

#include "Support/AwaitTask.h"

#include <QTest>
#include <memory>

// Starts a task without waiting for it, so a test can make several requests overlap and then
// look at each outcome.
template <typename T>
std::shared_ptr<TaskOutcome<T>> launch(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<TaskOutcome<T>>();
    QElapsedTimer clock;
    clock.start();
    settle(std::move(task), outcome, clock);
    return outcome;
}

// Lets queued signals and zero timers run until the condition holds; false after ten seconds,
// which only a stuck test reaches (a loaded machine can take seconds to run a worker).
template <typename Condition>
bool eventually(Condition condition)
{
    return QTest::qWaitFor(condition, 10000);
}

// Lets everything that is due run, for checks that something did not happen.
inline void settle()
{
    QTest::qWait(20);
}

// The message of the error a finished task failed with; empty when it succeeded.
template <typename T>
std::string failureOf(const TaskOutcome<T>& outcome)
{
    if (!outcome.failure) {
        return {};
    }
    try {
        std::rethrow_exception(outcome.failure);
    } catch (const std::exception& error) {
        return error.what();
    }
}
