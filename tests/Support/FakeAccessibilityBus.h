#pragma once

#include "Support/PrivateBusService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>
#include <atomic>

// The accessibility bus's launcher (org.a11y.Bus), alone on a private bus: its switch
// (org.a11y.Status.IsEnabled) as the test sets it, the bus address, and every Set counted, refused
// while `refusesSet`. It answers on its own thread, after `delayMilliseconds`, or never while
// `silent`.
class FakeAccessibilityBus : public QDBusVirtualObject {
public:
    std::atomic<bool> isEnabled = false;
    std::atomic<bool> silent = false;
    std::atomic<bool> refusesSet = false;
    std::atomic<int> delayMilliseconds = 0;
    std::atomic<int> reads = 0;
    std::atomic<int> sets = 0;

    // False when no bus daemon could be started or the name could not be taken.
    bool start()
    {
        return bus.start() && bus.serve(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), this);
    }
    QDBusConnection& client() { return bus.client(); }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("Get")) {
            ++reads;
        }
        if (message.member() == QLatin1String("Set")) {
            ++sets;
        }
        if (silent) {
            return true;
        }
        QThread::msleep(delayMilliseconds);
        if (message.member() == QLatin1String("Set")) {
            if (refusesSet) {
                connection.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("Not allowed")));
            } else {
                isEnabled = message.arguments().value(2).value<QDBusVariant>().variant().toBool();
                connection.send(message.createReply());
            }
            return true;
        }
        if (message.member() == QLatin1String("GetAddress")) {
            connection.send(message.createReply(QStringLiteral("unix:path=/nonexistent/a11y-bus")));
        } else {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(bool(isEnabled)))));
        }
        return true;
    }

private:
    PrivateBusService bus;
};
