#include "EnglishInUtc.h"
#include "KnowledgePageServices.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"

#include <QQmlProperty>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Words tab over a real learning store, shown as the Knowledge page shows it.
class KnowledgeWordsTabQmlTest : public QmlSceneFixture {
protected:
    void show() { loadPage(QStringLiteral("Views/Screens/Knowledge/KnowledgeWordsTab.qml"), tab.get()); }

    // The item of that name inside the group of words no longer used.
    QQuickItem* retiredRowItem(const char* name) const
    {
        return itemNamed(item(QStringLiteral("retiredRows")), QString::fromLatin1(name));
    }

    bool shows(const char* name) const
    {
        const QQuickItem* found = item(QString::fromLatin1(name));
        return found && found->isVisible();
    }

    EnglishInUtc english;
    KnowledgePageServices services;
    std::unique_ptr<KnowledgeWordsTabModel> tab = services.makeWordsTab();
};

}

TEST_F(KnowledgeWordsTabQmlTest, AnOpenedGroupHidesWithItsLastItemAndComesBackOpenWithTheNextRetired)
{
    const LearnedItem retired =
        services.learned(LearnedItemKind::term, "ada", "Ada", LearnedItemStatus::retired, 7 * 86400);
    const LearnedItem inUse =
        services.learned(LearnedItemKind::correction, "tar vick", "Tarvik", LearnedItemStatus::active, 60);
    services.learn({retired, inUse});
    show();
    ASSERT_TRUE(shows("retiredGroup"));
    EXPECT_FALSE(shows("retiredRows")) << "the group starts closed";
    EXPECT_EQ(item(QStringLiteral("retiredTitle"))->property("text").toString(), "No longer used (1)");

    click(item(QStringLiteral("retiredToggle")));
    EXPECT_TRUE(tab->showRetired());
    ASSERT_TRUE(shows("retiredRows"));
    click(retiredRowItem("learnedForget"));
    EXPECT_EQ(services.learning.state().items.size(), 1u) << "the retired item is forgotten";
    EXPECT_FALSE(shows("retiredGroup"));

    click(item(QStringLiteral("learnedRemove")));
    EXPECT_FALSE(shows("correctionsTitle")) << "the section left with its last correction";
    EXPECT_TRUE(shows("retiredGroup"));
    EXPECT_TRUE(shows("retiredRows")) << "the group returns as the user left it";
    EXPECT_EQ(retiredRowItem("learnedWritten")->property("text").toString(), "Tarvik");
    EXPECT_EQ(retiredRowItem("learnedNote")->property("text").toString(), "Removed by you.");
    EXPECT_TRUE(shows("wordsFooter"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeWordsTabQmlTest, WithNothingLearnedTheTabShowsTheEmptyStateTheNoticeAndTheFooter)
{
    show();
    EXPECT_TRUE(shows("wordsEmptyState"));
    EXPECT_TRUE(shows("learningOffNotice"));
    EXPECT_TRUE(shows("wordsFooter"));
    EXPECT_FALSE(shows("correctionsTitle"));
    EXPECT_FALSE(shows("spellingsTitle"));
    EXPECT_FALSE(shows("retiredGroup"));

    click(item(QStringLiteral("learningOffTurnOn")));
    EXPECT_EQ(services.rewriting.model->learning().choice, std::optional<bool>(true));
    EXPECT_FALSE(shows("learningOffNotice"));
    click(item(QStringLiteral("openDictionary")));
    EXPECT_EQ(services.navigator.selection(), SidebarItem::dictionary);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeWordsTabQmlTest, ALearnedWordWithMarkupIsShownAsWrittenAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/picture.png\">").arg(server.baseURL());
    services.learn({services.learned(LearnedItemKind::correction, "<b>heard</b>", markup, LearnedItemStatus::trial)});
    show();
    QQuickItem* written = item(QStringLiteral("learnedWritten"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->property("text").toString(), markup);
    EXPECT_EQ(QQmlProperty::read(written, QStringLiteral("textFormat")).toInt(), 0) << "plain text";
    EXPECT_EQ(item(QStringLiteral("learnedHeard"))->property("text").toString(), "<b>heard</b>");
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().empty()) << "the picture is never fetched";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeWordsTabQmlTest, ThePageBuildsTheWordsTabAnewEachTimeTheUserComesToIt)
{
    services.learn({services.learned(LearnedItemKind::term, "ada", "Ada", LearnedItemStatus::retired, 60)});
    services.navigator.showKnowledge(KnowledgeTab::words);
    const std::unique_ptr<KnowledgeViewModel> page = services.makeViewModel();
    loadPage(QStringLiteral("Views/Screens/Knowledge/KnowledgePage.qml"), page.get());
    click(item(QStringLiteral("retiredToggle")));
    ASSERT_TRUE(shows("retiredRows"));

    click(item(QStringLiteral("page-tab-style")));
    EXPECT_EQ(services.navigator.knowledgeTab(), KnowledgeTab::style);
    QTest::qWait(50);
    EXPECT_FALSE(item(QStringLiteral("retiredGroup"))) << "the Words tab is gone with its view model";

    click(item(QStringLiteral("page-tab-words")));
    ASSERT_TRUE(shows("retiredGroup"));
    EXPECT_FALSE(shows("retiredRows")) << "a new tab starts with the group closed";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}
