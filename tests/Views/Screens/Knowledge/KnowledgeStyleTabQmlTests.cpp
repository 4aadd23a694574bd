#include "EnglishInUtc.h"
#include "KnowledgePageServices.h"
#include "Services/Learning/HandBuiltStyle.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"

#include <QQmlProperty>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Style tab shown as the Knowledge page shows it, over the real learning store, style
// learning and rewriting settings, with a local model rewriting and text near the cursor on.
class KnowledgeStyleTabQmlTest : public QmlSceneFixture {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(services->cancelStyleLearning());
        QmlSceneFixture::TearDown();
    }

    std::vector<LearningSample> chatDictations() const
    {
        return KnowledgePageServices::keptDictations(chat, 6,
                                                     QDateTime(QDate(2026, 3, 18), QTime(9, 0), QTimeZone::utc()));
    }

    void open(const std::vector<LearningSample>& kept = {})
    {
        services = std::make_unique<KnowledgePageServices>(kept, KnowledgePageServices::localRewriting());
        WritingContextSettings context = services->rewriting.model->writingContext();
        context.isEnabled = true;
        services->rewriting.model->setWritingContext(context);
    }

    void show()
    {
        tab = services->makeStyleTab();
        loadPage(QStringLiteral("Views/Screens/Knowledge/KnowledgeStyleTab.qml"), tab.get(), QSize(960, 1600));
    }

    void keepGuide(const LearningScope& scope, const QStringList& notes)
    {
        services->learning.setGuide(notes, StyleGuideCheck {4, 12.5, 8}, scope, services->now);
    }

    bool shows(QQuickItem* found) const { return found && found->isVisible(); }
    bool shows(const QString& name) const { return shows(item(name)); }
    QQuickItem* in(const QString& parent, const QString& name) const
    {
        QQuickItem* found = item(parent);
        return found ? itemNamed(found, name) : nullptr;
    }
    QQuickItem* inCard(const LearningScope& scope, const QString& name) const
    {
        return in(QStringLiteral("scopeCard-") + scope.id(), name);
    }
    // Whether the window shows the item of that name, popups included, within a few seconds.
    bool waitFor(const QString& name)
    {
        return QTest::qWaitFor([&] { return shows(anywhere(name)); }, 5000);
    }

    EnglishInUtc english;
    const LearningScope chat {InterfaceSurface::chat, QStringLiteral("en")};
    const LearningScope document {InterfaceSurface::document, QStringLiteral("en")};
    std::unique_ptr<KnowledgePageServices> services;
    std::unique_ptr<KnowledgeStyleTabModel> tab;
};

}

TEST_F(KnowledgeStyleTabQmlTest, TheContextSwitchStaysOffUntilTheUserAllows)
{
    open();
    show();
    QQuickItem* toggle = in(QStringLiteral("contextRow"), QStringLiteral("switch"));
    ASSERT_TRUE(shows(toggle));
    EXPECT_FALSE(shows(QStringLiteral("openPrivacySettings")));

    click(toggle);
    ASSERT_TRUE(waitFor(QStringLiteral("alertDecline")));
    EXPECT_FALSE(toggle->property("checked").toBool()) << "the switch shows what is stored";
    QTest::qWait(300);
    click(anywhere(QStringLiteral("alertDecline")));
    EXPECT_FALSE(tab->asksContextConsent());
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_EQ(services->rewriting.model->learning().contextGrant, std::nullopt);

    click(toggle);
    ASSERT_TRUE(waitFor(QStringLiteral("alertAllow")));
    QTest::qWait(300);
    click(anywhere(QStringLiteral("alertAllow")));
    EXPECT_TRUE(services->rewriting.model->learning().contextGrant.has_value());
    EXPECT_TRUE(toggle->property("checked").toBool());

    click(toggle);
    EXPECT_FALSE(services->rewriting.model->learning().contextGrant.has_value()) << "off withdraws at once";
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeStyleTabQmlTest, OnlyTheRunningScopesCardSpinsWhileLearnNowIsHeldBack)
{
    open(chatDictations());
    keepGuide(document, {QStringLiteral("Use headings.")});
    show();
    EXPECT_FALSE(shows(QStringLiteral("runSpinner")));

    click(item(QStringLiteral("learnNow")));
    ASSERT_TRUE(services->styleLearning.isRunning());
    EXPECT_TRUE(shows(QStringLiteral("runSpinner")));
    EXPECT_EQ(item(QStringLiteral("runLine"))->property("text").toString(),
              QString::fromUtf8("Learning style for chat and message boxes…"));
    EXPECT_FALSE(item(QStringLiteral("learnNow"))->isEnabled());
    EXPECT_TRUE(shows(inCard(chat, QStringLiteral("scopeLearning"))));
    EXPECT_FALSE(shows(inCard(document, QStringLiteral("scopeLearning"))));

    ASSERT_TRUE(services->cancelStyleLearning());
    EXPECT_FALSE(shows(QStringLiteral("runSpinner")));
    EXPECT_TRUE(item(QStringLiteral("learnNow"))->isEnabled());
    EXPECT_FALSE(shows(inCard(chat, QStringLiteral("scopeLearning"))));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeStyleTabQmlTest, LearnNowThatStartsNothingSaysWhyInTheRunRow)
{
    open();
    show();
    EXPECT_TRUE(shows(QStringLiteral("styleEmptyState")));
    EXPECT_FALSE(shows(QStringLiteral("scopesTitle")));
    click(item(QStringLiteral("learnNow")));
    EXPECT_FALSE(services->styleLearning.isRunning());
    EXPECT_EQ(item(QStringLiteral("runLine"))->property("text").toString(),
              services->rewriting.model->learnNowMessage().value_or(QString()));
    EXPECT_EQ(item(QStringLiteral("runLine"))->property("text").toString(),
              RewritingSettingsModel::nothingToLearnMessage);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeStyleTabQmlTest, HabitsEmptiedAndRefilledShowThePeopleCollapsedAgain)
{
    using namespace HandBuiltStyle;
    open();
    std::vector<MeasuredLevel> levels {level(all)};
    for (int index = 0; index < 7; ++index) {
        MeasuredLevel person = level(StyleContext::ofPerson(QStringLiteral("p%1").arg(index)), {}, daysAgo(index));
        person.name = QStringLiteral("Person %1").arg(index);
        levels.push_back(person);
    }
    LearningState state;
    state.measured = style(levels);
    services->learning.replace(state);
    show();

    QQuickItem* showAll = item(QStringLiteral("showAllPeople"));
    ASSERT_TRUE(shows(showAll));
    EXPECT_EQ(showAll->property("text").toString(), "Show all 7 people");
    EXPECT_EQ(tab->habitsSection()->peopleRows().size(), 6);
    click(showAll);
    EXPECT_EQ(item(QStringLiteral("showAllPeople"))->property("text").toString(), "Show fewer people");
    EXPECT_EQ(tab->habitsSection()->peopleRows().size(), 7);
    EXPECT_TRUE(warnings().isEmpty()) << "B " << warnings().join(u'\n').toStdString();

    click(item(QStringLiteral("forgetAllHabits")));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(services->learning.state().measured.levels.size(), 8u) << "the question comes first";
    click(anywhere(QStringLiteral("alertAction")));
    EXPECT_TRUE(services->learning.state().measured.isEmpty());
    EXPECT_FALSE(item(QStringLiteral("showAllPeople")));
    EXPECT_TRUE(warnings().isEmpty()) << "A " << warnings().join(u'\n').toStdString();

    services->learning.replace(state);
    showAll = item(QStringLiteral("showAllPeople"));
    ASSERT_TRUE(shows(showAll));
    EXPECT_EQ(showAll->property("text").toString(), "Show all 7 people");
    EXPECT_EQ(tab->habitsSection()->peopleRows().size(), 6);

    const QList<QQuickItem*> forgetButtons = itemsNamed(root.get(), QStringLiteral("forgetHabits"));
    ASSERT_EQ(forgetButtons.size(), 7) << "every row but all writing's";
    EXPECT_FALSE(forgetButtons[0]->isVisible());
    click(forgetButtons[1]);
    EXPECT_EQ(services->learning.state().measured.levels.size(), 7u) << "one row goes without a question";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeStyleTabQmlTest, ACardsEarlierVersionsRestoreAndItsForgetAsksNothing)
{
    open();
    keepGuide(chat, {QStringLiteral("Keep replies short.")});
    keepGuide(chat, {QStringLiteral("Sign off with a dash.")});
    show();

    click(inCard(chat, QStringLiteral("scopeHistory")));
    ASSERT_TRUE(waitFor(QStringLiteral("historyDone")));
    ASSERT_TRUE(tab->historySheet());
    EXPECT_EQ(tab->historySheet()->title(), "Learned style for chat and message boxes");
    QString earlier;
    for (const QVariant& row : tab->historySheet()->rows()) {
        if (!row.toMap().value(QStringLiteral("isCurrent")).toBool()) {
            earlier = row.toMap().value(QStringLiteral("revisionId")).toString();
        }
    }
    ASSERT_FALSE(earlier.isEmpty()) << "the first guide is an earlier version";
    QQuickItem* earlierRow = anywhere(QStringLiteral("revision-") + earlier);
    ASSERT_TRUE(earlierRow);
    QTest::qWait(300);
    click(itemNamed(earlierRow, QStringLiteral("restore")));
    EXPECT_EQ(services->learning.state().guide(chat)->notes, QStringList({"Keep replies short."}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tab->historySheet() && !anywhere(QStringLiteral("historyDone")); }, 5000))
        << "the sheet closes after restoring";

    click(inCard(chat, QStringLiteral("scopeForget")));
    EXPECT_EQ(services->learning.state().guide(chat), std::nullopt);
    EXPECT_FALSE(item(QStringLiteral("scopeCard-") + chat.id()));
    EXPECT_TRUE(shows(QStringLiteral("styleEmptyState")));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeStyleTabQmlTest, AGuideNoteWithMarkupIsShownAsWrittenAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/picture.png\">").arg(server.baseURL());
    open();
    keepGuide(chat, {markup});
    show();
    QQuickItem* line = in(QStringLiteral("guideBox"), QStringLiteral("noteLine"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->property("text").toString(), markup);
    EXPECT_EQ(QQmlProperty::read(line, QStringLiteral("textFormat")).toInt(), 0) << "plain text";
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().empty()) << "the picture is never fetched";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}
