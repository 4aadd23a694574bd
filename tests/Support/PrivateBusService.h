#pragma once

#include "Support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QThread>
#include <memory>

// A D-Bus service faked by a virtual object on a bus of the test's own, and a client connection
// to that bus for the code under test. The object answers on a thread of its own, since the code
// under test blocks this one while it waits for the answer.
//
//     PrivateBusService bus;
//     if (!bus.start()) GTEST_SKIP();
//     bus.serve("org.example.Service", "/org/example/Service", &fake);
//     Reader reader(bus.client());
class PrivateBusService {
public:
    PrivateBusService() = default;
    PrivateBusService(const PrivateBusService&) = delete;
    PrivateBusService& operator=(const PrivateBusService&) = delete;

    ~PrivateBusService()
    {
        if (serviceBus_) {
            serviceBus_->unregisterObject(path_);
            QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        }
        thread_.quit();
        thread_.wait();
        client_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    // False when no bus daemon could be started.
    bool start()
    {
        if (!PrivateSessionBus::isAvailable()) {
            return false;
        }
        address_ = bus_.start();
        if (address_.isEmpty()) {
            return false;
        }
        client_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, QStringLiteral("client")));
        return client_->isConnected();
    }

    // Moves the object to the service's thread; it must outlive this.
    bool serve(const QString& service, const QString& path, QDBusVirtualObject* object)
    {
        thread_.start();
        object->moveToThread(&thread_);
        serviceBus_ =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, QStringLiteral("service")));
        path_ = path;
        return serviceBus_->registerService(service) && serviceBus_->registerVirtualObject(path, object);
    }

    QDBusConnection& client() { return *client_; }
    // For a child process of the test that should use this bus as its session bus.
    const QString& address() const { return address_; }
    // The connection that owns the served name, for the service's own signals; only after serve().
    QDBusConnection& service() { return *serviceBus_; }

private:
    PrivateSessionBus bus_;
    QString address_;
    std::unique_ptr<QDBusConnection> client_;
    std::unique_ptr<QDBusConnection> serviceBus_;
    QString path_;
    QThread thread_;
};
