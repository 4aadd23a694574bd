#include "EnglishInUtc.h"
#include "KnowledgePageServices.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"

#include <QPointer>
#include <QQmlProperty>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Notes tab over a real knowledge store, shown as the Knowledge page shows it.
class KnowledgeNotesTabQmlTest : public QmlSceneFixture {
protected:
    void show() { loadPage(QStringLiteral("Views/Screens/Knowledge/KnowledgeNotesTab.qml"), tab.get()); }

    // An item of the scene or of the window's overlay, where questions are asked.
    QQuickItem* anywhere(const char* name) const { return itemNamed(window.contentItem(), QString::fromLatin1(name)); }

    // The question's button of that name, once the question has opened.
    QQuickItem* alertButton(const char* name) const
    {
        const bool opened = QTest::qWaitFor(
            [&] {
                QQuickItem* button = anywhere(name);
                return button && button->isVisible();
            },
            5000);
        QTest::qWait(300);
        return opened ? anywhere(name) : nullptr;
    }

    bool shows(const char* name) const
    {
        const QQuickItem* found = item(QString::fromLatin1(name));
        return found && found->isVisible();
    }

    void search(const QString& text)
    {
        QQuickItem* field = item(QStringLiteral("notesSearch"));
        ASSERT_TRUE(field);
        field->forceActiveFocus();
        QMetaObject::invokeMethod(field, "selectAll");
        QTest::keyClick(&window, Qt::Key_Backspace);
        for (const QChar character : text) {
            QTest::keyClick(&window, character.toLatin1());
        }
    }

    EnglishInUtc english;
    KnowledgePageServices services;
    std::unique_ptr<KnowledgeNotesTabModel> tab = services.makeNotesTab();
};

}

TEST_F(KnowledgeNotesTabQmlTest, AnOpenedNoteSearchedAwayAndShownAgainIsStillOpen)
{
    services.keep({services.note(KnowledgeKind::person, "Anna", "Leads design."),
                   services.note(KnowledgeKind::project, "Tarvik", "Builds the app.")});
    show();
    EXPECT_EQ(item(QStringLiteral("notesSummary"))->property("text").toString(), "2 notes");
    ASSERT_FALSE(shows("noteDetails"));
    click(item(QStringLiteral("noteToggle")));
    ASSERT_TRUE(shows("noteDetails"));
    EXPECT_TRUE(shows("noteEvidence")) << "a note without evidence says so when open";

    search(QStringLiteral("tarvik"));
    EXPECT_EQ(tab->search(), "tarvik");
    EXPECT_FALSE(item(QStringLiteral("notesSection-person")));
    EXPECT_FALSE(shows("noteDetails"));

    search(QStringLiteral("nobody"));
    EXPECT_TRUE(shows("notesNoMatch"));
    EXPECT_TRUE(shows("notesSearch")) << "the search stays so it can be cleared";

    search(QString());
    EXPECT_TRUE(shows("notesSection-person"));
    EXPECT_TRUE(shows("noteDetails")) << "Anna's note comes back open";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

// Each keystroke in the search moves only the rows it hides or shows: a note still shown keeps its
// row, open as it was, and the words the user selected in it stay selected as the notes change.
TEST_F(KnowledgeNotesTabQmlTest, SearchingKeepsTheRowsOfTheNotesStillShown)
{
    const KnowledgeEntry anna = services.note(KnowledgeKind::person, "Anna", "Leads design.");
    const KnowledgeEntry bob = services.note(KnowledgeKind::person, "Bob", "Runs the shop.");
    const KnowledgeEntry tarvik = services.note(KnowledgeKind::project, "Tarvik", "Builds the app.");
    services.keep({anna, bob, tarvik});
    show();
    click(item(QStringLiteral("noteToggle")));
    const QPointer<QQuickItem> annasText = item(QStringLiteral("noteText"));
    const QPointer<QQuickItem> people = item(QStringLiteral("notesSection-person"));
    ASSERT_TRUE(annasText && people);
    ASSERT_EQ(annasText->property("text").toString(), "Leads design.");

    search(QStringLiteral("an"));
    EXPECT_EQ(tab->search(), "an");
    EXPECT_FALSE(item(QStringLiteral("notesSection-project"))) << "Tarvik's note is searched away";
    ASSERT_TRUE(annasText) << "Anna's row stays through every keystroke";
    EXPECT_EQ(item(QStringLiteral("noteText")), annasText.data());
    EXPECT_EQ(item(QStringLiteral("notesSection-person")), people.data());
    EXPECT_TRUE(shows("noteDetails"));

    annasText->forceActiveFocus();
    QMetaObject::invokeMethod(annasText, "selectAll");
    services.keep({anna, bob, tarvik, services.note(KnowledgeKind::person, "Anders", "Plans the trips.")});
    ASSERT_TRUE(annasText);
    EXPECT_EQ(annasText->property("selectedText").toString(), "Leads design.");
    search(QString());
    ASSERT_TRUE(annasText);
    EXPECT_TRUE(shows("notesSection-project"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeNotesTabQmlTest, ASubjectWithMarkupIsShownAsWrittenAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/picture.png\">").arg(server.baseURL());
    services.keep({services.note(KnowledgeKind::person, markup, "<b>Leads</b> design.")});
    show();
    QQuickItem* subject = item(QStringLiteral("noteSubject"));
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->property("text").toString(), markup);
    EXPECT_EQ(QQmlProperty::read(subject, QStringLiteral("textFormat")).toInt(), 0) << "plain text";
    EXPECT_EQ(QQmlProperty::read(item(QStringLiteral("noteText")), QStringLiteral("textFormat")).toInt(), 0);
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().empty()) << "the picture is never fetched";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeNotesTabQmlTest, ForgettingAllNotesAsksAndOnlyTheConfirmationForgets)
{
    services.keep({services.note(KnowledgeKind::person, "Anna", "Leads design.")});
    show();
    click(item(QStringLiteral("forgetAllNotes")));
    EXPECT_TRUE(tab->asksToForget());
    QQuickItem* cancel = alertButton("alertCancel");
    ASSERT_TRUE(cancel);
    click(cancel);
    EXPECT_FALSE(tab->asksToForget());
    EXPECT_EQ(services.knowledgeForgotten, 0);

    click(item(QStringLiteral("forgetAllNotes")));
    QQuickItem* forget = alertButton("alertAction");
    ASSERT_TRUE(forget);
    click(forget);
    EXPECT_EQ(services.knowledgeForgotten, 1);
    EXPECT_TRUE(shows("notesEmptyState"));
    EXPECT_FALSE(shows("forgetAllNotes"));
    EXPECT_TRUE(shows("openWriting")) << "learning from typing is off";
    EXPECT_TRUE(shows("notesFooter"));
    click(item(QStringLiteral("openWriting")));
    EXPECT_EQ(services.navigator.selection(), SidebarItem::writing);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeNotesTabQmlTest, ThePageBuildsTheNotesTabAnewEachTimeTheUserComesToIt)
{
    services.keep({services.note(KnowledgeKind::person, "Anna", "Leads design.")});
    services.navigator.showKnowledge(KnowledgeTab::notes);
    const std::unique_ptr<KnowledgeViewModel> page = services.makeViewModel();
    loadPage(QStringLiteral("Views/Screens/Knowledge/KnowledgePage.qml"), page.get());
    click(item(QStringLiteral("noteToggle")));
    ASSERT_TRUE(shows("noteDetails"));

    click(item(QStringLiteral("page-tab-words")));
    QTest::qWait(50);
    EXPECT_FALSE(item(QStringLiteral("noteDetails")));
    click(item(QStringLiteral("page-tab-notes")));
    ASSERT_TRUE(shows("notesSection-person"));
    EXPECT_FALSE(shows("noteDetails")) << "a new tab starts with every note closed";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}
