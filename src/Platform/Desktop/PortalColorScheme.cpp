#include "Platform/Desktop/PortalColorScheme.h"

#include "Platform/DBus/DBusSignal.h"
#include "Utilities/AppLogger.h"

#include <QDBusMessage>

namespace {

// The portal answers Read with the value wrapped once more than ReadOne does; older ones wrap
// it twice.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

std::optional<bool> prefersDarkFromScheme(const QVariant& value)
{
    bool isNumber = false;
    const uint scheme = value.toUInt(&isNumber);
    if (!isNumber) {
        return std::nullopt;
    }
    switch (scheme) {
    case 1: return true;
    case 2: return false;
    default: return std::nullopt;
    }
}

}

PortalColorScheme::PortalColorScheme(QDBusConnection connection, QString service, QObject* parent)
    : DesktopColorScheme(parent)
{
    // Before the slot is connected: QtDBus looks its argument types up by name.
    qRegisterMetaType<QDBusVariant>();
    DBusSignal::connect(connection,
                        {service, QString::fromLatin1(portalPath), QString::fromLatin1(settingsInterface),
                         QStringLiteral("SettingChanged")},
                        this, SLOT(settingChanged(QString, QString, QDBusVariant)), AppLogger::service());
    QDBusMessage read = QDBusMessage::createMethodCall(service, QString::fromLatin1(portalPath),
                                                       QString::fromLatin1(settingsInterface), QStringLiteral("Read"));
    read << QString::fromLatin1(appearanceNamespace) << QString::fromLatin1(colorSchemeKey);
    const QDBusMessage reply = connection.call(read, QDBus::Block, readTimeoutMilliseconds);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        apply(reply.arguments().constFirst());
    }
}

void PortalColorScheme::settingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == QLatin1String(appearanceNamespace) && key == QLatin1String(colorSchemeKey)) {
        apply(value.variant());
        emit changed();
    }
}

void PortalColorScheme::apply(const QVariant& value)
{
    prefersDark_ = prefersDarkFromScheme(unwrapped(value));
}
