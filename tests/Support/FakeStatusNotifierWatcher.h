#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>

// The tray host's side of the StatusNotifierItem protocol, alone on a private bus: it says a host
// is registered, so an app puts its tray icon on the bus, and notes the items that register.
class FakeStatusNotifierWatcher : public QDBusVirtualObject {
public:
    static constexpr const char* service = "org.kde.StatusNotifierWatcher";
    static constexpr const char* path = "/StatusNotifierWatcher";

    QString introspect(const QString&) const override
    {
        return QStringLiteral(R"(<interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
</interface>
)");
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") && member == QLatin1String("Get")) {
            const QVariant value = property(message.arguments().value(1).toString());
            connection.send(value.isValid() ? message.createReply(QVariant::fromValue(QDBusVariant(value)))
                                            : message.createErrorReply(QDBusError::UnknownProperty, member));
            return true;
        }
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")
            && member == QLatin1String("GetAll")) {
            QVariantMap all;
            for (const char* name :
                 {"RegisteredStatusNotifierItems", "IsStatusNotifierHostRegistered", "ProtocolVersion"}) {
                all.insert(QString::fromLatin1(name), property(QString::fromLatin1(name)));
            }
            connection.send(message.createReply(all));
            return true;
        }
        if (member == QLatin1String("RegisterStatusNotifierItem")) {
            const QString item = message.arguments().value(0).toString();
            const QMutexLocker lock(&mutex_);
            // An item that names only a path lives on the caller's own connection.
            items_.append(item.startsWith(QLatin1Char('/')) ? message.service() : item);
            connection.send(message.createReply());
            return true;
        }
        if (member == QLatin1String("RegisterStatusNotifierHost")) {
            connection.send(message.createReply());
            return true;
        }
        // Introspection is answered by the connection, from `introspect`.
        return false;
    }

    // The bus names of the registered items, in order.
    QStringList items() const
    {
        const QMutexLocker lock(&mutex_);
        return items_;
    }

private:
    QVariant property(const QString& name) const
    {
        if (name == QLatin1String("IsStatusNotifierHostRegistered")) {
            return true;
        }
        if (name == QLatin1String("ProtocolVersion")) {
            return 0;
        }
        if (name == QLatin1String("RegisteredStatusNotifierItems")) {
            return items();
        }
        return {};
    }

    mutable QMutex mutex_;
    QStringList items_;
};
