#pragma once

#include "Utilities/CancellationError.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QString>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

// The answers of a faked model call, which the test gives out one call at a time; each call
// resumes on the next turn of the event loop, as a real reply would. A call whose stop token asks
// it to stop ends then with CancellationError.
class ReleasedAnswers {
public:
    // A call the test answers later, or at once with what `immediate` returns or throws.
    QCoro::Task<QString> next(std::stop_token token, std::function<QString()> immediate = {})
    {
        auto pending = std::make_shared<Pending>();
        pending->wake.setSingleShot(true);
        pending->wake.start(std::chrono::hours(1));
        kept_.push_back(pending);
        if (immediate) {
            try {
                settle(*pending, immediate(), nullptr);
            } catch (...) {
                settle(*pending, std::nullopt, std::current_exception());
            }
        } else {
            waiting_.push_back(pending);
        }
        return wait(pending, std::move(token));
    }

    // Runs the event loop until a call waits for its answer.
    bool awaitCall()
    {
        return QTest::qWaitFor([this] { return !waiting_.empty(); }, 10000);
    }
    void answer(const QString& text) { settle(take(), text, nullptr); }
    void fail(std::exception_ptr error) { settle(take(), std::nullopt, std::move(error)); }
    // Whether a call still waiting for its answer was ended by its stop token.
    bool sawCancellation() const { return cancelled_ > 0; }

private:
    struct Pending {
        QTimer wake;
        std::optional<QString> answer;
        std::exception_ptr error;
        bool settled = false;
    };

    Pending& take()
    {
        std::shared_ptr<Pending> pending = waiting_.front();
        waiting_.pop_front();
        return *pending;
    }

    static void settle(Pending& pending, std::optional<QString> answer, std::exception_ptr error)
    {
        if (pending.settled) {
            return;
        }
        pending.settled = true;
        pending.answer = std::move(answer);
        pending.error = std::move(error);
        pending.wake.start(0);
    }

    QCoro::Task<QString> wait(std::shared_ptr<Pending> pending, std::stop_token token)
    {
        const std::stop_callback onStop(token, [this, pending] {
            std::erase(waiting_, pending);
            if (!pending->settled) {
                ++cancelled_;
            }
            settle(*pending, std::nullopt, std::make_exception_ptr(CancellationError()));
        });
        co_await pending->wake;
        if (pending->error) {
            std::rethrow_exception(pending->error);
        }
        co_return *pending->answer;
    }

    std::deque<std::shared_ptr<Pending>> waiting_;
    // Every call's state lives as long as the test, so no timer goes while it fires.
    std::vector<std::shared_ptr<Pending>> kept_;
    int cancelled_ = 0;
};
