#include "Models/SetupGuideProgress.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/SidebarGroup.h"

#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

namespace {

class AppNavigatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::pair<void (AppNavigator::*)(), const char*> fields[] = {
            {&AppNavigator::selectionChanged, "selection"},
            {&AppNavigator::modelsTabChanged, "modelsTab"},
            {&AppNavigator::settingsTabChanged, "settingsTab"},
            {&AppNavigator::knowledgeTabChanged, "knowledgeTab"},
            {&AppNavigator::historyFocusChanged, "historyFocus"},
            {&AppNavigator::showsSetupGuideChanged, "showsSetupGuide"},
        };
        for (const auto& [signal, name] : fields) {
            QObject::connect(&navigator, signal, &navigator,
                             [this, name = std::string(name)] { assigned.push_back(name); });
        }
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    AppNavigator navigator {defaults};
    std::vector<std::string> assigned;
};

}

TEST_F(AppNavigatorTest, StartsOnHomeWithEveryTabAtItsFirstValueAndNothingOpen)
{
    EXPECT_EQ(navigator.selection(), SidebarItem::home);
    EXPECT_EQ(navigator.modelsTab(), ModelsTab::speech);
    EXPECT_EQ(navigator.settingsTab(), SettingsTab::general);
    EXPECT_EQ(navigator.knowledgeTab(), KnowledgeTab::overview);
    EXPECT_FALSE(navigator.historyFocus());
    EXPECT_FALSE(navigator.showsSetupGuide());
}

TEST_F(AppNavigatorTest, EachOperationSetsTheTabOrFocusBeforeTheSelection)
{
    navigator.show(SidebarItem::statistics);
    EXPECT_EQ(navigator.selection(), SidebarItem::statistics);
    navigator.showKnowledge(KnowledgeTab::words);
    EXPECT_EQ(navigator.knowledgeTab(), KnowledgeTab::words);
    EXPECT_EQ(navigator.selection(), SidebarItem::knowledge);
    navigator.showModels(ModelsTab::writing);
    EXPECT_EQ(navigator.modelsTab(), ModelsTab::writing);
    EXPECT_EQ(navigator.selection(), SidebarItem::models);
    navigator.showSettings(SettingsTab::privacy);
    EXPECT_EQ(navigator.settingsTab(), SettingsTab::privacy);
    EXPECT_EQ(navigator.selection(), SidebarItem::settings);
    const QUuid dictation = QUuid::createUuid();
    navigator.showHistory(dictation);
    EXPECT_EQ(navigator.historyFocus(), dictation);
    EXPECT_EQ(navigator.selection(), SidebarItem::history);
    // The same dictation again, on the page already shown, still sets the focus.
    navigator.showHistory(dictation);

    EXPECT_EQ(
        assigned,
        (std::vector<std::string> {"selection", "knowledgeTab", "selection", "modelsTab", "selection", "settingsTab",
                                   "selection", "historyFocus", "selection", "historyFocus", "selection"}));
}

TEST_F(AppNavigatorTest, ShowingTheSetupGuideRecordsTheReminderDismissedBeforeOpeningAndAgainWhenOpen)
{
    std::vector<qint64> storedWhenOpened;
    QObject::connect(&navigator, &AppNavigator::showsSetupGuideChanged, &navigator, [&] {
        storedWhenOpened.push_back(defaults.integerValue(SetupGuideProgress::reminderDismissedVersionKey));
    });

    navigator.showSetupGuide();
    defaults.remove(SetupGuideProgress::reminderDismissedVersionKey);
    navigator.showSetupGuide();

    EXPECT_EQ(storedWhenOpened, (std::vector<qint64> {1, 1}));
    EXPECT_TRUE(navigator.showsSetupGuide());
    EXPECT_EQ(assigned, (std::vector<std::string> {"showsSetupGuide", "showsSetupGuide"}));
}

TEST_F(AppNavigatorTest, ViewsWriteFieldsByRawValueAndATitleThatNamesNoPageChangesNothing)
{
    navigator.setSelectionRaw(QStringLiteral("Transcribe a file"));
    EXPECT_EQ(navigator.selection(), SidebarItem::transcribeAudio);
    navigator.setSelectionRaw(QStringLiteral("transcribe a file"));
    EXPECT_EQ(navigator.selection(), SidebarItem::transcribeAudio);
    navigator.setSelectionRaw(QString());
    EXPECT_FALSE(navigator.selection());
    EXPECT_EQ(navigator.selectionRaw(), QString());

    navigator.setSettingsTabRaw(QStringLiteral("language"));
    navigator.setSettingsTabRaw(QStringLiteral("Speech & microphone"));
    EXPECT_EQ(navigator.settingsTab(), SettingsTab::language);
}

TEST(PageEnumerationTest, RawValuesMatchExactlyAndAnyOtherLetterCaseGivesNone)
{
    for (const SidebarItem item : allSidebarItems) {
        EXPECT_EQ(fromRaw<SidebarItem>(toRaw(item)), item);
        EXPECT_FALSE(fromRaw<SidebarItem>(toRaw(item).toLower())) << toRaw(item).toStdString();
    }
    EXPECT_FALSE(fromRaw<SidebarItem>(QStringLiteral("Transcribe  a file")));
    const auto roundTrips = [](const auto& cases) {
        for (const auto tab : cases) {
            using Tab = std::decay_t<decltype(tab)>;
            EXPECT_EQ(fromRaw<Tab>(toRaw(tab)), tab);
            EXPECT_FALSE(fromRaw<Tab>(toRaw(tab).toUpper())) << toRaw(tab).toStdString();
            EXPECT_FALSE(fromRaw<Tab>(title(tab))) << title(tab).toStdString();
        }
    };
    roundTrips(allKnowledgeTabs);
    roundTrips(allModelsTabs);
    roundTrips(allSettingsTabs);
}

TEST(PageEnumerationTest, TheSidebarGroupsHoldEveryPageOnceInSidebarOrder)
{
    std::vector<SidebarItem> shown;
    for (const SidebarGroup group : navigationSidebarGroups) {
        const std::vector<SidebarItem> rows = items(group);
        shown.insert(shown.end(), rows.begin(), rows.end());
    }
    const std::vector<SidebarItem> below = items(SidebarGroup::app);
    shown.insert(shown.end(), below.begin(), below.end());
    EXPECT_EQ(shown, std::vector<SidebarItem>(allSidebarItems.begin(), allSidebarItems.end()));
}
