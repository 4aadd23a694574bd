#pragma once

#include "Support/TemporaryFolder.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>

// A D-Bus session bus of its own with gnome-keyring-daemon started unlocked on it, its keyrings
// in a temporary folder, and no display, so no unlock prompt can appear. While it runs, this
// process's session bus address points at it: start it before anything in the process has
// used the session bus, since D-Bus libraries keep the first connection they make.
// Both daemons are stopped, by their process, when it is destroyed.
class PrivateKeyringSession {
public:
    PrivateKeyringSession();
    ~PrivateKeyringSession();

    // Empty when the keyring is up; otherwise why it could not be started.
    QString failure() const { return failure_; }
    // The folder holding the daemons' home, data and runtime folders.
    QString rootPath() const { return root_.path(); }

private:
    QString start();
    bool secretServiceIsOwned() const;

    TemporaryFolder root_;
    QProcessEnvironment environment_;
    QProcess bus_;
    QProcess keyring_;
    QByteArray previousAddress_;
    QString failure_;
};
