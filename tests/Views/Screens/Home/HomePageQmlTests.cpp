#include "Models/SetupGuideProgress.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Views/Screens/Home/HomePageServices.h"

#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString homePageFile = QStringLiteral("Views/Screens/Home/HomePage.qml");

// The Home page over real services in a temporary folder, tall enough that every part is in view,
// in an active window so that keys reach it.
class HomePageTest : public QmlSceneFixture {
protected:
    void show()
    {
        // The page before goes before its view model.
        std::unique_ptr<HomeViewModel> next = services.makeViewModel();
        loadPage(homePageFile, next.get(), QSize(1100, 1500));
        viewModel = std::move(next);
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }

    void pressReturn(bool isRepeat)
    {
        qt_handleKeyEvent(&window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), isRepeat);
        QCoreApplication::processEvents();
    }

    QString textOf(const QString& name) const
    {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }

    HomePageServices services;
    std::unique_ptr<HomeViewModel> viewModel;
};

}

TEST_F(HomePageTest, AHeldReturnAsksForOneDictationAndNoneWhileTheGuideShows)
{
    show();
    EXPECT_EQ(root->property("viewModel").value<QObject*>(), viewModel.get());
    QSignalSpy requested(&services.appSignals, &AppSignals::dashboardDictationRequested);
    pressReturn(false);
    pressReturn(true);
    pressReturn(true);
    qt_handleKeyEvent(&window, QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(requested.count(), 1);

    services.navigator.setShowsSetupGuide(true);
    pressReturn(false);
    EXPECT_EQ(requested.count(), 1) << "the guide has Return while it shows";

    services.navigator.setShowsSetupGuide(false);
    click(item(QStringLiteral("dictateButton")));
    EXPECT_EQ(requested.count(), 2);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(HomePageTest, NotNowHidesTheReminderAlsoOnAFreshPage)
{
    show();
    ASSERT_TRUE(item(QStringLiteral("setupReminder"))->isVisible());
    click(item(QStringLiteral("reminderNotNow")));
    EXPECT_FALSE(item(QStringLiteral("setupReminder"))->isVisible());

    show();
    EXPECT_FALSE(item(QStringLiteral("setupReminder"))->isVisible());
    services.defaults.remove(SetupGuideProgress::reminderDismissedVersionKey);
    ASSERT_TRUE(item(QStringLiteral("setupReminder"))->isVisible());
    click(item(QStringLiteral("reminderOpenGuide")));
    EXPECT_TRUE(services.navigator.showsSetupGuide());
    EXPECT_FALSE(item(QStringLiteral("setupReminder"))->isVisible());
}

TEST_F(HomePageTest, AnEmptyHistoryInvitesTheFirstDictationWithTheKeysName)
{
    show();
    EXPECT_TRUE(item(QStringLiteral("emptyHistory"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("emptyHistoryHint")), "Hold Right Alt and speak. What you dictate appears here.");
    EXPECT_FALSE(item(QStringLiteral("openHistory"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("recentRows"))->isVisible());
    EXPECT_EQ(textOf(QStringLiteral("weekTotal")), "0");
    EXPECT_FALSE(item(QStringLiteral("mostActive"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("knowledgeEmpty"))->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(HomePageTest, EightDictationsGiveFiveRowsAndOpenHistoryLeavesForTheHistory)
{
    for (int index = 0; index < 8; ++index) {
        services.dictate(QStringLiteral("dictation %1").arg(index), 60 * (8 - index));
    }
    show();
    EXPECT_FALSE(item(QStringLiteral("emptyHistory"))->isVisible());
    ASSERT_TRUE(item(QStringLiteral("recentDictation-4")));
    EXPECT_FALSE(item(QStringLiteral("recentDictation-5")));
    EXPECT_EQ(item(QStringLiteral("recentDictation-0"))->property("text").toString(), "dictation 7");

    click(item(QStringLiteral("openHistory")));
    EXPECT_EQ(services.navigator.selection(), SidebarItem::history);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(HomePageTest, CopyPutsTheRowsTextOnTheClipboardAndConfirms)
{
    services.dictate(QStringLiteral("copy me"));
    show();
    QQuickItem* row = item(QStringLiteral("recentDictation-0"));
    ASSERT_TRUE(row);
    click(itemNamed(row, QStringLiteral("copyButton")));
    EXPECT_EQ(services.copied, QStringList({"copy me"}));
    EXPECT_EQ(itemNamed(row, QStringLiteral("copyLabel"))->property("text").toString(), "Copied");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return itemNamed(row, QStringLiteral("copyLabel"))->property("text").toString() == "Copy"; }, 5000));
}

TEST_F(HomePageTest, EventsOpenTheirTabAndOpenKnowledgeTheOverview)
{
    LearningState state;
    state.guides.push_back({LearningScope(InterfaceSurface::chat, QStringLiteral("en")),
                            {QStringLiteral("Short lines.")},
                            services.now,
                            {}});
    services.learning.replace(state);
    show();
    ASSERT_TRUE(item(QStringLiteral("knowledgeEvent-0")));
    EXPECT_FALSE(item(QStringLiteral("knowledgeEmpty"))->isVisible());
    EXPECT_EQ(accessibleName(item(QStringLiteral("knowledgeEvent-0"))), "Style guide for chat and message boxes");

    click(item(QStringLiteral("knowledgeEvent-0")));
    EXPECT_EQ(services.navigator.selection(), SidebarItem::knowledge);
    EXPECT_EQ(services.navigator.knowledgeTab(), KnowledgeTab::style);

    services.navigator.show(SidebarItem::home);
    click(item(QStringLiteral("openKnowledge")));
    EXPECT_EQ(services.navigator.knowledgeTab(), KnowledgeTab::overview);

    services.navigator.show(SidebarItem::home);
    click(item(QStringLiteral("suggestionsReadout")));
    EXPECT_EQ(services.navigator.selection(), SidebarItem::writing);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(HomePageTest, AMarkupTranscriptIsShownAsDictatedAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/picture.png\"> <b>bold</b>").arg(server.baseURL());
    services.dictate(markup);
    show();
    QQuickItem* shown = itemNamed(item(QStringLiteral("recentDictation-0")), QStringLiteral("dictationText"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("text").toString(), markup);
    EXPECT_EQ(QQmlProperty::read(shown, QStringLiteral("textFormat")).toInt(), 0) << "plain text";
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().empty()) << "the picture is never fetched";
}
