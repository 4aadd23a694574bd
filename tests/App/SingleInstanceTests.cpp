#include "App/SingleInstance.h"

#include "Support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>

namespace {

const QString serviceName = QStringLiteral("no.kelmora.tarvik.test");

// Each launch has a connection of its own, as two processes would.
QDBusConnection connectionNamed(const QString& address, const QString& name)
{
    return QDBusConnection::connectToBus(address, name);
}

TEST(SingleInstance, SecondLaunchRaisesTheFirstWithItsStartupId)
{
    if (!PrivateSessionBus::isAvailable()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    PrivateSessionBus bus;
    const QString address = bus.start();
    ASSERT_FALSE(address.isEmpty());

    SingleInstance first(connectionNamed(address, QStringLiteral("first")), serviceName);
    ASSERT_TRUE(first.claim());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);

    // The second launch blocks on its call, as it does in its own process, so it runs on a
    // thread while this one serves the first instance.
    std::atomic<int> outcome {-1};
    QThread* second = QThread::create([&outcome, address] {
        SingleInstance launch(connectionNamed(address, QStringLiteral("second")), serviceName);
        outcome = (!launch.claim() && launch.activateRunning(QStringLiteral("startup-42"))) ? 1 : 0;
    });
    second->start();
    ASSERT_TRUE(QTest::qWaitFor([&outcome] { return outcome != -1; }, 10000));
    second->wait();
    delete second;

    EXPECT_EQ(outcome, 1);
    ASSERT_EQ(activations.size(), 1);
    EXPECT_EQ(activations.first().first().toString(), QStringLiteral("startup-42"));
    QDBusConnection::disconnectFromBus(QStringLiteral("first"));
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
}

TEST(SingleInstance, ActivatingWithNoneRunningFails)
{
    if (!PrivateSessionBus::isAvailable()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    PrivateSessionBus bus;
    const QString address = bus.start();
    ASSERT_FALSE(address.isEmpty());
    {
        SingleInstance launch(connectionNamed(address, QStringLiteral("alone")), serviceName);
        EXPECT_FALSE(launch.activateRunning(QString()));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("alone"));
}

}
