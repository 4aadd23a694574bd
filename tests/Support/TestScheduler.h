#pragma once

#include "Utilities/Scheduler.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

// A scheduler on a clock of the test's own: nothing fires until the test moves the clock on, and
// then what fell due fires in the order of its due time (a delay of zero or less is due at once,
// so it fires on the next advance, even by 0). The clock doubles as the `now` of the code under
// test, so a delay and the time that passes are one.
class TestScheduler : public Scheduler {
public:
    explicit TestScheduler(QDateTime start);
    ~TestScheduler() override;

    std::unique_ptr<Call> after(double seconds, std::function<void()> callback) override;

    QDateTime now() const;
    // Moves the clock on, firing each callback that falls due at its own time.
    void advance(double seconds);
    // Seconds from now to the earliest waiting callback; nothing when none waits.
    std::optional<double> nextDelay() const;

private:
    struct Entry;
    class EntryCall;

    QDateTime start_;
    qint64 elapsedMilliseconds_ = 0;
    std::vector<std::shared_ptr<Entry>> entries_;
};
