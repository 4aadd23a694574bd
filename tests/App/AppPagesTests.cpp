#include "App/AppPages.h"
#include "Models/HotkeyOption.h"
#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Support/AwaitTask.h"
#include "Support/QuickItemSearch.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/MainWindow.h"
#include "Views/PageTable.h"
#include "Views/Screens/Dictionary/DictionaryViewModel.h"
#include "Views/Screens/History/HistoryViewModel.h"
#include "Views/Screens/Home/HomeViewModel.h"
#include "Views/Screens/Knowledge/KnowledgeViewModel.h"
#include "Views/Screens/Models/ModelsViewModel.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Rewriting/RewritingViewModel.h"
#include "Views/Screens/Settings/SettingsViewModel.h"
#include "Views/Screens/Setup/SetupGuideMaker.h"
#include "Views/Screens/Statistics/StatisticsViewModel.h"
#include "Views/Screens/TranscribeAudio/TranscribeAudioViewModel.h"
#include "Views/Screens/Writing/WritingViewModel.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real main window over the app's page table, for an onboarded user, away from Home.
class AppPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        navigator.show(SidebarItem::history);
        defaults.setValue(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
        window = std::make_unique<MainWindow>(navigator, *pages, guides, defaults);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 10000));
    }

    // The page shown after a click on the sidebar row of that title.
    QQuickItem* choose(const QString& title)
    {
        QQuickItem* row = itemNamed(window->rootObject(), QStringLiteral("sidebar-") + title);
        EXPECT_TRUE(row);
        if (!row) {
            return nullptr;
        }
        const QPoint centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre);
        const QQuickItem* loader = itemNamed(window->rootObject(), QStringLiteral("page"));
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    AppNavigator navigator {defaults};
    const std::unique_ptr<PageTable> pages = makeAppPages();
    SetupGuideMaker guides {[](SetupGuideModel::Mode) {
        ADD_FAILURE() << "an onboarded user is shown no guide";
        return std::unique_ptr<SetupGuideModel>();
    }};
    std::unique_ptr<MainWindow> window;
};

}

// The setup guide keeps its minimum size, as a first run's window or as the sheet over the main view.
TEST_F(AppPagesTest, TheMainWindowKeepsRoomForTheSetupGuide)
{
    EXPECT_EQ(window->minimumSize(), QSize(860, 620));
}

TEST_F(AppPagesTest, ChoosingHomeInTheMainWindowShowsThePageWithTheViewModelTheAppMade)
{
    QQuickItem* page = choose(QStringLiteral("Home"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->property("viewModel").value<QObject*>(), pages->findChild<HomeViewModel*>());
    EXPECT_TRUE(pages->findChild<HomeViewModel*>());
    EXPECT_TRUE(itemNamed(page, QStringLiteral("dictateButton")));
}

TEST_F(AppPagesTest, ChoosingDictionaryShowsTheDictionaryPageOverTheAppsServices)
{
    QQuickItem* page = choose(QStringLiteral("Dictionary"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<DictionaryViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    EXPECT_EQ(viewModel, pages->findChild<DictionaryViewModel*>());
    EXPECT_TRUE(itemNamed(page, QStringLiteral("explainer")));
}

TEST_F(AppPagesTest, KnowledgeOpensOnTheOverviewTabOverTheAppsServices)
{
    QQuickItem* page = choose(QStringLiteral("Knowledge"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<KnowledgeViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    ASSERT_TRUE(viewModel->overviewTab());
    EXPECT_TRUE(itemNamed(page, QStringLiteral("summaryCards")));
    EXPECT_TRUE(itemNamed(page, QStringLiteral("consentSwitch")));
    EXPECT_TRUE(itemNamed(page, QStringLiteral("backupSwitch")));
    EXPECT_TRUE(itemNamed(page, QStringLiteral("overviewFooter")));
    EXPECT_TRUE(itemNamed(page, QStringLiteral("knowledgeExport")));
    EXPECT_TRUE(viewModel->isShown());
}

TEST_F(AppPagesTest, KnowledgeShowsTheWordsTabOnceTheUserChoosesIt)
{
    QQuickItem* page = choose(QStringLiteral("Knowledge"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<KnowledgeViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    EXPECT_EQ(viewModel, pages->findChild<KnowledgeViewModel*>());
    QQuickItem* wordsTab = itemNamed(page, QStringLiteral("page-tab-words"));
    ASSERT_TRUE(wordsTab);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                      wordsTab->mapToScene(QPointF(wordsTab->width() / 2, wordsTab->height() / 2)).toPoint());
    ASSERT_TRUE(viewModel->wordsTab());
    EXPECT_TRUE(itemNamed(page, QStringLiteral("wordsFooter")));
}

TEST_F(AppPagesTest, KnowledgeShowsTheNotesTabOverTheAppsKnowledgeOnceTheUserChoosesIt)
{
    QQuickItem* page = choose(QStringLiteral("Knowledge"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<KnowledgeViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    QQuickItem* notesTab = itemNamed(page, QStringLiteral("page-tab-notes"));
    ASSERT_TRUE(notesTab);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                      notesTab->mapToScene(QPointF(notesTab->width() / 2, notesTab->height() / 2)).toPoint());
    ASSERT_TRUE(viewModel->notesTab());
    EXPECT_TRUE(itemNamed(page, QStringLiteral("notesFooter")));
    EXPECT_TRUE(itemNamed(page, QStringLiteral("notesSummary")));
}

TEST_F(AppPagesTest, KnowledgeShowsTheStyleTabOverTheAppsLearningOnceTheUserChoosesIt)
{
    QQuickItem* page = choose(QStringLiteral("Knowledge"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<KnowledgeViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    QQuickItem* styleTab = itemNamed(page, QStringLiteral("page-tab-style"));
    ASSERT_TRUE(styleTab);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                      styleTab->mapToScene(QPointF(styleTab->width() / 2, styleTab->height() / 2)).toPoint());
    ASSERT_TRUE(viewModel->styleTab());
    EXPECT_TRUE(itemNamed(page, QStringLiteral("styleColumn")));
    EXPECT_TRUE(itemNamed(page, QStringLiteral("learnNow")));
}

TEST_F(AppPagesTest, ModelsShowsEachTabOverTheAppsServices)
{
    QQuickItem* page = choose(QStringLiteral("Models"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<ModelsViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    EXPECT_EQ(viewModel, pages->findChild<ModelsViewModel*>());
    ASSERT_TRUE(viewModel->speechTab());
    EXPECT_TRUE(itemNamed(page, QStringLiteral("currentModelName")));
    EXPECT_TRUE(itemNamed(page, QStringLiteral("heroName")));
    // Each tab by its card, with an item only that tab has.
    for (const auto& [tab, shown] : {std::pair(QStringLiteral("rewriting"), QStringLiteral("providerPicker")),
                                     std::pair(QStringLiteral("learning"), QStringLiteral("reasoning")),
                                     std::pair(QStringLiteral("writing"), QStringLiteral("openWriting")),
                                     std::pair(QStringLiteral("speech"), QStringLiteral("heroName"))}) {
        QQuickItem* card = itemNamed(page, QStringLiteral("models-tab-") + tab);
        ASSERT_TRUE(card) << tab.toStdString();
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                          card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint());
        EXPECT_TRUE(QTest::qWaitFor([&] { return itemNamed(page, shown) != nullptr; }, 5000)) << tab.toStdString();
        EXPECT_EQ(viewModel->tab(), tab);
    }
}

// The page opens over the shared recording player; making the page must not start playback.
TEST_F(AppPagesTest, ChoosingHistoryAfterAnotherPageShowsTheHistoryPageOverTheAppsServices)
{
    ASSERT_TRUE(choose(QStringLiteral("Home")));
    QQuickItem* page = choose(QStringLiteral("History"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<HistoryViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    EXPECT_EQ(viewModel, pages->findChild<HistoryViewModel*>());
    EXPECT_TRUE(itemNamed(page, QStringLiteral("history-list")));
}

TEST_F(AppPagesTest, TranscribeAFileShowsTheEmptyFileTranscriptionPage)
{
    QQuickItem* page = choose(QStringLiteral("Transcribe a file"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<TranscribeAudioViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    EXPECT_EQ(viewModel, pages->findChild<TranscribeAudioViewModel*>());
    EXPECT_TRUE(itemNamed(page, QStringLiteral("transcribe-chooseFile")));
    EXPECT_FALSE(viewModel->isTranscribing());
}

TEST_F(AppPagesTest, StatisticsOpensOnTheWeekAgainAfterTheUserLeftItOnTheYear)
{
    QQuickItem* page = choose(QStringLiteral("Statistics"));
    ASSERT_TRUE(page);
    const auto* first = qobject_cast<StatisticsViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isShown());
    QQuickItem* year = itemNamed(page, QStringLiteral("period-Year"));
    ASSERT_TRUE(year);
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                      year->mapToScene(QPointF(year->width() / 2, year->height() / 2)).toPoint());
    EXPECT_EQ(first->selectedPeriod(), StatisticsPeriod::year);

    ASSERT_TRUE(choose(QStringLiteral("Dictionary")));
    page = choose(QStringLiteral("Statistics"));
    ASSERT_TRUE(page);
    const auto* again = qobject_cast<StatisticsViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->selectedPeriod(), StatisticsPeriod::week);
    const QQuickItem* header = itemNamed(page, QStringLiteral("headerLine"));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->property("text").toString().endsWith(QStringLiteral(" dictated this week")));
}

TEST_F(AppPagesTest, ChoosingWritingShowsTheWritingPageOverTheAppsSettings)
{
    QQuickItem* page = choose(QStringLiteral("Writing"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<WritingViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    EXPECT_EQ(viewModel, pages->findChild<WritingViewModel*>());
    EXPECT_TRUE(viewModel->isShown());
    for (const char* section : {"statusTitle", "learningSection", "suggestionSection", "modelSection",
                                "exclusionSection"}) {
        EXPECT_TRUE(itemNamed(page, QString::fromLatin1(section))) << section;
    }
    EXPECT_TRUE(viewModel->learning() && viewModel->suggestionStatus() && viewModel->draftShortcut());

    // Showing the page refreshed the connection: a look for the local server's program in the
    // user's shell setup and a check of the server. Both end before the test does.
    EXPECT_TRUE(waitForTask(AgentHarnessEnvironment::shared().searchDirectories()).isDone);
    EXPECT_TRUE(QTest::qWaitFor([] { return !RewritingSettingsModel::shared().isCheckingConnection(); }, 10000));
}

TEST_F(AppPagesTest, ChoosingRewritingShowsTheRewritingPageOverTheAppsSettings)
{
    QQuickItem* page = choose(QStringLiteral("Rewriting"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<RewritingViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    EXPECT_EQ(viewModel, pages->findChild<RewritingViewModel*>());
    EXPECT_EQ(viewModel->settings(), &RewritingSettingsModel::shared());
    EXPECT_TRUE(viewModel->isShown());
    for (const char* section : {"rewritingSection", "instructionsSection", "cleanupSection", "defaultEditor"}) {
        EXPECT_TRUE(itemNamed(page, QString::fromLatin1(section))) << section;
    }
    EXPECT_TRUE(waitForTask(AgentHarnessEnvironment::shared().searchDirectories()).isDone);
    EXPECT_TRUE(QTest::qWaitFor([] { return !RewritingSettingsModel::shared().isCheckingConnection(); }, 10000));
}

TEST_F(AppPagesTest, SettingsShowsEachTabOverTheAppsServicesAsTheUserChoosesIt)
{
    AppNavigator::shared().setSettingsTab(SettingsTab::general);
    QQuickItem* page = choose(QStringLiteral("Settings"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<SettingsViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel);
    EXPECT_EQ(viewModel, pages->findChild<SettingsViewModel*>());
    EXPECT_TRUE(viewModel->generalTab());
    EXPECT_TRUE(itemNamed(page, QStringLiteral("appearanceSection")));
    const std::pair<const char*, const char*> tabs[] = {
        {"shortcuts", "referenceSection"},
        {"language", "microphoneSection"},
        {"privacy", "retentionSection"},
        {"general", "updatesSection"},
    };
    for (const auto& [tab, content] : tabs) {
        QQuickItem* button = itemNamed(page, QStringLiteral("page-tab-") + QString::fromLatin1(tab));
        ASSERT_TRUE(button) << tab;
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier,
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        EXPECT_EQ(viewModel->tab(), QString::fromLatin1(tab));
        EXPECT_TRUE(itemNamed(page, QString::fromLatin1(content))) << tab;
    }

    // Another page sends the user to the Privacy tab through the navigator.
    AppNavigator::shared().showSettings(SettingsTab::privacy);
    ASSERT_TRUE(viewModel->privacyTab());
    EXPECT_TRUE(viewModel->privacyTab()->isShown());
    EXPECT_TRUE(QTest::qWaitFor([page] { return itemNamed(page, QStringLiteral("permissionsSection")) != nullptr; }));
    AppNavigator::shared().setSettingsTab(SettingsTab::general);
}

TEST_F(AppPagesTest, ThePrivacyTabTellsWhetherTheScreenCanBeReadAsScreenTextFindsIt)
{
    // Screen text stays off under Wayland, where only the X clients of its compatibility server
    // could be captured.
    const std::optional<QByteArray> session =
        qEnvironmentVariableIsSet("XDG_SESSION_TYPE") ? std::optional(qgetenv("XDG_SESSION_TYPE")) : std::nullopt;
    const auto restore = qScopeGuard([&session] {
        session ? qputenv("XDG_SESSION_TYPE", *session) : qunsetenv("XDG_SESSION_TYPE");
        AppNavigator::shared().setSettingsTab(SettingsTab::general);
    });
    qputenv("XDG_SESSION_TYPE", "wayland");
    AppNavigator::shared().showSettings(SettingsTab::privacy);
    QQuickItem* page = choose(QStringLiteral("Settings"));
    ASSERT_TRUE(page);
    const auto* viewModel = qobject_cast<SettingsViewModel*>(page->property("viewModel").value<QObject*>());
    ASSERT_TRUE(viewModel && viewModel->privacyTab());
    EXPECT_TRUE(viewModel->privacyTab()->isShown());
    EXPECT_FALSE(viewModel->privacyTab()->screenTextPermitted());

    qputenv("XDG_SESSION_TYPE", "x11");
    EXPECT_TRUE(QTest::qWaitFor([viewModel] { return viewModel->privacyTab()->screenTextPermitted(); }, 5000))
        << "the next reading finds the X server";
}
