#include "Services/PermissionMonitor.h"

#include "Support/FakeAccessibilityBus.h"
#include "Support/TestScheduler.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The monitor's bound on a call where a test does not time one out: a busy machine may hold the
// fake bus's answer back for seconds.
constexpr int patientCallMilliseconds = 20000;
// A check ends within its call's bound.
constexpr int monitorAnswerMilliseconds = patientCallMilliseconds + 5000;

class PermissionMonitorTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.start()) << "no D-Bus daemon for a private bus"; }

    std::unique_ptr<PermissionMonitor> makeMonitor(int callTimeoutMilliseconds = patientCallMilliseconds)
    {
        PermissionMonitor::Options options;
        options.bus = bus.client();
        options.scheduler = &scheduler;
        options.callTimeoutMilliseconds = callTimeoutMilliseconds;
        return std::make_unique<PermissionMonitor>(std::move(options));
    }

    // Lets the check started last answer.
    static void awaitCheck(PermissionMonitor& monitor)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.isChecking(); }, monitorAnswerMilliseconds));
    }

    FakeAccessibilityBus bus;
    TestScheduler scheduler {QDateTime::currentDateTimeUtc()};
};

}

TEST_F(PermissionMonitorTest, ReadsTheSwitchAtOnceAndAtTheSmallestIntervalOnOneTimerOnlyWhileSubscribed)
{
    const auto monitor = makeMonitor();
    EXPECT_EQ(monitor->accessibilityTrusted(), std::nullopt);
    EXPECT_EQ(scheduler.nextDelay(), std::nullopt) << "nothing polls before anyone subscribes";

    auto privacy = monitor->subscribe(1.0);
    awaitCheck(*monitor);
    EXPECT_EQ(monitor->accessibilityTrusted(), false);
    EXPECT_EQ(monitor->microphoneStatus(), PermissionMonitor::MicrophoneStatus::authorized);
    EXPECT_EQ(scheduler.nextDelay(), 1.0);

    auto page = monitor->subscribe(0.5);
    awaitCheck(*monitor);
    EXPECT_EQ(scheduler.nextDelay(), 0.5);
    const int readsBefore = bus.reads;
    bus.isEnabled = true;
    QSignalSpy changed(monitor.get(), &PermissionMonitor::accessibilityTrustedChanged);
    scheduler.advance(0.5);
    awaitCheck(*monitor);
    EXPECT_EQ(bus.reads, readsBefore + 1) << "two subscriptions, one timer: one read per tick";
    EXPECT_EQ(monitor->accessibilityTrusted(), true);
    EXPECT_EQ(changed.count(), 1);

    page.reset();
    EXPECT_EQ(scheduler.nextDelay(), 1.0) << "back to the remaining subscription's interval";
    privacy.reset();
    EXPECT_EQ(scheduler.nextDelay(), std::nullopt);
    const int readsAfter = bus.reads;
    scheduler.advance(5);
    QTest::qWait(100);
    EXPECT_EQ(bus.reads, readsAfter) << "no reading after the last subscription ended";
}

TEST_F(PermissionMonitorTest, ASilentBusLeavesOneCheckInFlightAndATimeOutKeepsTheLastValue)
{
    const auto monitor = makeMonitor(1000);
    bus.isEnabled = true;
    auto subscription = monitor->subscribe(0.5);
    awaitCheck(*monitor);
    ASSERT_EQ(monitor->accessibilityTrusted(), true);

    bus.silent = true;
    const int readsBefore = bus.reads;
    scheduler.advance(0.5);
    EXPECT_TRUE(monitor->isChecking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.reads == readsBefore + 1; }, monitorAnswerMilliseconds));
    scheduler.advance(0.5);
    scheduler.advance(0.5);
    QTest::qWait(100);
    EXPECT_EQ(bus.reads, readsBefore + 1) << "a check never starts while one runs";

    QSignalSpy checked(monitor.get(), &PermissionMonitor::checked);
    awaitCheck(*monitor);
    EXPECT_EQ(checked.count(), 1);
    EXPECT_EQ(monitor->accessibilityTrusted(), true) << "a timed-out read keeps the last value";

    bus.silent = false;
    bus.isEnabled = false;
    scheduler.advance(0.5);
    awaitCheck(*monitor);
    EXPECT_EQ(monitor->accessibilityTrusted(), false);
}

TEST_F(PermissionMonitorTest, WithoutTheLauncherOnTheBusTrustStaysUnknown)
{
    PermissionMonitor::Options options;
    options.bus = QDBusConnection(QStringLiteral("no-such-connection"));
    options.scheduler = &scheduler;
    PermissionMonitor monitor(std::move(options));
    auto subscription = monitor.subscribe(0.5);
    awaitCheck(monitor);
    EXPECT_EQ(monitor.accessibilityTrusted(), std::nullopt);
}

TEST_F(PermissionMonitorTest, EnablingAccessibilityReturnsAtOnceAndTellsWhetherTheSwitchTook)
{
    struct Case {
        const char* name;
        bool refuses;
        bool silent;
        bool took;
    };
    const Case cases[] = {
        {"the desktop takes it", false, false, true},
        {"the desktop refuses it", true, false, false},
        {"the desktop does not answer in time", false, true, false},
    };
    for (const Case& c : cases) {
        const auto monitor = makeMonitor(c.silent ? 1500 : patientCallMilliseconds);
        bus.isEnabled = false;
        bus.refusesSet = c.refuses;
        bus.silent = c.silent;
        bus.delayMilliseconds = 400;
        QObject page;
        std::optional<bool> took;
        QElapsedTimer asking;
        asking.start();
        monitor->enableAccessibility(&page, [&took](bool answer) { took = answer; });
        EXPECT_LT(asking.elapsed(), 400) << c.name << ": the window is not held";
        EXPECT_EQ(took, std::nullopt) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return took.has_value(); }, monitorAnswerMilliseconds)) << c.name;
        EXPECT_EQ(*took, c.took) << c.name;
        if (c.took) {
            awaitCheck(*monitor);
            EXPECT_EQ(monitor->accessibilityTrusted(), true) << c.name << ": a check follows";
        }
    }
}

TEST_F(PermissionMonitorTest, AReadingIsGivenOnceTheCheckAnswersAndNotToAPageThatIsGone)
{
    const auto monitor = makeMonitor();
    bus.isEnabled = true;
    bus.delayMilliseconds = 100;
    QObject page;
    std::vector<bool> readings;
    monitor->readAccessibility(&page, [&readings](bool trusted) { readings.push_back(trusted); });
    EXPECT_TRUE(readings.empty()) << "asked without waiting";
    awaitCheck(*monitor);
    EXPECT_EQ(readings, std::vector<bool> {true});
    monitor->check();
    awaitCheck(*monitor);
    EXPECT_EQ(readings.size(), 1u) << "one answer per reading";

    auto gone = std::make_unique<QObject>();
    monitor->readAccessibility(gone.get(), [&readings](bool trusted) { readings.push_back(trusted); });
    gone.reset();
    awaitCheck(*monitor);
    EXPECT_EQ(readings.size(), 1u);
}
