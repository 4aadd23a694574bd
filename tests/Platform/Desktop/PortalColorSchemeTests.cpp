#include "Platform/Desktop/PortalColorScheme.h"
#include "Support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The settings portal, alone on a private bus, answering Read as portals do (the value wrapped
// twice).
class FakeSettingsPortal : public QDBusVirtualObject {
public:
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
};

class PortalColorSchemeTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateSessionBus::isAvailable()) {
            GTEST_SKIP() << "needs dbus-daemon";
        }
        address = bus.start();
        ASSERT_FALSE(address.isEmpty());
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("client")));
        ASSERT_TRUE(client->isConnected());
    }

    // The portal answers on a thread of its own: the scheme's first read blocks this one.
    void startPortal()
    {
        portalThread.start();
        portal.moveToThread(&portalThread);
        portalBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("portal")));
        ASSERT_TRUE(portalBus->registerService(QString::fromLatin1(PortalColorScheme::portalService)));
        ASSERT_TRUE(portalBus->registerVirtualObject(QString::fromLatin1(PortalColorScheme::portalPath), &portal));
    }

    void TearDown() override
    {
        if (portalBus) {
            portalBus->unregisterObject(QString::fromLatin1(PortalColorScheme::portalPath));
            QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        }
        portalThread.quit();
        portalThread.wait();
        client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    PrivateSessionBus bus;
    QString address;
    std::unique_ptr<QDBusConnection> client;
    std::unique_ptr<QDBusConnection> portalBus;
    QThread portalThread;
    FakeSettingsPortal portal;
};

}

TEST_F(PortalColorSchemeTest, ReadsTheSchemeBeforeTheFirstWindow)
{
    startPortal();
    const std::pair<uint, std::optional<bool>> cases[] = {{1, true}, {2, false}, {0, std::nullopt}, {7, std::nullopt}};
    for (const auto& [value, expected] : cases) {
        portal.scheme = value;
        PortalColorScheme scheme(*client);
        EXPECT_EQ(scheme.prefersDark(), expected) << value;
    }
}

TEST_F(PortalColorSchemeTest, WithoutAPortalTheDesktopStatesNoPreference)
{
    PortalColorScheme scheme(*client);
    EXPECT_EQ(scheme.prefersDark(), std::nullopt);
}
