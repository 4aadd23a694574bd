#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QString>

// A D-Bus session daemon of the test's own, so a service can be faked without touching the
// desktop session's bus. Stopped when this goes.
class PrivateSessionBus {
public:
    PrivateSessionBus() = default;
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    static bool isAvailable();
    // Starts the daemon and answers its address; empty when it never printed one.
    QString start();
    qint64 processId() const { return daemon_.processId(); }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
};
