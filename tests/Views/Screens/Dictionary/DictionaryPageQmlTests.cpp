#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Views/Screens/Dictionary/DictionaryEntryEditorModel.h"
#include "Views/Screens/Dictionary/DictionaryPageServices.h"

#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <string_view>

namespace {

const QString dictionaryPageFile = QStringLiteral("Views/Screens/Dictionary/DictionaryPage.qml");

// The Dictionary page over a real dictionary in a temporary folder, in an active window so that
// keys reach its fields.
class DictionaryPageTest : public QmlSceneFixture {
protected:
    void show()
    {
        loadPage(dictionaryPageFile, &services.viewModel);
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }

    QQuickItem* overlayItem(const QString& name) const { return itemNamed(window.contentItem(), name); }
    QQuickItem* editorItem(const QString& name) const
    {
        return QTest::qWaitFor([&] { return overlayItem(name) && overlayItem(name)->isVisible(); }, 5000)
            ? overlayItem(name)
            : nullptr;
    }
    QQuickItem* card(const QString& trigger) const { return item(QStringLiteral("rule-") + trigger); }

    void clickAt(QQuickItem* target, QPointF point)
    {
        ASSERT_TRUE(target);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, target->mapToScene(point).toPoint());
    }
    void hover(QQuickItem* target)
    {
        const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseMove(&window, centre);
    }

    DictionaryPageServices services;
};

}

TEST_F(DictionaryPageTest, WithoutRulesThePageInvitesTheFirstOne)
{
    show();
    EXPECT_FALSE(item(QStringLiteral("ruleCount"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("explainer"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("emptyState"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("ruleList"))->isVisible());

    services.dictionary.addEntry(QStringLiteral("my email"), QStringLiteral("name@example.com"), true);
    EXPECT_EQ(item(QStringLiteral("ruleCount"))->property("text").toString(), QStringLiteral("1 rule"));
    EXPECT_TRUE(item(QStringLiteral("ruleCount"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("emptyState"))->isVisible());
    EXPECT_TRUE(card(QStringLiteral("my email")));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(DictionaryPageTest, AddRuleOpensEmptyFieldsAndOnlyTheSaveButtonSaves)
{
    services.dictionary.addEntry(QStringLiteral("older"), QStringLiteral("rule"), false);
    show();
    click(card(QStringLiteral("older")));
    ASSERT_TRUE(editorItem(QStringLiteral("editorTitle")));
    EXPECT_EQ(overlayItem(QStringLiteral("editorTitle"))->property("text").toString(), QStringLiteral("Edit Rule"));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !services.viewModel.editor(); }, 5000)) << "Escape closes";

    click(item(QStringLiteral("addRule")));
    QQuickItem* trigger = editorItem(QStringLiteral("editorTrigger"));
    ASSERT_TRUE(trigger);
    EXPECT_EQ(overlayItem(QStringLiteral("editorTitle"))->property("text").toString(), QStringLiteral("New Rule"));
    EXPECT_EQ(trigger->property("text").toString(), QString());
    EXPECT_EQ(overlayItem(QStringLiteral("editorReplacement"))->property("text").toString(), QString());
    EXPECT_TRUE(overlayItem(QStringLiteral("editorWholeWord"))->property("checked").toBool());
    EXPECT_FALSE(overlayItem(QStringLiteral("editorSave"))->isEnabled());

    click(trigger);
    for (const char key : std::string_view("my email")) {
        QTest::keyClick(&window, key);
    }
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_TRUE(services.viewModel.editor()) << "Return saves nothing";
    EXPECT_EQ(services.dictionary.entries().size(), 1);
    ASSERT_TRUE(overlayItem(QStringLiteral("editorSave"))->isEnabled());

    click(overlayItem(QStringLiteral("editorSave")));
    ASSERT_EQ(services.dictionary.entries().size(), 2);
    EXPECT_EQ(services.dictionary.entries().front().trigger, QStringLiteral("my email"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !overlayItem(QStringLiteral("editorTitle")); }, 5000));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(DictionaryPageTest, AClickOnTheSwitchOrTrashDoesOnlyThatAndElsewhereEditsOnce)
{
    services.dictionary.addEntry(QStringLiteral("brb"), QStringLiteral("be right back"), true);
    show();
    QQuickItem* rule = card(QStringLiteral("brb"));
    ASSERT_TRUE(rule);
    QQuickItem* toggle = rule->findChild<QQuickItem*>(QStringLiteral("ruleSwitch"));

    click(toggle);
    EXPECT_FALSE(services.dictionary.entries().front().isEnabled);
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_FALSE(services.viewModel.editor()) << "the switch edits nothing";
    click(toggle);
    EXPECT_TRUE(services.dictionary.entries().front().isEnabled);
    services.dictionary.setEnabled(false, services.dictionary.entries().front().id);
    EXPECT_FALSE(toggle->property("checked").toBool()) << "the switch follows the rule after a click";

    hover(rule);
    QQuickItem* trash = rule->findChild<QQuickItem*>(QStringLiteral("ruleDelete"));
    QQuickItem* actions = rule->findChild<QQuickItem*>(QStringLiteral("ruleActions"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash->isVisible() && actions->width() == 56; }, 5000));
    click(trash);
    EXPECT_TRUE(services.viewModel.isConfirmingDeletion());
    EXPECT_FALSE(services.viewModel.editor()) << "trash only deletes";
    ASSERT_TRUE(editorItem(QStringLiteral("alertCancel")));
    EXPECT_EQ(overlayItem(QStringLiteral("alertMessage"))->property("text").toString(),
              QStringLiteral("\u201Cbrb\u201D will no longer be replaced."));
    click(overlayItem(QStringLiteral("alertCancel")));
    EXPECT_FALSE(services.viewModel.isConfirmingDeletion());
    EXPECT_EQ(services.dictionary.entries().size(), 1);

    QSignalSpy opened(&services.viewModel, &DictionaryViewModel::editorChanged);
    clickAt(rule->findChild<QQuickItem*>(QStringLiteral("ruleTrigger")), {2, 2});
    ASSERT_TRUE(services.viewModel.editor());
    EXPECT_EQ(opened.count(), 1) << "one click edits once";
    EXPECT_EQ(services.viewModel.editor()->trigger(), QStringLiteral("brb"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(DictionaryPageTest, AMarkupTriggerIsShownAsTypedAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/picture.png\">").arg(server.baseURL());
    services.dictionary.addEntry(markup, QStringLiteral("<b>bold</b>"), true);
    show();
    QQuickItem* shown = item(QStringLiteral("ruleTrigger"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("text").toString(), markup);
    EXPECT_EQ(QQmlProperty::read(shown, QStringLiteral("textFormat")).toInt(), 0) << "plain text";
    EXPECT_EQ(item(QStringLiteral("ruleReplacement"))->property("text").toString(), QStringLiteral("<b>bold</b>"));
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().empty()) << "the picture is never fetched";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(DictionaryPageTest, OpenKnowledgeLeavesForTheWordsTab)
{
    show();
    click(item(QStringLiteral("openKnowledge")));
    EXPECT_EQ(services.navigator.selection(), SidebarItem::knowledge);
    EXPECT_EQ(services.navigator.knowledgeTab(), KnowledgeTab::words);
}
