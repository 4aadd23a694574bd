#include "Services/Fields/WritingPaste.h"

#include "Services/Observation/WritingObserver.h"
#include "Utilities/MainThread.h"
#include "Utilities/SerialQueue.h"

#include <QTimer>

namespace {

using namespace std::chrono_literals;

// How long a paste waits for a grabbed key to come up before it gives up, and how often it looks.
constexpr auto swallowedKeyWait = 500ms;
constexpr auto swallowedKeyPoll = 10ms;

void deliver(WritingPaste::Completion completion, WritingInsertionResult result)
{
    MainThread::post([completion = std::move(completion), result] { completion(result); });
}

}

WritingPaste::WritingPaste(QString text, qint64 pid, WritingPasteTicket ticket, WritingFocus focus, SerialQueue& queue,
                           Environment environment, std::function<bool()> mayRead,
                           std::chrono::milliseconds verificationTimeout, std::chrono::milliseconds pollInterval)
    : text_(std::move(text))
    , pid_(pid)
    , ticket_(std::move(ticket))
    , focus_(std::move(focus))
    , queue_(queue)
    , environment_(std::move(environment))
    , mayRead_(std::move(mayRead))
    , verificationTimeout_(verificationTimeout)
    , pollInterval_(pollInterval)
{
}

void WritingPaste::submit(Completion completion)
{
    {
        const std::lock_guard guard(lock_);
        if (used_) {
            deliver(std::move(completion), WritingInsertionResult::notAttempted);
            return;
        }
        used_ = true;
    }
    queue_.async(
        [self = shared_from_this(), completion = std::move(completion)] { self->checkBeforePaste(completion); });
}

void WritingPaste::enqueueAcceptance(SerialQueue& queue, const std::function<quint64()>& revision,
                                     std::function<void(std::optional<quint64>)> prepare)
{
    const quint64 accepted = revision();
    queue.async([revision, prepare = std::move(prepare), accepted] {
        prepare(revision() == accepted ? std::optional(accepted) : std::nullopt);
    });
}

bool WritingPaste::isFront() const
{
    return environment_.frontmost() == pid_;
}

void WritingPaste::checkBeforePaste(Completion completion)
{
    if (text_.isEmpty() || !mayRead_() || !isFront()) {
        deliver(std::move(completion), WritingInsertionResult::notAttempted);
        return;
    }
    const WritingFieldPointer field = environment_.focused(pid_);
    if (!field) {
        deliver(std::move(completion), WritingInsertionResult::notAttempted);
        return;
    }
    const quint64 revision = environment_.revision();
    const bool watchesInput = environment_.watchesInput();
    if (!ticket_.matches(*field, revision, watchesInput)) {
        deliver(std::move(completion), WritingInsertionResult::notAttempted);
        return;
    }
    MainThread::post([self = shared_from_this(), completion = std::move(completion)] {
        self->pasteOnceKeysAreFree(std::chrono::steady_clock::now() + swallowedKeyWait, completion);
    });
}

void WritingPaste::pasteOnceKeysAreFree(Deadline giveUpAt, Completion completion)
{
    if (!environment_.swallowedKeyHeld()) {
        paste(std::move(completion));
        return;
    }
    if (std::chrono::steady_clock::now() >= giveUpAt) {
        deliver(std::move(completion), WritingInsertionResult::notAttempted);
        return;
    }
    QTimer::singleShot(swallowedKeyPoll, [self = shared_from_this(), giveUpAt, completion = std::move(completion)] {
        self->pasteOnceKeysAreFree(giveUpAt, completion);
    });
}

bool WritingPaste::maySend() const
{
    return environment_.mayPost(pid_) && isFront() && environment_.watchesInput()
        && environment_.revision() == ticket_.revision && environment_.focusIsCurrent(focus_);
}

void WritingPaste::paste(Completion completion)
{
    Q_ASSERT(MainThread::isCurrent());
    if (!maySend() || !environment_.copy(text_) || !maySend() || !environment_.post()) {
        deliver(std::move(completion), WritingInsertionResult::notAttempted);
        return;
    }
    const Deadline deadline = std::chrono::steady_clock::now() + verificationTimeout_;
    queue_.async([self = shared_from_this(), deadline, completion = std::move(completion)] {
        self->verify(deadline, completion);
    });
}

bool WritingPaste::verifies(const WritingField& field) const
{
    return ticket_.target->isSame(field)
        && WritingObserver::tookInsertion(text_, field, ticket_.count, ticket_.selection);
}

void WritingPaste::verify(Deadline deadline, Completion completion)
{
    // After the paste went out, any change of app, focus or field means the text cannot be
    // confirmed, yet may have landed, so it is never tried again. A read of the field that fails
    // (a busy accessibility bus) is no such change: it is read again until the deadline.
    const bool isStillThere = mayRead_() && isFront() && environment_.focusIsCurrent(focus_);
    const WritingFieldPointer field = isStillThere ? environment_.focused(pid_) : nullptr;
    if (!isStillThere || (field && (!ticket_.target->isSame(*field) || field->isProtected()))) {
        deliver(std::move(completion), WritingInsertionResult::uncertain);
        return;
    }
    if (field && verifies(*field)) {
        deliver(std::move(completion), WritingInsertionResult::inserted);
        return;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
        deliver(std::move(completion), WritingInsertionResult::uncertain);
        return;
    }
    queue_.asyncAfter(pollInterval_, [self = shared_from_this(), deadline, completion = std::move(completion)] {
        self->verify(deadline, completion);
    });
}
