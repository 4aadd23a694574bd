#include "Platform/Desktop/PowerProfiles.h"
#include "Support/PrivateBusService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

// power-profiles-daemon's properties, alone on a private bus. Silent, it never answers.
class FakePowerProfiles : public QDBusVirtualObject {
public:
    explicit FakePowerProfiles(QString interface)
        : interface_(std::move(interface))
    {
    }

    std::atomic<bool> silent = false;
    QString profile = QStringLiteral("balanced");

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (silent) {
            return true;
        }
        const QStringList names {message.arguments().value(0).toString(), message.arguments().value(1).toString()};
        if (message.member() != QLatin1String("Get")
            || names != QStringList {interface_, QStringLiteral("ActiveProfile")}) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                                                     QStringLiteral("no such property")));
            return true;
        }
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(profile))));
        return true;
    }

private:
    QString interface_;
};

class PowerProfilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.start()) {
            GTEST_SKIP() << "needs dbus-daemon";
        }
    }

    void startDaemon(const char* service, const char* path)
    {
        daemon = std::make_unique<FakePowerProfiles>(QString::fromLatin1(service));
        ASSERT_TRUE(bus.serve(QString::fromLatin1(service), QString::fromLatin1(path), daemon.get()));
    }

    bool isLowPower() { return PowerProfiles(bus.client()).isLowPower(); }

    // Declared first, so it goes last: the daemon must outlive the bus's thread.
    std::unique_ptr<FakePowerProfiles> daemon;
    PrivateBusService bus;
};

}

TEST_F(PowerProfilesTest, OnlyThePowerSaverProfileIsLowPower)
{
    startDaemon(PowerProfiles::service, PowerProfiles::path);
    const std::pair<const char*, bool> cases[] = {{"power-saver", true}, {"balanced", false}, {"performance", false}};
    for (const auto& [profile, lowPower] : cases) {
        daemon->profile = QString::fromLatin1(profile);
        EXPECT_EQ(isLowPower(), lowPower) << profile;
    }
}

TEST_F(PowerProfilesTest, TheOlderNameOfTheDaemonIsAskedWhenTheNewOneIsAbsent)
{
    startDaemon(PowerProfiles::legacyService, PowerProfiles::legacyPath);
    daemon->profile = QStringLiteral("power-saver");
    EXPECT_TRUE(isLowPower());
}

TEST_F(PowerProfilesTest, AnAbsentOrSilentDaemonIsNoLowPower)
{
    EXPECT_FALSE(isLowPower());

    startDaemon(PowerProfiles::service, PowerProfiles::path);
    daemon->profile = QStringLiteral("power-saver");
    daemon->silent = true;
    EXPECT_FALSE(isLowPower());
}
