#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (the session's end among them) into a signal on the main
// thread. A POSIX signal handler may do next to nothing, so it only writes a byte to a socket
// pair; the event loop reads it and asks to quit from there. One at a time per process; the
// earlier handlers come back when it goes.
class QuitSignalNotifier : public QObject {
    Q_OBJECT

public:
    explicit QuitSignalNotifier(QObject* parent = nullptr);
    ~QuitSignalNotifier() override;

signals:
    void quitRequested(int signalNumber);

private:
    void readSignals();

    struct Handlers;
    std::unique_ptr<Handlers> previous_;
    int sockets_[2] {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
