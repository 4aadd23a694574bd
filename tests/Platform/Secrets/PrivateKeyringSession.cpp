#include "PrivateKeyringSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr int startTimeoutMilliseconds = 5000;

}

PrivateKeyringSession::PrivateKeyringSession()
    : previousAddress_(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
{
    failure_ = start();
}

PrivateKeyringSession::~PrivateKeyringSession()
{
    for (QProcess* process : {&keyring_, &bus_}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(startTimeoutMilliseconds)) {
                process->kill();
                process->waitForFinished(startTimeoutMilliseconds);
            }
        }
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress_);
}

QString PrivateKeyringSession::start()
{
    for (const char* program : {"dbus-daemon", "dbus-send", "gnome-keyring-daemon"}) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            return QStringLiteral("%1 is not installed").arg(program);
        }
    }

    // Its own home, data and runtime folders, so the keyrings of the machine's user stay out of
    // reach; no display, so a locked keyring fails instead of showing a prompt.
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.remove("DISPLAY");
    environment_.remove("WAYLAND_DISPLAY");
    for (const auto& [variable, folder] :
         {std::pair {"HOME", "home"}, std::pair {"XDG_DATA_HOME", "data"}, std::pair {"XDG_CONFIG_HOME", "config"},
          std::pair {"XDG_RUNTIME_DIR", "runtime"}}) {
        const QString path = root_.filePath(folder);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment_.insert(variable, path);
    }

    bus_.setProcessEnvironment(environment_);
    bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    QByteArray address;
    while (!address.contains('\n') && bus_.waitForReadyRead(startTimeoutMilliseconds)) {
        address += bus_.readAllStandardOutput();
    }
    address = address.trimmed();
    if (address.isEmpty()) {
        return QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(bus_.readAllStandardError());
    }
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(address));

    keyring_.setProcessEnvironment(environment_);
    keyring_.start("gnome-keyring-daemon", {"--unlock", "--components=secrets", "--foreground"});
    if (!keyring_.waitForStarted(startTimeoutMilliseconds)) {
        return QStringLiteral("gnome-keyring-daemon did not start");
    }
    // The password of the "login" keyring it creates and unlocks; written out at once, since no
    // event loop runs while the session starts.
    keyring_.write("test-password");
    keyring_.waitForBytesWritten(startTimeoutMilliseconds);
    keyring_.closeWriteChannel();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startTimeoutMilliseconds);
    while (!secretServiceIsOwned()) {
        if (std::chrono::steady_clock::now() > deadline || keyring_.state() == QProcess::NotRunning) {
            return QStringLiteral("gnome-keyring-daemon did not take the Secret Service name: ")
                + QString::fromLocal8Bit(keyring_.readAllStandardError());
        }
        QThread::msleep(20);
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return QString();
}

bool PrivateKeyringSession::secretServiceIsOwned() const
{
    QProcess query;
    query.setProcessEnvironment(environment_);
    query.start("dbus-send",
                {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                 "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"});
    query.waitForFinished(startTimeoutMilliseconds);
    return query.readAllStandardOutput().contains("boolean true");
}

bool anyFileContains(const QString& folder, const QByteArray& bytes)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes)) {
            return true;
        }
    }
    return false;
}
