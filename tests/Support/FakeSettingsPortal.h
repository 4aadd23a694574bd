#pragma once

#include "Platform/Desktop/PortalColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <atomic>

// The settings portal, alone on a private bus, answering Read as portals do (the value wrapped
// twice) and announcing a changed colour scheme as SettingChanged.
class FakeSettingsPortal : public QDBusVirtualObject {
public:
    // 1 dark, 2 light, 0 no preference.
    std::atomic<uint> scheme = 1;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QStringList names {message.arguments().value(0).toString(), message.arguments().value(1).toString()};
        if (message.member() != QLatin1String("Read")
            || names != QStringList {PortalColorScheme::appearanceNamespace, PortalColorScheme::colorSchemeKey}) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                     QStringLiteral("no such setting")));
            return true;
        }
        const QDBusVariant inner(QVariant::fromValue(uint(scheme)));
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(inner)))));
        return true;
    }

    // Switches the scheme and tells the listeners, over the connection that owns the portal's name.
    void announce(const QDBusConnection& serviceBus, uint newScheme)
    {
        scheme = newScheme;
        QDBusMessage changed = QDBusMessage::createSignal(QString::fromLatin1(PortalColorScheme::portalPath),
                                                          QString::fromLatin1(PortalColorScheme::settingsInterface),
                                                          QStringLiteral("SettingChanged"));
        changed << QString::fromLatin1(PortalColorScheme::appearanceNamespace)
                << QString::fromLatin1(PortalColorScheme::colorSchemeKey)
                << QVariant::fromValue(QDBusVariant(QVariant::fromValue(newScheme)));
        serviceBus.send(changed);
    }
};
