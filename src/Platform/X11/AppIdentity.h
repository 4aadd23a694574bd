#pragma once

#include "Platform/X11/AppIdentityEvidence.h"

#include <QString>
#include <functional>
#include <optional>

class DesktopApps;
class X11ClientWindows;

// Who a running app is, by process id: the Linux counterpart of a bundle identifier, used to
// recognise terminals, browsers and writing apps and to keep learning apart per app. Tarvik's
// own process is always its build's app identifier. A window that names no desktop entry itself
// is mapped to an installed app through the index of desktop entries (DesktopApps::windowApp), so
// the identity the user picked from the list of apps is the one its windows get. Any thread may
// ask; each answer reads the app's windows and /proc afresh.
//
//     const std::optional<QString> id = AppIdentity::shared().identifier(pid);  // "org.gnome.TextEditor"
class AppIdentity {
public:
    // `procRoot` stands in for /proc in tests.
    AppIdentity(X11ClientWindows& windows, DesktopApps& apps, QString procRoot = QStringLiteral("/proc"));

    static AppIdentity& shared();

    std::optional<QString> identifier(qint64 processId);
    // The desktop entry's Name, else the window class; nothing when neither is known.
    std::optional<QString> name(qint64 processId);

    AppIdentityEvidence evidence(qint64 processId);

private:
    std::optional<QString> environmentValue(qint64 processId, const QByteArray& name) const;
    std::optional<QString> executableName(qint64 processId) const;

    X11ClientWindows& windows_;
    DesktopApps& apps_;
    QString procRoot_;
};
