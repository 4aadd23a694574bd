#include "EnglishInUtc.h"
#include "KnowledgePageServices.h"
#include "Support/QmlSceneFixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Knowledge page over services of its own and the fixture's navigator.
class KnowledgePageQmlTest : public QmlSceneFixture {
protected:
    void open()
    {
        page = services.makeViewModel(&navigator);
        loadPage(QStringLiteral("Views/Screens/Knowledge/KnowledgePage.qml"), page.get());
    }

    EnglishInUtc english;
    KnowledgePageServices services;
    std::unique_ptr<KnowledgeViewModel> page;
};

}

TEST_F(KnowledgePageQmlTest, ComingIntoSightRefreshesTheConnectionOnce)
{
    const int before = services.rewriting.accessibilityReads;
    open();
    EXPECT_TRUE(page->isShown());
    EXPECT_EQ(services.rewriting.accessibilityReads, before + 1);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgePageQmlTest, EveryTabShowsTheExportButtonAndItExportsTheKnowledge)
{
    open();
    const std::vector<std::pair<QString, QString>> tabs = {
        {"overview", "overviewColumn"}, {"notes", "notesFooter"}, {"style", "styleColumn"}, {"words", "wordsFooter"}};
    int exports = 0;
    for (const auto& [tab, content] : tabs) {
        SCOPED_TRACE(tab.toStdString());
        click(item(QStringLiteral("page-tab-") + tab));
        ASSERT_EQ(page->tab(), tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return item(content) != nullptr; }, 2000));
        QQuickItem* button = item(QStringLiteral("knowledgeExport"));
        ASSERT_TRUE(button);
        EXPECT_EQ(accessibleName(button), "Export Knowledge to a file");
        click(button);
        EXPECT_EQ(services.exports, ++exports);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}
