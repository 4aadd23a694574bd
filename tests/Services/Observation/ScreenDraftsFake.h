#pragma once

#include "Services/Fields/ScreenDrafts.h"

#include <mutex>
#include <vector>

// A screen draft reader whose readings the test gives: `cached` answers what it holds, and each
// request waits, reading, until the test finishes it, from any thread.
class ScreenDraftsFake : public ScreenDrafts {
public:
    std::optional<ScreenDraftReading> last;
    struct Request {
        qint64 pid;
        std::function<void(std::optional<ScreenDraftReading>)> completion;
    };
    std::vector<Request> requests;
    bool reading = false;
    bool paused = false;
    int forgets = 0;

    // Answers the request with the reading, as the reader does from a thread of its own.
    void finish(size_t request, std::optional<ScreenDraftReading> reading)
    {
        std::function<void(std::optional<ScreenDraftReading>)> completion;
        {
            std::lock_guard guard(lock_);
            this->reading = false;
            if (reading) {
                last = reading;
            }
            completion = requests.at(request).completion;
        }
        completion(std::move(reading));
    }

    std::optional<ScreenDraftReading> cached(qint64 pid) const override
    {
        std::lock_guard guard(lock_);
        return last && last->target.pid == pid ? last : std::nullopt;
    }
    void request(qint64 pid, std::function<void(std::optional<ScreenDraftReading>)> completion) override
    {
        std::lock_guard guard(lock_);
        reading = true;
        requests.push_back({pid, std::move(completion)});
    }
    bool isReading() const override
    {
        std::lock_guard guard(lock_);
        return reading;
    }
    size_t requestCount() const
    {
        std::lock_guard guard(lock_);
        return requests.size();
    }
    void submit(const QString&, const ScreenDraftReading&, std::function<void(WritingInsertionResult)>) override { }
    void forget() override
    {
        std::lock_guard guard(lock_);
        ++forgets;
        last.reset();
    }
    void setPaused(bool paused) override
    {
        std::lock_guard guard(lock_);
        this->paused = paused;
    }

private:
    mutable std::mutex lock_;
};
