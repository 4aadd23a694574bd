#pragma once

#include "Platform/AtSpi/WritingFocus.h"
#include "Services/Fields/WritingInsertionResult.h"
#include "Services/Fields/WritingPasteTicket.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class SerialQueue;

// One paste of accepted text into another app's field, from the checks to the result. The text
// goes in only while the field is still the one it was offered for and the user has not touched
// the keyboard or mouse since accepting it; afterwards the field is watched until it shows the text.
//
//     auto paste = std::make_shared<WritingPaste>(text, pid, ticket, focus, queue, environment, mayRead);
//     paste->submit([](WritingInsertionResult result) { ... });   // on the main thread, once
class WritingPaste : public std::enable_shared_from_this<WritingPaste> {
public:
    // How the paste sees the system; `mayPost`, `copy`, `post` and `swallowedKeyHeld` are called
    // on the main thread only, the rest from the queue too.
    struct Environment {
        std::function<std::optional<qint64>()> frontmost;
        std::function<WritingFieldPointer(qint64 pid)> focused;
        std::function<quint64()> revision;
        std::function<bool()> watchesInput;
        std::function<bool(const WritingFocus&)> focusIsCurrent;
        std::function<bool(qint64 pid)> mayPost;
        std::function<bool(const QString&)> copy;
        std::function<bool()> post;
        // A key Tarvik grabs is down: a paste now would reach the grab, not the field.
        std::function<bool()> swallowedKeyHeld;

        // Bound to the desktop: the front app, its focused field, the input activity, the
        // clipboard, and the companion's permission (none until the rewriting settings give it).
        // A terminal, named here or in front, pastes from the primary selection too.
        static Environment live(bool forTerminal = false);
    };
    using Completion = std::function<void(WritingInsertionResult)>;

    WritingPaste(QString text, qint64 pid, WritingPasteTicket ticket, WritingFocus focus, SerialQueue& queue,
                 Environment environment, std::function<bool()> mayRead,
                 std::chrono::milliseconds verificationTimeout = std::chrono::milliseconds(800),
                 std::chrono::milliseconds pollInterval = std::chrono::milliseconds(100));

    // Only the first call pastes; later ones complete with `notAttempted`. Any thread; the
    // completion runs once, later, on the main thread.
    void submit(Completion completion);

    // Reads the revision now and again on `queue`; `prepare` gets it there when both agree, else
    // nothing, since the user already moved on.
    static void enqueueAcceptance(SerialQueue& queue, const std::function<quint64()>& revision,
                                  std::function<void(std::optional<quint64>)> prepare);

private:
    using Deadline = std::chrono::steady_clock::time_point;

    void checkBeforePaste(Completion completion);
    void pasteOnceKeysAreFree(Deadline giveUpAt, Completion completion);
    void paste(Completion completion);
    void verify(Deadline deadline, Completion completion);
    bool isFront() const;
    bool maySend() const;
    bool verifies(const WritingField& field) const;

    const QString text_;
    const qint64 pid_;
    const WritingPasteTicket ticket_;
    const WritingFocus focus_;
    SerialQueue& queue_;
    const Environment environment_;
    const std::function<bool()> mayRead_;
    const std::chrono::milliseconds verificationTimeout_;
    const std::chrono::milliseconds pollInterval_;
    std::mutex lock_;
    bool used_ = false;
};
