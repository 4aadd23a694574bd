#include "Services/AgentHarness/AgentHarnessACPConnection.h"

#include "Services/AgentHarness/AgentHarnessACPConnectionWaiter.h"
#include "Services/AgentHarness/AgentHarnessChildExit.h"
#include "Services/AgentHarness/AgentHarnessPipe.h"
#include "Utilities/MainThread.h"
#include "Utilities/Utf8Tail.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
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
constexpr qsizetype maximumDiagnosticsBytes = 32768;
constexpr qsizetype maximumUnfinishedLineBytes = 8 * 1024 * 1024;
constexpr std::chrono::milliseconds stopStepDelay = 2s;
// What a child can have left in its error pipe when it exits; a descendant writing without end
// cannot keep the reaping step reading.
constexpr int maximumDrainReads = 4;

}

std::shared_ptr<AgentHarnessACPConnection>
AgentHarnessACPConnection::launch(const QString& executablePath, const QStringList& arguments,
                                  const AgentHarnessProcessRunner::Environment& environment,
                                  const QString& workingDirectory, QSet<QString> allowedToolKinds,
                                  AgentHarnessProcessRunner& runner, std::function<void()> onClose)
{
    const auto spawned = AgentHarnessProcessRunner::spawn(executablePath, arguments, environment, workingDirectory);
    runner.registerProcess(spawned.pid);
    std::shared_ptr<AgentHarnessACPConnection> connection(
        new AgentHarnessACPConnection(spawned, std::move(allowedToolKinds), runner, std::move(onClose)));
    connection->self_ = connection;
    connection->post([output = spawned.standardOutput, error = spawned.standardError](AgentHarnessACPConnection& c) {
        c.start(output, error);
    });
    return connection;
}

AgentHarnessACPConnection::AgentHarnessACPConnection(AgentHarnessProcessRunner::SpawnedProcess spawned,
                                                     QSet<QString> allowedToolKinds, AgentHarnessProcessRunner& runner,
                                                     std::function<void()> onClose)
    : pid_(spawned.pid)
    , allowedToolKinds_(std::move(allowedToolKinds))
    , runner_(runner)
    , onClose_(std::move(onClose))
    , inputDescriptor_(spawned.standardInput)
    , readBuffer_(std::make_unique<char[]>(readBufferSize))
{
}

AgentHarnessACPConnection::~AgentHarnessACPConnection()
{
    // Only reached with sources left when the app quits with the child still running.
    delete inputNotifier_;
    if (!isInputClosed_) {
        ::close(inputDescriptor_);
    }
    for (Source* source : {&outputSource_, &diagnosticsSource_, &exitSource_}) {
        delete source->notifier;
        if (source->descriptor >= 0) {
            ::close(source->descriptor);
        }
    }
}

void AgentHarnessACPConnection::post(std::function<void(AgentHarnessACPConnection&)> work)
{
    MainThread::post([self = shared_from_this(), work = std::move(work)] { work(*self); });
}

void AgentHarnessACPConnection::terminate()
{
    post([](AgentHarnessACPConnection& c) { c.shutdown(AgentHarnessACPError::closed(QString())); });
}

void AgentHarnessACPConnection::start(int outputDescriptor, int errorDescriptor)
{
    AgentHarnessPipe::setNonBlocking(inputDescriptor_);
    outputSource_ = makeReadSource(outputDescriptor, Stream::output);
    diagnosticsSource_ = makeReadSource(errorDescriptor, Stream::diagnostics);
    const int exitDescriptor = ::pidfd_open(pid_, 0);
    if (exitDescriptor >= 0) {
        exitSource_ = {exitDescriptor, new QSocketNotifier(exitDescriptor, QSocketNotifier::Read, &context_)};
        QObject::connect(exitSource_.notifier, &QSocketNotifier::activated, &context_, [this] { reap(); });
    }
    // A child that ended before the exit source existed.
    reap();
}

AgentHarnessACPConnection::Source AgentHarnessACPConnection::makeReadSource(int descriptor, Stream stream)
{
    AgentHarnessPipe::setNonBlocking(descriptor);
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, &context_);
    QObject::connect(notifier, &QSocketNotifier::activated, &context_, [this, stream] { readAvailable(stream); });
    return {descriptor, notifier};
}

void AgentHarnessACPConnection::readAvailable(Stream stream)
{
    Source& source = stream == Stream::output ? outputSource_ : diagnosticsSource_;
    if (source.notifier == nullptr) {
        return;
    }
    // One read per wake-up: the notifier fires again while data waits, and timers run between.
    const auto chunk = AgentHarnessPipe::readOnce(source.descriptor, readBuffer_.get(), readBufferSize);
    if (chunk && !chunk->isEmpty()) {
        if (stream == Stream::output) {
            receiveOutput(*chunk);
        } else {
            receiveDiagnostics(*chunk);
        }
    } else if (!chunk) {
        if (stream == Stream::output) {
            reap();
            shutdown(AgentHarnessACPError::closed(diagnosticText()));
        } else {
            retire(diagnosticsSource_);
        }
    }
}

void AgentHarnessACPConnection::receiveOutput(const QByteArray& chunk)
{
    // Only the new chunk can hold a line feed: what waits in incoming_ has none.
    const qsizetype lastBreak = chunk.lastIndexOf('\n');
    if (lastBreak < 0) {
        incoming_.append(chunk);
        if (incoming_.size() > maximumUnfinishedLineBytes) {
            shutdown(AgentHarnessACPError::closed(diagnosticText()));
        }
        return;
    }
    const QByteArray complete = incoming_ + chunk.first(lastBreak);
    incoming_ = chunk.sliced(lastBreak + 1);
    if (incoming_.size() > maximumUnfinishedLineBytes) {
        shutdown(AgentHarnessACPError::closed(diagnosticText()));
        return;
    }
    for (const QByteArray& line : complete.split('\n')) {
        if (closure_) {
            return;
        }
        const auto message = AgentHarnessJSON::fromData(line);
        if (message && message->kind() == AgentHarnessJSON::Kind::object && (*message)["jsonrpc"]) {
            handle(*message);
        }
    }
}

void AgentHarnessACPConnection::receiveDiagnostics(const QByteArray& chunk)
{
    // One byte more than is shown, so that the decoding can tell a character cut at the front.
    diagnostics_.append(chunk);
    if (diagnostics_.size() > maximumDiagnosticsBytes + 1) {
        diagnostics_ = diagnostics_.last(maximumDiagnosticsBytes + 1);
    }
}

void AgentHarnessACPConnection::drainDiagnostics()
{
    for (int reads = 0; diagnosticsSource_.notifier != nullptr && reads < maximumDrainReads; ++reads) {
        const auto chunk = AgentHarnessPipe::readOnce(diagnosticsSource_.descriptor, readBuffer_.get(), readBufferSize);
        if (!chunk || chunk->isEmpty()) {
            return;
        }
        receiveDiagnostics(*chunk);
    }
}

QString AgentHarnessACPConnection::diagnosticText() const
{
    return decodedUtf8Tail(diagnostics_, maximumDiagnosticsBytes);
}

void AgentHarnessACPConnection::send(const AgentHarnessJSON& message)
{
    if (isInputClosed_) {
        return;
    }
    const auto bytes = message.serialized();
    if (!bytes) {
        return;
    }
    outgoing_.append(*bytes);
    outgoing_.append('\n');
    flush();
}

void AgentHarnessACPConnection::flush()
{
    while (!outgoing_.isEmpty()) {
        const ssize_t written = ::write(inputDescriptor_, outgoing_.constData(), size_t(outgoing_.size()));
        if (written > 0) {
            outgoing_.remove(0, written);
        } else if (written == -1 && errno == EINTR) {
            continue;
        } else if (written == -1 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (inputNotifier_ == nullptr) {
                inputNotifier_ = new QSocketNotifier(inputDescriptor_, QSocketNotifier::Write, &context_);
                QObject::connect(inputNotifier_, &QSocketNotifier::activated, &context_, [this] { flush(); });
            }
            return;
        } else {
            shutdown(AgentHarnessACPError::closed(diagnosticText()));
            return;
        }
    }
    retire(inputNotifier_);
}

void AgentHarnessACPConnection::closeInput()
{
    if (isInputClosed_) {
        return;
    }
    isInputClosed_ = true;
    outgoing_.clear();
    if (inputNotifier_ != nullptr) {
        retire(inputNotifier_, inputDescriptor_);
    } else {
        ::close(inputDescriptor_);
    }
}

void AgentHarnessACPConnection::shutdown(const AgentHarnessACPError& reason)
{
    if (closure_) {
        return;
    }
    closure_ = reason;
    const auto error = std::make_exception_ptr(reason);
    for (auto& [id, waiter] : std::exchange(pending_, {})) {
        waiter->resume(error);
    }
    updateHandlers_.clear();
    retire(outputSource_);
    closeInput();
    if (auto onClose = std::exchange(onClose_, nullptr)) {
        onClose();
    }
    if (!isReaped_) {
        stopAfterDelay(SIGTERM, true);
    }
}

void AgentHarnessACPConnection::stopAfterDelay(int signal, bool thenKill)
{
    QTimer::singleShot(stopStepDelay, &context_, [self = shared_from_this(), signal, thenKill] {
        self->reap();
        if (self->isReaped_) {
            return;
        }
        self->signalGroup(signal);
        if (thenKill) {
            self->stopAfterDelay(SIGKILL, false);
        }
    });
}

void AgentHarnessACPConnection::reap()
{
    if (isReaped_) {
        return;
    }
    const auto exit = AgentHarnessChildExit::peek(pid_);
    if (exit.state == AgentHarnessChildExit::State::running) {
        return;
    }
    isReaped_ = true;
    retire(exitSource_);
    runner_.unregisterProcess(pid_);
    if (exit.state == AgentHarnessChildExit::State::exited) {
        // While the exited child is unreaped its id names this group and no other.
        signalGroup(SIGTERM);
        int status;
        while (::waitpid(pid_, &status, WNOHANG) == -1 && errno == EINTR) { }
    }
    drainDiagnostics();
    shutdown(AgentHarnessACPError::closed(diagnosticText()));
    retire(diagnosticsSource_);
    MainThread::post([self = std::move(self_)] {});
}

void AgentHarnessACPConnection::signalGroup(int signal) const
{
    signalChildAndGroup(pid_, signal);
}

void AgentHarnessACPConnection::retire(QSocketNotifier*& notifier, int descriptorToClose)
{
    if (notifier == nullptr) {
        return;
    }
    notifier->setEnabled(false);
    MainThread::post([self = shared_from_this(), notifier = std::exchange(notifier, nullptr), descriptorToClose] {
        delete notifier;
        if (descriptorToClose >= 0) {
            ::close(descriptorToClose);
        }
    });
}

void AgentHarnessACPConnection::retire(Source& source)
{
    retire(source.notifier, source.descriptor);
    source = {};
}
