#include "Models/HotkeyOption.h"
#include "Models/SetupGuideProgress.h"
#include "Views/Screens/Home/HomePageServices.h"
#include "Views/Screens/Home/PinnedTimeZone.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString selectedModel = QStringLiteral("selectedModelVariant");

class HomeViewModelTest : public testing::Test {
protected:
    HomePageServices services;
    std::unique_ptr<HomeViewModel> viewModel = services.makeViewModel();
};

LearnedItem learnedWith(LearnedItemStatus status)
{
    LearnedItem item;
    item.id = QUuid::createUuid();
    item.heard = QStringLiteral("tar vick");
    item.written = QStringLiteral("Tarvik");
    item.status = status;
    return item;
}

}

TEST_F(HomeViewModelTest, TheReminderShowsUntilEitherSettingHoldsOneOrMore)
{
    struct Case {
        std::optional<int> completed;
        std::optional<int> dismissed;
        bool shows;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, true}, {0, 0, true},  {-1, 0, true}, {1, std::nullopt, false},
        {std::nullopt, 1, false},           {2, 0, false}, {0, 2, false}, {1, 1, false},
    };
    for (const Case& given : cases) {
        const auto store = [&](const QString& key, std::optional<int> value) {
            services.defaults.setValue(key, value ? QVariant(*value) : QVariant());
        };
        store(SetupGuideProgress::completedVersionKey, given.completed);
        store(SetupGuideProgress::reminderDismissedVersionKey, given.dismissed);
        EXPECT_EQ(viewModel->showsSetupReminder(), given.shows)
            << given.completed.value_or(-9) << " / " << given.dismissed.value_or(-9);
    }
}

TEST_F(HomeViewModelTest, NotNowAndOpeningTheGuideRecordTheReminderAsDismissed)
{
    QSignalSpy changed(viewModel.get(), &HomeViewModel::setupChanged);
    viewModel->dismissReminder();
    EXPECT_FALSE(viewModel->showsSetupReminder());
    EXPECT_EQ(services.defaults.integerValue(SetupGuideProgress::reminderDismissedVersionKey), 1);
    EXPECT_GE(changed.count(), 1);

    services.defaults.remove(SetupGuideProgress::reminderDismissedVersionKey);
    ASSERT_TRUE(viewModel->showsSetupReminder());
    QSignalSpy guide(&services.navigator, &AppNavigator::showsSetupGuideChanged);
    viewModel->openSetupGuide();
    EXPECT_TRUE(services.navigator.showsSetupGuide());
    EXPECT_FALSE(viewModel->showsSetupReminder());
    EXPECT_FALSE(viewModel->acceptsReturnKey()) << "Return is the guide's while it is open";
    services.navigator.setShowsSetupGuide(false);
    EXPECT_TRUE(viewModel->acceptsReturnKey());
    EXPECT_EQ(guide.count(), 2);
}

TEST_F(HomeViewModelTest, TheHeaderShowsTheStoredSetupAndFollowsItsChanges)
{
    EXPECT_EQ(viewModel->languageLabel(), "Auto-detect");
    EXPECT_EQ(viewModel->speechModel(), "Choose a model");
    EXPECT_EQ(viewModel->holdHint(), "or hold Right Alt");
    EXPECT_EQ(viewModel->emptyHistoryHint(), "Hold Right Alt and speak. What you dictate appears here.");
    EXPECT_EQ(viewModel->suggestions(), "Off");

    QSignalSpy setup(viewModel.get(), &HomeViewModel::setupChanged);
    QSignalSpy suggestions(viewModel.get(), &HomeViewModel::suggestionsChanged);
    services.defaults.setValue(QStringLiteral("transcriptionLanguage"), QStringLiteral("en"));
    services.defaults.setValue(selectedModel, QStringLiteral("openai_whisper-small.en"));
    services.defaults.setValue(QString::fromLatin1(HotkeySettings::selectedHotkeyKey), QStringLiteral("leftCommand"));
    WritingCompanionSettings companion = services.rewriting.model->companion();
    companion.suggests = true;
    services.rewriting.model->setCompanion(companion);

    EXPECT_EQ(setup.count(), 3);
    EXPECT_EQ(suggestions.count(), 1);
    EXPECT_EQ(viewModel->languageLabel(), "English");
    EXPECT_EQ(viewModel->speechModel(), "openai_whisper-small.en") << "the variant as stored";
    EXPECT_EQ(viewModel->holdHint(), "or hold Left Super");
    EXPECT_EQ(viewModel->suggestions(), "On");
    services.defaults.remove(selectedModel);
    EXPECT_EQ(services.loads, QStringList({"openai_whisper-small.en"}));
}

TEST_F(HomeViewModelTest, KnowledgeCountsNotesGuidesAndLearnedWordsThatAreNotRetired)
{
    LearningState state;
    for (const LearnedItemStatus status :
         {LearnedItemStatus::active, LearnedItemStatus::trial, LearnedItemStatus::retired}) {
        state.items.push_back(learnedWith(status));
    }
    state.guides.push_back({LearningScope(InterfaceSurface::chat, QStringLiteral("en")), {}, services.now, {}});
    QSignalSpy changed(viewModel.get(), &HomeViewModel::knowledgeChanged);
    services.learning.replace(state);

    EXPECT_EQ(viewModel->learnedWordCount(), 2);
    EXPECT_EQ(viewModel->knowledgeCounts(), "0 notes \u00B7 1 style guide \u00B7 2 words");
    EXPECT_EQ(viewModel->recentKnowledge().size(), 3u) << "the retired item gives no event";
    EXPECT_GE(changed.count(), 1);

    for (int index = 0; index < 6; ++index) {
        state.items.push_back(learnedWith(LearnedItemStatus::active));
    }
    services.learning.replace(state);
    EXPECT_EQ(viewModel->knowledgeEvents().size(), HomeViewModel::knowledgeEventLimit);
}

TEST_F(HomeViewModelTest, TheWeekCountsDictationsPerDayWithTheBusiestAndAllWords)
{
    const PinnedTimeZone zone("Europe/Oslo");
    EXPECT_EQ(viewModel->weekTotal(), "0");
    EXPECT_EQ(viewModel->weekNoun(), "dictations");
    EXPECT_EQ(viewModel->mostActive(), "") << "no bullet and no busiest day for an empty week";

    for (int index = 0; index < 7; ++index) {
        services.dictate(QStringLiteral("one two"), index * 60);
    }
    const std::vector<WeeklyActivity::Day> days = viewModel->weeklyData();
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days.back(), (WeeklyActivity::Day {QStringLiteral("Wed"), 7}));
    for (std::size_t index = 0; index + 1 < days.size(); ++index) {
        EXPECT_EQ(days[index].count, 0);
    }
    EXPECT_EQ(viewModel->weekTotal(), "7");
    EXPECT_EQ(viewModel->mostActive(), "Most active: Wed");
    const QVariantList bars = viewModel->weekDays();
    EXPECT_EQ(bars.first().toMap().value("countLabel").toString(), "") << "no digits for an empty day";
    EXPECT_EQ(bars.first().toMap().value("barHeight").toDouble(), 8);
    EXPECT_EQ(bars.last().toMap().value("countLabel").toString(), "7");
    EXPECT_EQ(bars.last().toMap().value("barHeight").toDouble(), 120);

    services.dictate(QStringLiteral("yesterday"), 24 * 3600);
    EXPECT_EQ(viewModel->weekTotal(), "8");
    EXPECT_EQ(viewModel->weekNoun(), "dictations");
}

TEST_F(HomeViewModelTest, EightDictationsShowTheFiveNewestWithTheirFacts)
{
    for (int index = 0; index < 8; ++index) {
        services.dictate(QStringLiteral("dictation %1").arg(index), 3600 * (8 - index), 125.7);
    }
    RecentDictationList& rows = *viewModel->recentDictations();
    ASSERT_EQ(rows.rowCount(), RecentDictationList::limit);
    const auto field = [&](int row, RecentDictationList::Role role) {
        return rows.data(rows.index(row), role).toString();
    };
    EXPECT_EQ(field(0, RecentDictationList::textRole), "dictation 7");
    EXPECT_EQ(field(4, RecentDictationList::textRole), "dictation 3");
    EXPECT_EQ(field(0, RecentDictationList::ageRole), "1h ago");
    EXPECT_EQ(field(0, RecentDictationList::wordsRole), "2 words");
    EXPECT_EQ(field(0, RecentDictationList::durationRole), "2m 5s");
    EXPECT_TRUE(viewModel->hasHistory());
}

TEST_F(HomeViewModelTest, EachCopyShowsItsConfirmationForOneAndAHalfSecondsFromItsOwnPress)
{
    services.dictate(QStringLiteral("copy me"));
    RecentDictationList& rows = *viewModel->recentDictations();
    const auto copied = [&] { return rows.data(rows.index(0), RecentDictationList::copiedRole).toBool(); };

    QElapsedTimer clock;
    clock.start();
    rows.copy(0);
    EXPECT_TRUE(copied());
    QTest::qWait(1000);
    rows.copy(0);
    const qint64 secondPress = clock.elapsed();
    EXPECT_TRUE(copied());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !copied(); }, 5000));
    // The first press's reset ends it, half a second after the second press rather than 1.5 s.
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_LT(clock.elapsed() - secondPress, 1200);
    EXPECT_EQ(services.copied, QStringList({"copy me", "copy me"}));

    rows.copy(5);
    EXPECT_EQ(services.copied.size(), 2) << "a row outside the list copies nothing";
}

TEST_F(HomeViewModelTest, OnlyALaterChoiceOfSpeechModelStartsALoadAndFailuresAreIgnored)
{
    viewModel.reset();
    services.defaults.setValue(selectedModel, QStringLiteral("first"));
    const std::unique_ptr<HomeViewModel> shownLater = services.makeViewModel();
    QTest::qWait(0);
    EXPECT_TRUE(services.loads.isEmpty()) << "the model chosen before the page was shown";

    services.loadsFail = true;
    services.defaults.setValue(selectedModel, QStringLiteral("second"));
    services.defaults.setValue(selectedModel, QString());
    EXPECT_EQ(services.loads, QStringList({"second"})) << "an empty choice loads nothing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.loadsEnded == 1; }));
    EXPECT_EQ(shownLater->speechModel(), "Choose a model");
}

TEST_F(HomeViewModelTest, APageLeftWhileItsModelLoadsIsNotReachedByTheLoad)
{
    services.loadTime = std::chrono::milliseconds(200);
    services.defaults.setValue(selectedModel, QStringLiteral("chosen"));
    ASSERT_EQ(services.loads, QStringList({"chosen"}));
    viewModel.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return services.loadsEnded == 1; }));
}

TEST_F(HomeViewModelTest, ButtonsAskForADictationAndOpenTheirPages)
{
    QSignalSpy requested(&services.appSignals, &AppSignals::dashboardDictationRequested);
    viewModel->requestDictation();
    EXPECT_EQ(requested.count(), 1);

    const std::pair<std::function<void()>, SidebarItem> pages[] = {
        {[&] { viewModel->openWriting(); }, SidebarItem::writing},
        {[&] { viewModel->openHistory(); }, SidebarItem::history},
        {[&] { viewModel->openKnowledge(); }, SidebarItem::knowledge},
    };
    for (const auto& [press, page] : pages) {
        services.navigator.show(SidebarItem::home);
        press();
        EXPECT_EQ(services.navigator.selection(), page) << toRaw(page).toStdString();
    }
    EXPECT_EQ(services.navigator.knowledgeTab(), KnowledgeTab::overview);
    viewModel->openKnowledgeTab(QStringLiteral("style"));
    EXPECT_EQ(services.navigator.knowledgeTab(), KnowledgeTab::style);
    services.navigator.show(SidebarItem::home);
    viewModel->openKnowledgeTab(QStringLiteral("elsewhere"));
    EXPECT_EQ(services.navigator.selection(), SidebarItem::home) << "an unknown tab opens nothing";
}
