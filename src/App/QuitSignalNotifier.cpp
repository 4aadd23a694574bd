#include "App/QuitSignalNotifier.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> quitSignals {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t writeEnd = -1;

void forwardSignal(int signalNumber)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full socket already holds a request to quit, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

}

struct QuitSignalNotifier::Handlers {
    std::array<struct sigaction, quitSignals.size()> actions {};
};

QuitSignalNotifier::QuitSignalNotifier(QObject* parent)
    : QObject(parent)
    , previous_(std::make_unique<Handlers>())
{
    if (writeEnd != -1) {
        throw std::logic_error("Only one QuitSignalNotifier may exist at a time");
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets_) != 0) {
        throw std::runtime_error("Could not create the socket pair for quit signals");
    }
    writeEnd = sockets_[0];
    notifier_ = new QSocketNotifier(sockets_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignalNotifier::readSignals);

    struct sigaction action { };
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < quitSignals.size(); ++i) {
        ::sigaction(quitSignals[i], &action, &previous_->actions[i]);
    }
}

QuitSignalNotifier::~QuitSignalNotifier()
{
    for (std::size_t i = 0; i < quitSignals.size(); ++i) {
        ::sigaction(quitSignals[i], &previous_->actions[i], nullptr);
    }
    writeEnd = -1;
    ::close(sockets_[0]);
    ::close(sockets_[1]);
}

void QuitSignalNotifier::readSignals()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    while ((count = ::read(sockets_[1], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            emit quitRequested(bytes[i]);
        }
    }
}
