#pragma once

#include "Services/AgentHarness/AgentHarnessProcessRunner.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>
#include <exception>
#include <memory>
#include <optional>

// What an awaited run ended with, caught from the GUI thread's loop the way a caller would.
struct ProcessRunOutcome {
    bool isDone = false;
    std::optional<AgentHarnessProcessResult> result;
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

inline QCoro::Task<> settle(QCoro::Task<AgentHarnessProcessResult> run, std::shared_ptr<ProcessRunOutcome> outcome,
                            QElapsedTimer clock)
{
    try {
        outcome->result = co_await std::move(run);
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    outcome->elapsed = clock.elapsed();
    outcome->isDone = true;
}

// Runs the event loop until the run has an outcome, for at most the given time.
inline ProcessRunOutcome waitForOutcome(QCoro::Task<AgentHarnessProcessResult> run, int milliseconds = 20000)
{
    QElapsedTimer clock;
    clock.start();
    auto outcome = std::make_shared<ProcessRunOutcome>();
    settle(std::move(run), outcome, clock);
    // A run that never ends shows as neither result nor failure.
    static_cast<void>(QTest::qWaitFor([&] { return outcome->isDone; }, milliseconds));
    return *outcome;
}
