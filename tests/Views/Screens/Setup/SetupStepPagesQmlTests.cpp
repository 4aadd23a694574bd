#include "Support/FakeAccessibilityBus.h"
#include "Support/QmlSceneFixture.h"
#include "Support/ShownTexts.h"
#include "Support/TestScheduler.h"
#include "Views/Screens/Setup/AppMoveOffer.h"
#include "Views/Screens/Setup/DownloadedAppMover.h"
#include "Views/Screens/Setup/SetupPermissionsStepModel.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int stepPagesAnswerMilliseconds = 5000;

class SetupStepPagesTest : public QmlSceneFixture {
protected:
    void loadWelcome(AppMoveOffer& offer)
    {
        load("import Tarvik\nSetupWelcomeStep {}", QSize(660, 560),
             {{QStringLiteral("moveOffer"), QVariant::fromValue(&offer)}});
    }
    bool isShown(const QString& name) const { return item(name) && item(name)->isVisible(); }
    QQuickItem* inside(const QString& row, const QString& name) const
    {
        return item(row)->findChild<QQuickItem*>(name);
    }

    DownloadedAppMover movers;
};

}

TEST_F(SetupStepPagesTest, TheMoveCardShowsWhileOfferedWithItsBusyButtonAndTheFailureAsPlainText)
{
    const std::unique_ptr<AppMover> mover = movers.make();
    AppMoveOffer offer(*mover);
    loadWelcome(offer);
    ASSERT_TRUE(isShown(QStringLiteral("moveCard")));
    EXPECT_EQ(item(QStringLiteral("moveDetail"))->property("text").toString(),
              QStringLiteral("Tarvik is running from your Downloads folder. Move it now."));
    QQuickItem* button = item(QStringLiteral("moveButton"));
    EXPECT_FALSE(button->findChild<QQuickItem*>(QStringLiteral("buttonBusy"))->isVisible());
    EXPECT_FALSE(isShown(QStringLiteral("moveProblem")));

    click(button);
    ASSERT_TRUE(movers.copying.reached());
    EXPECT_TRUE(button->findChild<QQuickItem*>(QStringLiteral("buttonBusy"))->isVisible());
    EXPECT_FALSE(button->isEnabled());

    movers.copying.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return isShown(QStringLiteral("moveProblem")); }, stepPagesAnswerMilliseconds));
    EXPECT_EQ(item(QStringLiteral("moveProblemText"))->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(item(QStringLiteral("moveProblemText"))->property("text").toString(), mover->problemText());
    EXPECT_TRUE(button->isEnabled());
    QStringList warned = warnings();
    EXPECT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned.value(0).contains(QStringLiteral("Could not move Tarvik"))) << "only the mover's own report";
}

TEST_F(SetupStepPagesTest, TheWelcomePageOffersNoMoveFromALastingPlace)
{
    const std::unique_ptr<AppMover> mover = movers.make(false);
    AppMoveOffer offer(*mover);
    loadWelcome(offer);
    EXPECT_FALSE(isShown(QStringLiteral("moveCard")));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupStepPagesTest, ThePermissionRowsFollowTheMonitorAndAllowTurnsAccessibilityOn)
{
    FakeAccessibilityBus bus;
    ASSERT_TRUE(bus.start()) << "no D-Bus daemon for a private bus";
    TestScheduler scheduler {QDateTime::currentDateTimeUtc()};
    PermissionMonitor monitor {{.bus = bus.client(), .scheduler = &scheduler}};
    const std::unique_ptr<AppMover> mover = movers.make(false);
    SetupPermissionsStepModel step(monitor, *mover, SystemSettingsLinks(QString(), {}));
    loadPage(QStringLiteral("Views/Screens/Setup/SetupPermissionsStep.qml"), &step, QSize(660, 560));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.isChecking(); }, stepPagesAnswerMilliseconds));

    EXPECT_TRUE(inside(QStringLiteral("microphoneRow"), QStringLiteral("permissionGranted"))->isVisible());
    EXPECT_FALSE(inside(QStringLiteral("microphoneRow"), QStringLiteral("permissionAllow"))->isVisible());
    EXPECT_FALSE(isShown(QStringLiteral("moveCard")));
    EXPECT_FALSE(isShown(QStringLiteral("permissionsNote")));

    click(inside(QStringLiteral("accessibilityRow"), QStringLiteral("permissionAllow")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.isEnabled.load(); }, stepPagesAnswerMilliseconds));
    EXPECT_EQ(bus.sets, 1);
    scheduler.advance(SetupPermissionsStepModel::checkInterval);
    ASSERT_TRUE(QTest::qWaitFor([&] { return step.accessibilityGranted(); }, stepPagesAnswerMilliseconds));
    EXPECT_TRUE(inside(QStringLiteral("accessibilityRow"), QStringLiteral("permissionGranted"))->isVisible());
    EXPECT_FALSE(inside(QStringLiteral("accessibilityRow"), QStringLiteral("permissionAllow"))->isVisible());
    EXPECT_TRUE(isShown(QStringLiteral("permissionsNote")));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupStepPagesTest, AnAllowTheDesktopRefusesIsSaidOnTheAccessibilityRow)
{
    FakeAccessibilityBus bus;
    ASSERT_TRUE(bus.start()) << "no D-Bus daemon for a private bus";
    bus.refusesSet = true;
    TestScheduler scheduler {QDateTime::currentDateTimeUtc()};
    PermissionMonitor monitor {{.bus = bus.client(), .scheduler = &scheduler}};
    const std::unique_ptr<AppMover> mover = movers.make(false);
    SetupPermissionsStepModel step(monitor, *mover, SystemSettingsLinks(QString(), {}));
    loadPage(QStringLiteral("Views/Screens/Setup/SetupPermissionsStep.qml"), &step, QSize(660, 560));
    QQuickItem* failure = inside(QStringLiteral("accessibilityRow"), QStringLiteral("permissionFailure"));
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isVisible());

    click(inside(QStringLiteral("accessibilityRow"), QStringLiteral("permissionAllow")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failure->isVisible(); }, stepPagesAnswerMilliseconds));
    EXPECT_TRUE(failure->property("text").toString().startsWith("Tarvik could not turn on accessibility"));
    // The row lays the sentence out at its next polish.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownTexts::overlaps(root.get()).isEmpty(); }, 2000))
        << ShownTexts::overlaps(root.get()).join(u'\n').toStdString();
    // The refusal itself is logged; the page adds no warning of its own.
    EXPECT_EQ(warnings().filter(QStringLiteral(".qml")), QStringList()) << warnings().join(u'\n').toStdString();
}
