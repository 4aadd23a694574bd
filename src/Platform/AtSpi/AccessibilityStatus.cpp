#include "Platform/AtSpi/AccessibilityStatus.h"

#include "Platform/AtSpi/AtSpiClient.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace AccessibilityStatus {

namespace {

constexpr int callTimeoutMilliseconds = 2000;

QDBusMessage propertyCall(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, callTimeoutMilliseconds);
}

}

bool isTrusted()
{
    const QDBusMessage reply =
        propertyCall(QStringLiteral("Get"), {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled")});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return false;
    }
    const bool isEnabled = reply.arguments().first().value<QDBusVariant>().variant().toBool();
    return isEnabled && AtSpiClient::shared().isAvailable();
}

bool setEnabled(bool enabled)
{
    const QDBusMessage reply = propertyCall(
        QStringLiteral("Set"),
        {QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"), QVariant::fromValue(QDBusVariant(enabled))});
    return reply.type() == QDBusMessage::ReplyMessage;
}

}
