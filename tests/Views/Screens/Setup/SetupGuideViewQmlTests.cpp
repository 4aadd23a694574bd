#include "Models/HotkeyOption.h"
#include "Support/LogCapture.h"
#include "Support/QmlSceneFixture.h"
#include "Theme/Theme.h"
#include "Views/AppNavigator.h"
#include "Views/FirstModelRedirect.h"
#include "Views/MainWindow.h"
#include "Views/PageTable.h"
#include "Views/Screens/Home/HomePageServices.h"
#include "Views/Screens/Setup/SetupGuideServices.h"

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Mode = SetupGuideModel::Mode;

const QString guideOnboardingKey = QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey);

// The guide's window over one guide, active so that its keys reach it.
class SetupGuideViewTest : public QmlSceneFixture {
protected:
    void show(Mode mode)
    {
        guide = services.make(mode);
        load("import Tarvik\nSetupGuideView {}", QSize(860, 620),
             {{QStringLiteral("guide"), QVariant::fromValue(guide.get())}});
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }

    SetupGuideServices services;
    std::unique_ptr<SetupGuideModel> guide;
};

}

TEST_F(SetupGuideViewTest, AFirstRunMovesOnWithContinueAndOffersFinishLaterOnlyPastTheWelcome)
{
    show(Mode::firstRun);
    EXPECT_FALSE(item(QStringLiteral("setupBack"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("setupClose"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("finishLater"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("setupStep-languages"))->isEnabled());

    click(item(QStringLiteral("setupPrimary")));
    EXPECT_EQ(guide->step(), SetupStep::permissions);
    EXPECT_TRUE(item(QStringLiteral("finishLater"))->isVisible());
    QQuickItem* welcome = item(QStringLiteral("setupStep-welcome"));
    EXPECT_TRUE(welcome->findChild<QQuickItem*>(QStringLiteral("doneMark"))->isVisible());
    click(welcome);
    EXPECT_EQ(guide->step(), SetupStep::welcome);
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupGuideViewTest, ReturnPressesOnlyAnEnabledPrimaryAndDoneWithAnOpenDecisionGoesToPrivacy)
{
    show(Mode::revisit);
    QSignalSpy finished(root.get(), SIGNAL(finished()));
    click(item(QStringLiteral("setupStep-privacy")));
    ASSERT_EQ(guide->step(), SetupStep::privacy);
    EXPECT_FALSE(item(QStringLiteral("setupPrimary"))->isEnabled());
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(guide->step(), SetupStep::privacy) << "Return does nothing while Continue is disabled";

    click(item(QStringLiteral("setupStep-summary")));
    EXPECT_EQ(item(QStringLiteral("setupPrimary"))->property("text").toString(), QStringLiteral("Done"));
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(guide->step(), SetupStep::privacy);
    EXPECT_EQ(finished.count(), 0) << "the sheet stays open";

    guide->setPrivacy(SetupPrivacy::minimal);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(guide->step(), SetupStep::summary);
    click(item(QStringLiteral("setupPrimary")));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupGuideViewTest, TheDownloadStatusShowsOnlyWhileTheGuideFollowsADownload)
{
    show(Mode::firstRun);
    QQuickItem* status = item(QStringLiteral("setupDownloadStatus"));
    ASSERT_FALSE(guide->speechDownloadVariant().isEmpty()) << "a fresh first run downloads a model";
    EXPECT_TRUE(status->isVisible());

    // Choosing a model of one's own makes the guide stop following its download.
    services.defaults.setValue(QStringLiteral("selectedModelVariant"), QStringLiteral("user-chosen"));
    guide->toggleLanguage(QStringLiteral("de"));
    EXPECT_TRUE(guide->speechDownloadVariant().isEmpty());
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(warnings(), QStringList());
}

namespace {

// The real main window over guides made from test services, started with nothing stored.
class MainWindowSetupGuideTest : public testing::Test {
protected:
    void SetUp() override { Theme::install(&theme); }
    void TearDown() override
    {
        window.reset();
        Theme::install(nullptr);
    }

    void start()
    {
        window = std::make_unique<MainWindow>(navigator, pages, services.maker, services.defaults);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 10000));
    }

    QQuickItem* find(const QString& name) const
    {
        return name == window->rootObject()->objectName() ? window->rootObject()
                                                          : window->rootObject()->findChild<QQuickItem*>(name);
    }

    void click(const QString& name)
    {
        QQuickItem* target = find(name);
        ASSERT_TRUE(target) << name.toStdString();
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    LogCapture log;
    SetupGuideServices services;
    Theme theme {&services.defaults};
    AppNavigator navigator {services.defaults};
    HomePageServices home;
    PageTable pages;
    std::unique_ptr<MainWindow> window;
};

}

TEST_F(MainWindowSetupGuideTest, AFirstRunShowsTheGuideAndFinishingLaterMidDownloadShowsHome)
{
    pages.add(SidebarItem::home, QStringLiteral("Views/Screens/Home/HomePage.qml"),
              [this] { return home.makeViewModel(&navigator); });
    int mainViewShown = 0;
    start();
    QObject::connect(window.get(), &MainWindow::shown, window.get(), [&] { ++mainViewShown; });
    ASSERT_EQ(window->rootObject()->objectName(), QStringLiteral("setupGuideView"));
    EXPECT_EQ(window->rootObject()->property("guide").value<QObject*>()->property("mode").toString(),
              QStringLiteral("firstRun"));
    ASSERT_FALSE(services.downloading.isEmpty()) << "the guide's download runs";
    ASSERT_TRUE(find(QStringLiteral("moveCard")));
    EXPECT_TRUE(find(QStringLiteral("moveCard"))->isVisible()) << "the welcome offers the move from Downloads";

    click(QStringLiteral("setupPrimary"));
    click(QStringLiteral("finishLater"));
    EXPECT_TRUE(services.defaults.boolValue(FirstModelRedirect::hasShownModelPromptKey));
    EXPECT_TRUE(services.defaults.boolValue(guideOnboardingKey));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("pageTitle")) != nullptr; }, 10000));
    EXPECT_EQ(find(QStringLiteral("pageTitle"))->property("text").toString(), QStringLiteral("Home"));
    EXPECT_EQ(mainViewShown, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.made.first().isNull(); }, 10000))
        << "the first run's guide goes with its view";
}

TEST_F(MainWindowSetupGuideTest, AnOnboardedUsersMainViewIsMadeOnlyWhenTheWindowFirstShows)
{
    services.defaults.setValue(guideOnboardingKey, true);
    int homeMade = 0;
    pages.add(SidebarItem::home, QStringLiteral("Views/Screens/Home/HomePage.qml"), [this, &homeMade] {
        ++homeMade;
        return home.makeViewModel(&navigator);
    });
    window = std::make_unique<MainWindow>(navigator, pages, services.maker, services.defaults);
    int mainViewShown = 0;
    QObject::connect(window.get(), &MainWindow::shown, window.get(), [&] { ++mainViewShown; });
    EXPECT_EQ(window->rootObject(), nullptr) << "an app in the tray keeps no main view";
    EXPECT_EQ(homeMade, 0);

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("pageTitle")) != nullptr; }, 10000));
    EXPECT_EQ(find(QStringLiteral("pageTitle"))->property("text").toString(), QStringLiteral("Home"));
    EXPECT_EQ(homeMade, 1);
    EXPECT_EQ(mainViewShown, 1);
}

TEST_F(MainWindowSetupGuideTest, ClosingTheAppDuringTheGuideLeavesNoViewReadingAGuideThatIsGone)
{
    start();
    ASSERT_EQ(window->rootObject()->objectName(), QStringLiteral("setupGuideView"));
    window.reset();
    for (const LogCapture::Entry& entry : log.entries()) {
        EXPECT_FALSE(entry.text.contains(QStringLiteral("TypeError"))) << entry.text.toStdString();
    }
}

TEST_F(MainWindowSetupGuideTest, ShowingTheGuideOnceOnboardedOpensItsSheetOverTheMainView)
{
    services.defaults.setValue(guideOnboardingKey, true);
    start();
    ASSERT_TRUE(find(QStringLiteral("pageTitle")));
    navigator.showSetupGuide();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto* content = window->rootObject()->findChild<QQuickItem*>(QStringLiteral("setupGuideContent"));
            const auto* guide = content ? content->property("item").value<QQuickItem*>() : nullptr;
            return guide && guide->objectName() == QStringLiteral("setupGuideView");
        },
        10000));
    ASSERT_EQ(services.made.size(), 1);
    EXPECT_EQ(services.made.first()->mode(), Mode::revisit);

    services.made.first()->goTo(QStringLiteral("permissions"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(QStringLiteral("accessibilityRow")) != nullptr; }, 10000));
    EXPECT_TRUE(find(QStringLiteral("accessibilityRow"))->isVisible());
    EXPECT_TRUE(find(QStringLiteral("microphoneRow"))->isVisible());
    for (const auto& [step, shown] :
         {std::pair {"languages", "modelCard"}, std::pair {"keys", "hotkeyPicker"}, std::pair {"tryIt", "practiceBox"},
          std::pair {"model", "rewritingSwitch"}, std::pair {"privacy", "privacyOptions"},
          std::pair {"summary", "summaryCard"}, std::pair {"writing", "writingNote"}}) {
        services.made.first()->goTo(QString::fromLatin1(step));
        // A page left earlier may linger hidden until it is deleted; the step's own page shows.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto named = window->rootObject()->findChildren<QQuickItem*>(QString::fromLatin1(shown));
                return std::ranges::any_of(named, [](const QQuickItem* item) { return item->isVisible(); });
            },
            10000))
            << step;
    }
    EXPECT_FALSE(log.contains(QStringLiteral("Unknown symbol")));
}
