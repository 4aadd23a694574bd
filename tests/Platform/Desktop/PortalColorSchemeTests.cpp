#include "Platform/Desktop/PortalColorScheme.h"
#include "Support/PrivateBusService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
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
        if (!bus.start()) {
            GTEST_SKIP() << "needs dbus-daemon";
        }
    }

    void startPortal()
    {
        ASSERT_TRUE(bus.serve(QString::fromLatin1(PortalColorScheme::portalService),
                              QString::fromLatin1(PortalColorScheme::portalPath), &portal));
    }

    // Declared first, so it goes last: the portal must outlive the bus's thread.
    FakeSettingsPortal portal;
    PrivateBusService bus;
};

}

TEST_F(PortalColorSchemeTest, ReadsTheSchemeBeforeTheFirstWindow)
{
    startPortal();
    const std::pair<uint, std::optional<bool>> cases[] = {{1, true}, {2, false}, {0, std::nullopt}, {7, std::nullopt}};
    for (const auto& [value, expected] : cases) {
        portal.scheme = value;
        PortalColorScheme scheme(bus.client());
        EXPECT_EQ(scheme.prefersDark(), expected) << value;
    }
}

TEST_F(PortalColorSchemeTest, WithoutAPortalTheDesktopStatesNoPreference)
{
    PortalColorScheme scheme(bus.client());
    EXPECT_EQ(scheme.prefersDark(), std::nullopt);
}
