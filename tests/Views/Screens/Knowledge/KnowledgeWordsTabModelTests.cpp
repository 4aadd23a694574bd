#include "EnglishInUtc.h"
#include "KnowledgePageServices.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class KnowledgeWordsTabModelTest : public testing::Test {
protected:
    QString idOf(const LearnedItem& item) const { return item.id.toString(QUuid::WithoutBraces); }

    std::optional<LearnedItem> stored(const LearnedItem& item) const
    {
        for (const LearnedItem& candidate : services.learning.state().items) {
            if (candidate.id == item.id) {
                return candidate;
            }
        }
        return std::nullopt;
    }

    static QStringList column(const QVariantList& rows, const char* key)
    {
        QStringList values;
        for (const QVariant& row : rows) {
            values.append(row.toMap().value(QString::fromLatin1(key)).toString());
        }
        return values;
    }

    EnglishInUtc english;
    KnowledgePageServices services;
    std::unique_ptr<KnowledgeWordsTabModel> tab = services.makeWordsTab();
};

}

TEST_F(KnowledgeWordsTabModelTest, ListsCorrectionsAndSpellingsInUseBeforeOnTrialAndTheRetiredInTheirGroup)
{
    EXPECT_TRUE(tab->isEmpty());
    QSignalSpy changed(tab.get(), &KnowledgeWordsTabModel::itemsChanged);
    services.learn({
        services.learned(LearnedItemKind::correction, "tar vick", "Tarvik", LearnedItemStatus::trial, 60),
        services.learned(LearnedItemKind::correction, "kel mora", "Kelmora", LearnedItemStatus::active, 86400),
        services.learned(LearnedItemKind::term, "oslo", "Oslo", LearnedItemStatus::active, 3600),
        services.learned(LearnedItemKind::term, "ada", "Ada", LearnedItemStatus::retired, 7 * 86400),
        services.learned(LearnedItemKind::correction, "rubarb", "rhubarb", LearnedItemStatus::retired, 60),
    });
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(tab->isEmpty());

    const QVariantList corrections = tab->corrections();
    EXPECT_EQ(column(corrections, "written"), QStringList({"Kelmora", "Tarvik"}));
    EXPECT_EQ(column(corrections, "heard"), QStringList({"kel mora", "tar vick"}));
    EXPECT_EQ(column(corrections, "badgeTitle"), QStringList({"In use", "On trial"}));
    const QVariantMap first = corrections.first().toMap();
    EXPECT_EQ(first.value("evidence").toString(),
              QStringLiteral("Seen in 0 dictations on 0 days \u00B7 from your edits \u00B7 last seen yesterday"));
    EXPECT_TRUE(first.value("showsHeard").toBool());
    EXPECT_TRUE(first.value("offersMakeRule").toBool());
    EXPECT_TRUE(first.value("offersRemove").toBool());
    EXPECT_FALSE(first.value("offersForget").toBool());

    const QVariantMap spelling = tab->spellings().first().toMap();
    EXPECT_EQ(spelling.value("written").toString(), "Oslo");
    EXPECT_FALSE(spelling.value("showsHeard").toBool()) << "a spelling shows its written form alone";
    EXPECT_EQ(spelling.value("heard").toString(), "");
    EXPECT_FALSE(spelling.value("offersMakeRule").toBool());
    EXPECT_TRUE(spelling.value("offersRemove").toBool());
    EXPECT_FALSE(spelling.value("offersForget").toBool());

    const QVariantList retired = tab->retired();
    EXPECT_EQ(column(retired, "written"), QStringList({"rhubarb", "Ada"})) << "the latest retired first";
    EXPECT_EQ(column(retired, "badgeTitle"), QStringList({"Not used", "Not used"}));
    const QVariantMap retiredRow = retired.first().toMap();
    EXPECT_FALSE(retiredRow.value("offersMakeRule").toBool());
    EXPECT_FALSE(retiredRow.value("offersRemove").toBool());
    EXPECT_TRUE(retiredRow.value("offersForget").toBool());
    EXPECT_EQ(tab->retiredTitle(), "No longer used (2)");
}

TEST_F(KnowledgeWordsTabModelTest, RowActionsReachTheStoreWithTheTimeTheyArePressed)
{
    const LearnedItem misheard =
        services.learned(LearnedItemKind::correction, "tar vick", "Tarvik", LearnedItemStatus::active, 86400);
    const LearnedItem ruled =
        services.learned(LearnedItemKind::correction, "kel mora", "Kelmora", LearnedItemStatus::trial, 86400);
    const LearnedItem spelling = services.learned(LearnedItemKind::term, "oslo", "Oslo", LearnedItemStatus::active, 60);
    services.learn({misheard, ruled, spelling});
    services.now = services.now.addSecs(90);

    tab->remove(idOf(misheard));
    ASSERT_TRUE(stored(misheard));
    EXPECT_EQ(stored(misheard)->status, LearnedItemStatus::retired);
    EXPECT_EQ(stored(misheard)->retiredReason, "Removed by you.");
    EXPECT_EQ(stored(misheard)->updatedAt, services.now);
    EXPECT_EQ(tab->retiredTitle(), "No longer used (1)");

    tab->makeRule(idOf(ruled));
    ASSERT_EQ(services.dictionary.entries().size(), 1);
    EXPECT_EQ(services.dictionary.entries().first().trigger, "kel mora");
    EXPECT_EQ(services.dictionary.entries().first().replacement, "Kelmora");
    EXPECT_EQ(stored(ruled)->retiredReason, "Now one of your dictionary rules.");
    EXPECT_EQ(stored(ruled)->updatedAt, services.now);
    EXPECT_EQ(column(tab->corrections(), "written"), QStringList()) << "both corrections left their section";
    EXPECT_EQ(tab->retiredTitle(), "No longer used (2)");

    tab->remove(idOf(spelling));
    EXPECT_EQ(tab->retiredTitle(), "No longer used (3)");
    tab->forget(idOf(spelling));
    EXPECT_FALSE(stored(spelling)) << "forgetting deletes the item";
    EXPECT_EQ(tab->retiredTitle(), "No longer used (2)");

    tab->forget(QStringLiteral("not an id"));
    tab->remove(QUuid::createUuid().toString(QUuid::WithoutBraces));
    EXPECT_EQ(services.learning.state().items.size(), 2u) << "an unknown id changes nothing";
}

TEST_F(KnowledgeWordsTabModelTest, TheNoticeShowsWhileLearningIsOffAndTurnOnRecordsTheUsersChoice)
{
    ASSERT_FALSE(services.rewriting.model->configuration().hasSelectedRefinementModel());
    EXPECT_TRUE(tab->showsLearningOffNotice()) << "off by default without a rewriting model";
    QSignalSpy settings(tab.get(), &KnowledgeWordsTabModel::settingsChanged);

    tab->turnOnLearning();
    EXPECT_EQ(services.rewriting.model->learning().choice, std::optional<bool>(true));
    EXPECT_EQ(LearningSettings::load(services.rewriting.defaults).choice, std::optional<bool>(true)) << "saved";
    EXPECT_FALSE(tab->showsLearningOffNotice());
    EXPECT_GE(settings.count(), 1);

    services.rewriting.model->setLearningEnabled(false);
    EXPECT_TRUE(tab->showsLearningOffNotice());
}

TEST_F(KnowledgeWordsTabModelTest, OpenDictionaryShowsTheDictionaryPage)
{
    tab->openDictionary();
    EXPECT_EQ(services.navigator.selection(), SidebarItem::dictionary);
}

TEST_F(KnowledgeWordsTabModelTest, TheRetiredGroupIsClosedInEachNewTabAndKeepsItsStateMeanwhile)
{
    QSignalSpy toggled(tab.get(), &KnowledgeWordsTabModel::showRetiredChanged);
    EXPECT_FALSE(tab->showRetired());
    tab->setShowRetired(true);
    tab->setShowRetired(true);
    EXPECT_EQ(toggled.count(), 1);

    services.navigator.showKnowledge(KnowledgeTab::words);
    const std::unique_ptr<KnowledgeViewModel> page = services.makeViewModel();
    ASSERT_TRUE(page->wordsTab());
    EXPECT_EQ(page->tab(), "words");
    page->wordsTab()->setShowRetired(true);
    KnowledgeWordsTabModel* shown = page->wordsTab();

    QSignalSpy tabChanged(page.get(), &KnowledgeViewModel::tabChanged);
    page->selectTab(QStringLiteral("words"));
    EXPECT_EQ(page->wordsTab(), shown) << "choosing the tab shown keeps it as it is";
    page->selectTab(QStringLiteral("Words"));
    EXPECT_EQ(services.navigator.knowledgeTab(), KnowledgeTab::words) << "no tab has that raw value";

    page->selectTab(QStringLiteral("style"));
    EXPECT_EQ(page->tab(), "style");
    EXPECT_EQ(page->wordsTab(), nullptr);
    services.navigator.showKnowledge(KnowledgeTab::words);
    ASSERT_TRUE(page->wordsTab());
    EXPECT_FALSE(page->wordsTab()->showRetired()) << "the group starts closed in a new tab";
    EXPECT_EQ(tabChanged.count(), 2);
}
