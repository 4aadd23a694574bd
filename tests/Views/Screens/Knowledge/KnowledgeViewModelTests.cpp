#include "KnowledgePageServices.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(KnowledgeViewModel, TheChosenTabIsKeptByTheNavigatorForTheNextVisit)
{
    KnowledgePageServices services;
    auto page = services.makeViewModel();
    ASSERT_TRUE(page->overviewTab());
    page->selectTab(QStringLiteral("style"));
    ASSERT_TRUE(page->styleTab());
    EXPECT_FALSE(page->overviewTab());

    page = services.makeViewModel();
    EXPECT_TRUE(page->styleTab());
    EXPECT_EQ(page->tab(), "style");

    page->selectTab(QStringLiteral("Style"));
    EXPECT_TRUE(page->styleTab()) << "only the exact raw values name a tab";
}

TEST(KnowledgeViewModel, OpeningTheWordsTabFromElsewhereSwitchesAtOnce)
{
    KnowledgePageServices services;
    auto page = services.makeViewModel();
    QSignalSpy switched(page.get(), &KnowledgeViewModel::tabChanged);
    services.navigator.showKnowledge(KnowledgeTab::words);
    EXPECT_EQ(switched.count(), 1);
    EXPECT_TRUE(page->wordsTab());
    EXPECT_FALSE(page->overviewTab());
    EXPECT_EQ(services.navigator.selection(), SidebarItem::knowledge);

    services.navigator.showKnowledge(KnowledgeTab::words);
    EXPECT_EQ(switched.count(), 1) << "the same tab again is not made anew";
}

TEST(KnowledgeViewModel, LeavingTheNotesTabClearsItsSearch)
{
    KnowledgePageServices services;
    auto page = services.makeViewModel();
    page->selectTab(QStringLiteral("notes"));
    ASSERT_TRUE(page->notesTab());
    page->notesTab()->setSearch(QStringLiteral("anna"));

    page->selectTab(QStringLiteral("words"));
    page->selectTab(QStringLiteral("notes"));
    ASSERT_TRUE(page->notesTab());
    EXPECT_EQ(page->notesTab()->search(), "");
}

TEST(KnowledgeViewModel, EveryTimeThePageComesIntoSightTheConnectionIsRefreshed)
{
    KnowledgePageServices services;
    auto page = services.makeViewModel();
    const int before = services.rewriting.accessibilityReads;
    page->setShown(true);
    EXPECT_EQ(services.rewriting.accessibilityReads, before + 1);
    page->setShown(true);
    EXPECT_EQ(services.rewriting.accessibilityReads, before + 1);
    page->setShown(false);
    page->setShown(true);
    EXPECT_EQ(services.rewriting.accessibilityReads, before + 2);
}
