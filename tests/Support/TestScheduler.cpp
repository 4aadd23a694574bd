#include "Support/TestScheduler.h"

#include <algorithm>
#include <cmath>

struct TestScheduler::Entry {
    qint64 due = 0;
    std::function<void()> callback;
    bool waiting = true;
};

class TestScheduler::EntryCall final : public Scheduler::Call {
public:
    explicit EntryCall(std::weak_ptr<Entry> entry)
        : entry_(std::move(entry))
    {
    }
    ~EntryCall() override
    {
        if (const std::shared_ptr<Entry> entry = entry_.lock()) {
            entry->waiting = false;
        }
    }

private:
    std::weak_ptr<Entry> entry_;
};

TestScheduler::TestScheduler(QDateTime start)
    : start_(std::move(start))
{
}

TestScheduler::~TestScheduler() = default;

std::unique_ptr<Scheduler::Call> TestScheduler::after(double seconds, std::function<void()> callback)
{
    auto entry = std::make_shared<Entry>();
    entry->due = elapsedMilliseconds_ + std::llround(std::max(seconds, 0.0) * 1000);
    entry->callback = std::move(callback);
    entries_.push_back(entry);
    return std::make_unique<EntryCall>(entry);
}

QDateTime TestScheduler::now() const
{
    return start_.addMSecs(elapsedMilliseconds_);
}

void TestScheduler::advance(double seconds)
{
    const qint64 target = elapsedMilliseconds_ + std::llround(std::max(seconds, 0.0) * 1000);
    for (;;) {
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& entry) { return !entry->waiting; });
        const auto next = std::min_element(entries_.begin(), entries_.end(),
                                           [](const auto& left, const auto& right) { return left->due < right->due; });
        if (next == entries_.end() || (*next)->due > target) {
            break;
        }
        const std::shared_ptr<Entry> entry = *next;
        elapsedMilliseconds_ = std::max(elapsedMilliseconds_, entry->due);
        entry->waiting = false;
        const std::function<void()> callback = std::move(entry->callback);
        callback();
    }
    elapsedMilliseconds_ = target;
}

std::optional<double> TestScheduler::nextDelay() const
{
    std::optional<qint64> earliest;
    for (const auto& entry : entries_) {
        if (entry->waiting && (!earliest || entry->due < *earliest)) {
            earliest = entry->due;
        }
    }
    if (!earliest) {
        return std::nullopt;
    }
    return double(*earliest - elapsedMilliseconds_) / 1000;
}
