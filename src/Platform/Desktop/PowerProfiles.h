#pragma once

#include <QDBusConnection>

// Whether the computer saves power: power-profiles-daemon's active profile is "power-saver". Asked
// at each call, under the daemon's current name and then its older one (Debian 12), each with a
// short bound; false when the daemon is absent or does not answer in time.
class PowerProfiles {
public:
    static constexpr const char* service = "org.freedesktop.UPower.PowerProfiles";
    static constexpr const char* path = "/org/freedesktop/UPower/PowerProfiles";
    static constexpr const char* legacyService = "net.hadess.PowerProfiles";
    static constexpr const char* legacyPath = "/net/hadess/PowerProfiles";
    static constexpr int readTimeoutMilliseconds = 250;

    explicit PowerProfiles(QDBusConnection connection = QDBusConnection::systemBus());

    bool isLowPower() const;

private:
    QDBusConnection connection_;
};
