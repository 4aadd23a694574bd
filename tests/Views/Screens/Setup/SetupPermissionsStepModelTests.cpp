#include "Views/Screens/Setup/SetupPermissionsStepModel.h"

#include "Constants/AppSignals.h"
#include "Support/FakeAccessibilityBus.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestScheduler.h"
#include "Views/Screens/Setup/AppMoveOffer.h"
#include "Views/Screens/Setup/DownloadedAppMover.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int permissionsAnswerMilliseconds = 5000;
const QString reopenNote = "Apps that were already open may need to be reopened before Tarvik can read them.";
const QString microphoneNote =
    "Dictation needs the microphone. You can continue without it and allow it later under Settings, Privacy.";

// The step over a monitor of the fake accessibility bus, on a clock of the test's own.
class SetupPermissionsStepModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.start()) << "no D-Bus daemon for a private bus";
        PermissionMonitor::Options options;
        options.bus = bus.client();
        options.scheduler = &scheduler;
        options.microphoneStatus = [this] { return microphone; };
        monitor = std::make_unique<PermissionMonitor>(std::move(options));
        mover = movers.make(false);
    }

    std::unique_ptr<SetupPermissionsStepModel> open(const QStringList& settingsPath = {})
    {
        return std::make_unique<SetupPermissionsStepModel>(*monitor, *mover,
                                                           SystemSettingsLinks(QStringLiteral("GNOME"), settingsPath));
    }

    // One tick of the page's half-second check, answered.
    void tick()
    {
        scheduler.advance(SetupPermissionsStepModel::checkInterval);
        awaitAnswer();
    }
    void awaitAnswer()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !monitor->isChecking(); }, permissionsAnswerMilliseconds));
    }

    FakeAccessibilityBus bus;
    TestScheduler scheduler {QDateTime::currentDateTimeUtc()};
    PermissionMonitor::MicrophoneStatus microphone = PermissionMonitor::MicrophoneStatus::authorized;
    std::unique_ptr<PermissionMonitor> monitor;
    DownloadedAppMover movers;
    std::unique_ptr<AppMover> mover;
    QSignalSpy granted {&AppSignals::shared(), &AppSignals::accessibilityPermissionGranted};
};

}

TEST_F(SetupPermissionsStepModelTest, AnnouncesEachGrantWhileShownButNeverTheStateItOpenedWith)
{
    auto step = open();
    awaitAnswer();
    EXPECT_FALSE(step->accessibilityGranted());

    bus.isEnabled = true;
    tick();
    EXPECT_TRUE(step->accessibilityGranted());
    EXPECT_EQ(granted.count(), 1);
    tick();
    EXPECT_EQ(granted.count(), 1) << "once per change";
    EXPECT_EQ(step->note(), QString()) << "granted without this page's click";

    bus.isEnabled = false;
    tick();
    EXPECT_FALSE(step->accessibilityGranted());
    bus.isEnabled = true;
    tick();
    EXPECT_EQ(granted.count(), 2) << "revoked and granted again";

    step.reset();
    bus.isEnabled = false;
    scheduler.advance(5);
    bus.isEnabled = true;
    scheduler.advance(5);
    QTest::qWait(100);
    EXPECT_EQ(granted.count(), 2) << "nothing once the page is gone";
}

TEST_F(SetupPermissionsStepModelTest, GrantedAtOpenPostsNothingEvenWhenTheFirstAnswerIsLateOrATimeOutFollows)
{
    bus.isEnabled = true;
    bus.delayMilliseconds = 300;
    const auto step = open();
    EXPECT_FALSE(step->accessibilityGranted()) << "unknown until the first reading";
    ASSERT_TRUE(QTest::qWaitFor([this] { return bus.reads == 1; }, permissionsAnswerMilliseconds));
    scheduler.advance(0.5);
    scheduler.advance(0.5);
    QTest::qWait(50);
    EXPECT_EQ(bus.reads, 1) << "ticks while the first check runs start none";
    awaitAnswer();
    EXPECT_TRUE(step->accessibilityGranted());

    bus.delayMilliseconds = 0;
    bus.silent = true;
    tick();
    bus.silent = false;
    tick();
    tick();
    EXPECT_TRUE(step->accessibilityGranted());
    EXPECT_EQ(granted.count(), 0);
}

TEST_F(SetupPermissionsStepModelTest, AllowTurnsAccessibilityOnOnlyWhenClickedAndTheGrantBringsTheReopenNote)
{
    const auto step = open();
    awaitAnswer();
    tick();
    EXPECT_EQ(bus.sets, 0) << "watching never turns it on";

    step->allowAccessibility();
    ASSERT_TRUE(QTest::qWaitFor([this] { return bus.isEnabled.load(); }, permissionsAnswerMilliseconds));
    EXPECT_EQ(bus.sets, 1);
    tick();
    EXPECT_TRUE(step->accessibilityGranted());
    EXPECT_EQ(granted.count(), 1);
    EXPECT_EQ(step->note(), reopenNote);
    EXPECT_EQ(step->accessibilityFailure(), "");
}

TEST_F(SetupPermissionsStepModelTest, AnAllowTheDesktopRefusesIsSaidOnTheRowUntilAccessibilityIsOn)
{
    const auto step = open();
    awaitAnswer();
    bus.refusesSet = true;
    step->allowAccessibility();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !step->accessibilityFailure().isEmpty(); }, permissionsAnswerMilliseconds));
    EXPECT_EQ(step->accessibilityFailure(),
              "Tarvik could not turn on accessibility for this desktop. Try again, or turn it on in your desktop's "
              "accessibility settings.");
    EXPECT_FALSE(step->accessibilityGranted());

    bus.refusesSet = false;
    bus.isEnabled = true;
    tick();
    EXPECT_TRUE(step->accessibilityGranted());
    EXPECT_EQ(step->accessibilityFailure(), "") << "turned on elsewhere";
}

TEST_F(SetupPermissionsStepModelTest, AMicrophoneReportedDeniedOffersTheSoundSettingsWhereThereAreAny)
{
    microphone = PermissionMonitor::MicrophoneStatus::denied;
    TemporaryFolder programs;
    const auto none = open({programs.filePath(QStringLiteral("bin"))});
    awaitAnswer();
    EXPECT_FALSE(none->microphoneGranted());
    EXPECT_FALSE(none->showsMicrophoneAllow()) << "no settings program: no button";
    EXPECT_EQ(none->note(), microphoneNote);

    programs.writeFile(QStringLiteral("bin/pavucontrol"), "#!/bin/sh\n");
    QFile::setPermissions(programs.filePath(QStringLiteral("bin/pavucontrol")), QFile::ReadOwner | QFile::ExeOwner);
    const auto some = open({programs.filePath(QStringLiteral("bin"))});
    awaitAnswer();
    EXPECT_TRUE(some->showsMicrophoneAllow());

    microphone = PermissionMonitor::MicrophoneStatus::authorized;
    tick();
    EXPECT_TRUE(some->microphoneGranted());
    EXPECT_FALSE(some->showsMicrophoneAllow());
    EXPECT_EQ(some->note(), QString());
}

TEST(AppMoveOfferTest, TheDetailNamesWhereTarvikRunsFrom)
{
    EXPECT_EQ(AppMoveOffer::detail(AppLocation::Place::diskImage),
              QStringLiteral("Tarvik is running from a removable drive. Move it now."));
    EXPECT_EQ(AppMoveOffer::detail(AppLocation::Place::downloads),
              QStringLiteral("Tarvik is running from your Downloads folder. Move it now."));

    DownloadedAppMover movers;
    EXPECT_TRUE(AppMoveOffer(*movers.make()).offersMove());
    EXPECT_FALSE(AppMoveOffer(*movers.make(false)).offersMove());
}
