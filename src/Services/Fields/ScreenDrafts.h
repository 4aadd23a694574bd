#pragma once

#include "Services/Fields/ScreenDraftReading.h"
#include "Services/Fields/WritingInsertionResult.h"

#include <QString>
#include <functional>
#include <optional>

// What field observation asks of the screen draft reader: readings of canvas editors, and pasting
// a taken draft back into the window a reading came from. Safe from any thread.
class ScreenDrafts {
public:
    virtual ~ScreenDrafts() = default;

    // The last reading of the process while it is still valid and its window still in front.
    virtual std::optional<ScreenDraftReading> cached(qint64 pid) const = 0;
    // Returns at once; the completion runs exactly once, within the deadline, on any thread.
    virtual void request(qint64 pid, std::function<void(std::optional<ScreenDraftReading>)> completion) = 0;
    // A reading is under way.
    virtual bool isReading() const = 0;
    // The completion runs on the main thread; `submitted` only says the paste keystroke was sent.
    virtual void submit(const QString& text, const ScreenDraftReading& reading,
                        std::function<void(WritingInsertionResult)> completion) = 0;
    // Drops every reading and makes every earlier consent useless.
    virtual void forget() = 0;
    // While dictation runs nothing is read or pasted.
    virtual void setPaused(bool paused) = 0;
};
