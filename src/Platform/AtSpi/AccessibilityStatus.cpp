#include "Platform/AtSpi/AccessibilityStatus.h"

#include "Platform/AtSpi/AtSpiClient.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace AccessibilityStatus {

namespace {

constexpr int callTimeoutMilliseconds = 2000;

QDBusMessage propertyCall(const QString& method, const QVariantList& arguments,
                          const QDBusConnection& bus = QDBusConnection::sessionBus())
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), method);
    message.setArguments(arguments);
    return QDBusConnection(bus).call(message, QDBus::Block, callTimeoutMilliseconds);
}

std::optional<bool> statusProperty(const QDBusConnection& bus, const QString& name)
{
    const QDBusMessage reply = propertyCall(QStringLiteral("Get"), {QStringLiteral("org.a11y.Status"), name}, bus);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    return reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

}

std::optional<bool> isEnabled(const QDBusConnection& bus)
{
    return statusProperty(bus, QStringLiteral("IsEnabled"));
}

bool isScreenReaderEnabled(const QDBusConnection& bus)
{
    return statusProperty(bus, QStringLiteral("ScreenReaderEnabled")).value_or(false);
}

bool isTrusted()
{
    return isEnabled(QDBusConnection::sessionBus()).value_or(false) && AtSpiClient::shared().isAvailable();
}

bool setEnabled(bool enabled)
{
    return setEnabled(enabled, QDBusConnection::sessionBus());
}

bool setEnabled(bool enabled, const QDBusConnection& bus)
{
    const QDBusMessage reply = propertyCall(
        QStringLiteral("Set"),
        {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(enabled))},
        bus);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}
