#include "Services/AgentHarness/AgentHarnessProcessExecution.h"

#include "Services/AgentHarness/AgentHarnessChildExit.h"
#include "Services/AgentHarness/AgentHarnessPipe.h"
#include "Services/AgentHarness/AgentHarnessProcessError.h"
#include "Utilities/CancellationError.h"
#include "Utilities/MainThread.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
// glibc's header declares these without C linkage for C++.
#include <sys/pidfd.h>
}

using namespace std::chrono_literals;

namespace {

constexpr qsizetype readBufferSize = 65536;
constexpr qsizetype maximumDiagnosticsBytes = 65536;
// Catches an exit that the process descriptor did not report.
constexpr AgentHarnessProcessExecution::Seconds exitPollInterval = 1s;
// How long after the child's exit a descendant may keep its output pipes open.
constexpr AgentHarnessProcessExecution::Seconds streamGrace = 1s;
constexpr std::chrono::milliseconds killDelay = 2s;

int timerInterval(AgentHarnessProcessExecution::Seconds duration)
{
    const double milliseconds = duration.count() * 1000.0;
    if (!(milliseconds > 0.0)) {
        return 0;
    }
    return milliseconds >= double(INT_MAX) ? INT_MAX : int(milliseconds);
}

int32_t exitStatus(const siginfo_t& info)
{
    return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

}

AgentHarnessProcessExecution::AgentHarnessProcessExecution(pid_t pid, qsizetype maximumOutputBytes,
                                                           Seconds lingerAfterReply, ReplyTest isReplyComplete,
                                                           std::function<void()> onReaped)
    : pid_(pid)
    , maximumOutputBytes_(maximumOutputBytes)
    , lingerAfterReply_(lingerAfterReply)
    , isReplyComplete_(std::move(isReplyComplete))
    , onReaped_(std::move(onReaped))
    , readBuffer_(std::make_unique<char[]>(readBufferSize))
{
}

AgentHarnessProcessExecution::~AgentHarnessProcessExecution()
{
    // Only reached with sources left when the app quits with the child still running.
    for (Source* source : {&inputSource_, &outputSource_, &diagnosticsSource_, &exitSource_}) {
        delete source->notifier;
        if (source->descriptor >= 0) {
            ::close(source->descriptor);
        }
    }
}

void AgentHarnessProcessExecution::begin(QByteArray standardInput, int inputDescriptor, int outputDescriptor,
                                         int errorDescriptor, Seconds timeout)
{
    self_ = shared_from_this();
    outputSource_ = makeReadSource(outputDescriptor, Stream::output);
    diagnosticsSource_ = makeReadSource(errorDescriptor, Stream::diagnostics);
    startInput(std::move(standardInput), inputDescriptor);

    const int exitDescriptor = ::pidfd_open(pid_, 0);
    if (exitDescriptor >= 0) {
        exitSource_ = {exitDescriptor, new QSocketNotifier(exitDescriptor, QSocketNotifier::Read, &context_)};
        QObject::connect(exitSource_.notifier, &QSocketNotifier::activated, &context_, [this] { checkForExit(); });
    }
    schedule(exitPollInterval, true, [this] { checkForExit(); });
    schedule(std::max(timeout, Seconds(0)), false, [this] {
        if (finish(std::make_exception_ptr(AgentHarnessProcessError(AgentHarnessProcessError::Case::timedOut)))) {
            terminate();
        }
    });
    checkForExit();
}

void AgentHarnessProcessExecution::cancel()
{
    if (finish(std::make_exception_ptr(CancellationError()))) {
        terminate();
    }
}

AgentHarnessProcessExecution::OutcomeAwaiter AgentHarnessProcessExecution::outcome()
{
    return OutcomeAwaiter(shared_from_this());
}

AgentHarnessProcessExecution::OutcomeAwaiter::OutcomeAwaiter(std::shared_ptr<AgentHarnessProcessExecution> execution)
    : execution_(std::move(execution))
{
}

bool AgentHarnessProcessExecution::OutcomeAwaiter::await_ready() const noexcept
{
    return execution_->outcome_.has_value();
}

void AgentHarnessProcessExecution::OutcomeAwaiter::await_suspend(std::coroutine_handle<> caller)
{
    execution_->continuation_ = caller;
}

AgentHarnessProcessResult AgentHarnessProcessExecution::OutcomeAwaiter::await_resume()
{
    const Outcome& outcome = *execution_->outcome_;
    if (const auto* failure = std::get_if<std::exception_ptr>(&outcome)) {
        std::rethrow_exception(*failure);
    }
    return std::get<AgentHarnessProcessResult>(outcome);
}

AgentHarnessProcessExecution::Source AgentHarnessProcessExecution::makeReadSource(int descriptor, Stream stream)
{
    AgentHarnessPipe::setNonBlocking(descriptor);
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, &context_);
    QObject::connect(notifier, &QSocketNotifier::activated, &context_, [this, stream] { readAvailable(stream); });
    return {descriptor, notifier};
}

void AgentHarnessProcessExecution::startInput(QByteArray bytes, int descriptor)
{
    if (bytes.isEmpty()) {
        ::close(descriptor);
        return;
    }
    AgentHarnessPipe::setNonBlocking(descriptor);
    pendingInput_ = std::move(bytes);
    inputSource_ = {descriptor, new QSocketNotifier(descriptor, QSocketNotifier::Write, &context_)};
    QObject::connect(inputSource_.notifier, &QSocketNotifier::activated, &context_, [this] { writePendingInput(); });
}

void AgentHarnessProcessExecution::writePendingInput()
{
    while (writtenInput_ < pendingInput_.size()) {
        const ssize_t written = ::write(inputSource_.descriptor, pendingInput_.constData() + writtenInput_,
                                        size_t(pendingInput_.size() - writtenInput_));
        if (written > 0) {
            writtenInput_ += written;
        } else if (written == -1 && errno == EINTR) {
            continue;
        } else if (written == -1 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        } else {
            // The child closed its input (SIGPIPE is ignored, so this is EPIPE) or it failed:
            // the rest is dropped and the run goes on.
            break;
        }
    }
    pendingInput_.clear();
    writtenInput_ = 0;
    retire(inputSource_);
}

void AgentHarnessProcessExecution::readAvailable(Stream stream)
{
    Source& source = stream == Stream::output ? outputSource_ : diagnosticsSource_;
    // One read per wake-up: the notifier fires again while data waits, and the loop gets to run
    // timers in between, even for a child that writes without end.
    const auto chunk = AgentHarnessPipe::readOnce(source.descriptor, readBuffer_.get(), readBufferSize);
    if (chunk && !chunk->isEmpty()) {
        if (stream == Stream::output) {
            receiveOutput(*chunk);
        } else {
            receiveDiagnostics(*chunk);
        }
    } else if (!chunk) {
        closeStream(stream);
    }
}

void AgentHarnessProcessExecution::receiveOutput(const QByteArray& bytes)
{
    if (outcome_) {
        return;
    }
    output_.append(bytes);
    if (output_.size() > maximumOutputBytes_) {
        if (finish(std::make_exception_ptr(AgentHarnessProcessError(AgentHarnessProcessError::Case::outputTooLarge)))) {
            terminate();
        }
        return;
    }
    if (isReplyComplete_ && isReplyComplete_(output_) && finish(result(std::nullopt))) {
        schedule(lingerAfterReply_, false, [this] {
            if (!exitStatus_) {
                terminate();
            }
        });
    }
}

void AgentHarnessProcessExecution::receiveDiagnostics(const QByteArray& bytes)
{
    const qsizetype room = maximumDiagnosticsBytes - diagnostics_.size();
    if (room > 0) {
        diagnostics_.append(bytes.first(std::min(room, bytes.size())));
    }
}

void AgentHarnessProcessExecution::closeStream(Stream stream)
{
    if (stream == Stream::output) {
        retire(outputSource_);
        isOutputClosed_ = true;
    } else {
        retire(diagnosticsSource_);
        isDiagnosticsClosed_ = true;
    }
    checkForExit();
    completeIfFinished();
}

void AgentHarnessProcessExecution::retire(Source& source)
{
    if (source.notifier == nullptr) {
        return;
    }
    // The notifier may be the one whose signal is running; it goes, and then its descriptor
    // closes, once that is over.
    source.notifier->setEnabled(false);
    MainThread::post([self = shared_from_this(), notifier = source.notifier, descriptor = source.descriptor] {
        delete notifier;
        ::close(descriptor);
    });
    source = {};
}

void AgentHarnessProcessExecution::checkForExit()
{
    if (exitStatus_) {
        return;
    }
    const auto exit = AgentHarnessChildExit::peek(pid_);
    if (exit.state == AgentHarnessChildExit::State::running) {
        return;
    }
    if (exit.state == AgentHarnessChildExit::State::exited) {
        exitStatus_ = exitStatus(exit.info);
    } else {
        // Someone else reaped the child: its id may already name another process.
        exitStatus_ = -1;
        isGroupIdHeld_ = false;
    }
    // The descriptor stays readable while the child is unreaped.
    retire(exitSource_);

    if (isOutputClosed_ && isDiagnosticsClosed_) {
        completeIfFinished();
    } else {
        isWaitingForStreams_ = true;
        schedule(streamGrace, false, [this] { endStreamGrace(); });
    }
    reapWhenNoSignalIsDue();
}

void AgentHarnessProcessExecution::endStreamGrace()
{
    finish(result(exitStatus_));
    isWaitingForStreams_ = false;
    if (!isOutputClosed_ || !isDiagnosticsClosed_) {
        // A descendant still holds a pipe's write end.
        send(SIGTERM);
        if (!isOutputClosed_) {
            closeStream(Stream::output);
        }
        if (!isDiagnosticsClosed_) {
            closeStream(Stream::diagnostics);
        }
    }
    reapWhenNoSignalIsDue();
}

void AgentHarnessProcessExecution::reapWhenNoSignalIsDue()
{
    if (!exitStatus_ || isReaped_ || isWaitingForStreams_ || isKillDue_) {
        return;
    }
    if (isGroupIdHeld_) {
        int status;
        while (::waitpid(pid_, &status, WNOHANG) == -1 && errno == EINTR) { }
    }
    isReaped_ = true;
    isGroupIdHeld_ = false;
    if (auto onReaped = std::exchange(onReaped_, nullptr)) {
        onReaped();
    }
    releaseWhenDone();
}

void AgentHarnessProcessExecution::completeIfFinished()
{
    if (!exitStatus_ || !isOutputClosed_ || !isDiagnosticsClosed_ || isTornDown_) {
        return;
    }
    finish(result(exitStatus_));
    isTornDown_ = true;
    for (QTimer* timer : timers_) {
        timer->stop();
    }
    timers_.clear();
    isWaitingForStreams_ = false;
    retire(inputSource_);
    reapWhenNoSignalIsDue();
    releaseWhenDone();
}

void AgentHarnessProcessExecution::releaseWhenDone()
{
    if (isTornDown_ && isReaped_ && self_) {
        // Let go from the event loop, never from inside one of this execution's own signals.
        MainThread::post([self = std::move(self_)] {});
    }
}

bool AgentHarnessProcessExecution::finish(Outcome outcome)
{
    if (outcome_) {
        return false;
    }
    outcome_ = std::move(outcome);
    if (continuation_) {
        MainThread::post([caller = std::exchange(continuation_, nullptr)] { caller.resume(); });
    }
    return true;
}

AgentHarnessProcessResult AgentHarnessProcessExecution::result(std::optional<int32_t> exitStatus) const
{
    return {exitStatus, output_, diagnostics_};
}

void AgentHarnessProcessExecution::terminate()
{
    if (isKillDue_) {
        return;
    }
    send(SIGTERM);
    isKillDue_ = true;
    // Goes to the group even when the child has exited meanwhile: its descendants may not have.
    QTimer::singleShot(killDelay, &context_, [this] {
        send(SIGKILL);
        isKillDue_ = false;
        reapWhenNoSignalIsDue();
    });
}

void AgentHarnessProcessExecution::send(int signal)
{
    if (!isGroupIdHeld_) {
        return;
    }
    signalChildAndGroup(pid_, signal);
}

void AgentHarnessProcessExecution::schedule(Seconds after, bool repeats, std::function<void()> action)
{
    if (isTornDown_) {
        return;
    }
    auto* timer = new QTimer(&context_);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeats);
    timer->setInterval(timerInterval(after));
    QObject::connect(timer, &QTimer::timeout, &context_, std::move(action));
    timer->start();
    timers_.push_back(timer);
}
