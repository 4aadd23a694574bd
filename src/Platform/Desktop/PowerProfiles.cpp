#include "Platform/Desktop/PowerProfiles.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <optional>

namespace {

// The service name doubles as the interface name under both names of the daemon.
std::optional<QString> activeProfile(const QDBusConnection& connection, const QString& service, const QString& path)
{
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << service << QStringLiteral("ActiveProfile");
    const QDBusMessage reply = connection.call(get, QDBus::Block, PowerProfiles::readTimeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    QVariant value = reply.arguments().constFirst();
    if (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    if (value.userType() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

}

PowerProfiles::PowerProfiles(QDBusConnection connection)
    : connection_(std::move(connection))
{
}

bool PowerProfiles::isLowPower() const
{
    if (!connection_.isConnected()) {
        return false;
    }
    std::optional<QString> profile =
        activeProfile(connection_, QString::fromLatin1(service), QString::fromLatin1(path));
    if (!profile) {
        profile = activeProfile(connection_, QString::fromLatin1(legacyService), QString::fromLatin1(legacyPath));
    }
    return profile == QStringLiteral("power-saver");
}
