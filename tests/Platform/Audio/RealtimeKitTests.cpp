#include "Platform/Audio/RealtimeKit.h"
#include "Support/PrivateBusService.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The broker's calls and properties, alone on a private bus; it grants what it is asked unless
// told to refuse the real-time class.
class FakeRealtimeKit : public QDBusVirtualObject {
public:
    // Far above the real broker's 200 ms, so the bound it sets on the test process stays harmless.
    static constexpr qlonglong rtTimeBound = 60'000'000;

    std::atomic<bool> refusesRealTime = false;

    QStringList calls() const
    {
        const QMutexLocker lock(&mutex_);
        return calls_;
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        if (member == QLatin1String("Get")) {
            const QString name = message.arguments().value(1).toString();
            const QVariant value = name == QLatin1String("MaxRealtimePriority") ? QVariant(20)
                : name == QLatin1String("MinNiceLevel")                         ? QVariant(-15)
                : name == QLatin1String("RTTimeUSecMax")                        ? QVariant(rtTimeBound)
                                                                                : QVariant();
            connection.send(value.isValid() ? message.createReply(QVariant::fromValue(QDBusVariant(value)))
                                            : message.createErrorReply(
                                                QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"), name));
            return true;
        }
        {
            const QMutexLocker lock(&mutex_);
            calls_ << QStringLiteral("%1 %2 %3")
                          .arg(member, message.arguments().value(0).toString(),
                               message.arguments().value(1).toString());
        }
        if (member == QLatin1String("MakeThreadRealtime") && refusesRealTime) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                                     QStringLiteral("Operation not permitted")));
        } else {
            connection.send(message.createReply());
        }
        return true;
    }

private:
    mutable QMutex mutex_;
    QStringList calls_;
};

rlimit realTimeLimit()
{
    rlimit limit {};
    ::getrlimit(RLIMIT_RTTIME, &limit);
    return limit;
}

class RealtimeKitTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.start()) {
            GTEST_SKIP() << "needs dbus-daemon";
        }
    }

    void startBroker()
    {
        broker = std::make_unique<FakeRealtimeKit>();
        ASSERT_TRUE(
            bus.serve(QString::fromLatin1(RealtimeKit::service), QString::fromLatin1(RealtimeKit::path), broker.get()));
    }

    const pid_t thread = static_cast<pid_t>(::syscall(SYS_gettid));
    // Declared first, so it goes last: the broker must outlive the bus's thread.
    std::unique_ptr<FakeRealtimeKit> broker;
    PrivateBusService bus;
};

}

TEST_F(RealtimeKitTest, TheThreadIsAskedForTheRealTimeClassOnceTheProcessBoundsItsTimeThere)
{
    startBroker();
    const RealtimeKit::Outcome outcome = RealtimeKit(bus.client()).raiseThread(thread, -11);

    EXPECT_EQ(outcome.grant, RealtimeKit::Grant::realTime) << outcome.problem.toStdString();
    EXPECT_EQ(broker->calls(), QStringList {QStringLiteral("MakeThreadRealtime %1 1").arg(thread)});
    EXPECT_LE(realTimeLimit().rlim_max, rlim_t(FakeRealtimeKit::rtTimeBound));
    EXPECT_LE(realTimeLimit().rlim_cur, rlim_t(FakeRealtimeKit::rtTimeBound));
}

TEST_F(RealtimeKitTest, ARefusedRealTimeClassFallsBackToTheNiceValueWithinTheBrokersBound)
{
    startBroker();
    broker->refusesRealTime = true;
    const std::pair<int, int> cases[] = {{-11, -11}, {-20, -15}};
    for (const auto& [asked, given] : cases) {
        const RealtimeKit::Outcome outcome = RealtimeKit(bus.client()).raiseThread(thread, asked);
        EXPECT_EQ(outcome.grant, RealtimeKit::Grant::niceValue) << asked;
        EXPECT_EQ(broker->calls().last(), QStringLiteral("MakeThreadHighPriority %1 %2").arg(thread).arg(given));
    }
}

TEST_F(RealtimeKitTest, WithoutABrokerNothingIsGrantedOrChangedAndTheAbsenceIsSaid)
{
    const rlimit before = realTimeLimit();
    const RealtimeKit::Outcome outcome = RealtimeKit(bus.client()).raiseThread(thread, -11);

    EXPECT_FALSE(outcome.grant);
    EXPECT_TRUE(outcome.isAbsent) << outcome.problem.toStdString();
    EXPECT_FALSE(outcome.problem.isEmpty());
    EXPECT_EQ(realTimeLimit().rlim_cur, before.rlim_cur);
    EXPECT_EQ(realTimeLimit().rlim_max, before.rlim_max);

    const RealtimeKit::Outcome noBus = RealtimeKit(QDBusConnection(QStringLiteral("none"))).raiseThread(thread, -11);
    EXPECT_FALSE(noBus.grant);
    EXPECT_TRUE(noBus.isAbsent);
}
