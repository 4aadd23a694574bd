#include "EnglishInUtc.h"
#include "KnowledgePageServices.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Support/ShownTexts.h"

#include <QQmlProperty>
#include <QQuickItemGrabResult>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Overview tab over services of its own, shown as the Knowledge page shows it but tall
// enough for every card. The test prepares the services, then calls show().
class KnowledgeOverviewTabQmlTest : public QmlSceneFixture {
protected:
    void show(const LLMPostProcessingConfiguration& configuration = {})
    {
        services = std::make_unique<KnowledgePageServices>(std::vector<LearningSample> {}, configuration);
        prepare(*services);
        tab = services->makeOverviewTab();
        loadPage(QStringLiteral("Views/Screens/Knowledge/KnowledgeOverviewTab.qml"), tab.get(), QSize(960, 1600));
    }

    QQuickItem* inBackup(const QString& name) const { return itemNamed(item(QStringLiteral("backupSection")), name); }

    std::function<void(KnowledgePageServices&)> prepare = [](KnowledgePageServices&) {};
    EnglishInUtc english;
    std::unique_ptr<KnowledgePageServices> services;
    std::unique_ptr<KnowledgeOverviewTabModel> tab;
};

LLMPostProcessingConfiguration anthropic()
{
    LLMPostProcessingConfiguration configuration;
    configuration.provider = LLMProvider::anthropic;
    configuration.endpoint = defaultEndpoint(LLMProvider::anthropic);
    configuration.model = QStringLiteral("claude-haiku-4-5");
    configuration.isEnabled = true;
    configuration.isCloudConnectionVerified = true;
    return configuration;
}

}

TEST_F(KnowledgeOverviewTabQmlTest, ClickingTheConsentSwitchOnlyAsksAndItShowsOffUntilAllowed)
{
    show(anthropic());
    QQuickItem* consent = shown(QStringLiteral("consentSwitch"));
    ASSERT_TRUE(consent);
    EXPECT_EQ(accessibleName(consent), "Let Anthropic use your notes");
    click(consent);
    EXPECT_FALSE(consent->property("checked").toBool());
    ASSERT_TRUE(awaitShown(QStringLiteral("alertDecline")));
    EXPECT_EQ(shown(QStringLiteral("alertTitle"))->property("text").toString(), "Let Anthropic use your notes?");
    EXPECT_TRUE(shown(QStringLiteral("alertMessage"))
                    ->property("text")
                    .toString()
                    .startsWith("Rewriting will send the few notes each dictation needs to Anthropic at "
                                "https://api.anthropic.com."));

    click(shown(QStringLiteral("alertDecline")));
    EXPECT_FALSE(tab->asksConsent());
    EXPECT_FALSE(consent->property("checked").toBool());
    EXPECT_EQ(services->rewriting.model->learning().knowledgeGrant, std::nullopt);

    click(consent);
    click(awaitShown(QStringLiteral("alertAllow")));
    EXPECT_TRUE(consent->property("checked").toBool());
    EXPECT_TRUE(services->rewriting.model->knowledgeAllowed());
    click(consent);
    EXPECT_FALSE(consent->property("checked").toBool());
    EXPECT_FALSE(services->rewriting.model->knowledgeAllowed());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeOverviewTabQmlTest, ResetAsksFirstAndIsDisabledWhileNothingWasLearned)
{
    show();
    QQuickItem* reset = item(QStringLiteral("resetLearning"));
    ASSERT_TRUE(reset);
    EXPECT_FALSE(reset->isEnabled());
    services->learn({services->learned(LearnedItemKind::term, "ada", "Ada", LearnedItemStatus::active)});
    ASSERT_TRUE(reset->isEnabled());

    click(reset);
    ASSERT_TRUE(waitForAlert());
    click(anywhere(QStringLiteral("alertCancel")));
    EXPECT_FALSE(tab->asksToReset());
    EXPECT_EQ(services->rewriting.learningResets, 0);

    click(reset);
    ASSERT_TRUE(waitForAlert());
    click(anywhere(QStringLiteral("alertAction")));
    EXPECT_EQ(services->rewriting.learningResets, 1);
    EXPECT_TRUE(services->learning.state().items.empty());
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeOverviewTabQmlTest, ALastRunSummaryWithMarkupIsShownAsWrittenAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/picture.png\">").arg(server.baseURL());
    prepare = [&](KnowledgePageServices& given) {
        KnowledgeBase base;
        base.lastRun = given.now.addSecs(-2 * 3600);
        base.lastSummary = markup;
        given.knowledge.replace(std::move(base));
    };
    show();
    ASSERT_TRUE(shown(QStringLiteral("learningStatus")));
    QQuickItem* summary = nullptr;
    for (QQuickItem* line : itemsNamed(item(QStringLiteral("learningStatus")), QStringLiteral("statusText"))) {
        if (line->property("text").toString().startsWith("Last learning run")) {
            summary = line;
        }
    }
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->property("text").toString(), "Last learning run 2 hours ago: " + markup);
    EXPECT_EQ(QQmlProperty::read(summary, QStringLiteral("textFormat")).toInt(), 0) << "plain text";
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().empty()) << "the picture is never fetched";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeOverviewTabQmlTest, TwoWeeksOfFixesDrawTheChartWithTheLatestFigure)
{
    prepare = [](KnowledgePageServices& given) {
        LearningState state;
        state.stats.push_back({QUuid::createUuid(), given.now.addSecs(-3600), 50, 2, 1});
        state.stats.push_back({QUuid::createUuid(), given.now.addDays(-7), 40, 4, 0});
        given.learning.replace(state);
    };
    show();
    QQuickItem* trend = shown(QStringLiteral("learningTrend"));
    ASSERT_TRUE(trend);
    EXPECT_EQ(accessibleName(trend), "Fixes after pasting, per 100 dictated words, by week");
    EXPECT_EQ(item(QStringLiteral("latestFigure"))->property("text").toString(), "4.0 misheard");
    QQuickItem* chart = item(QStringLiteral("trendChart"));
    ASSERT_TRUE(chart);
    const auto* misheard = chart->property("misheard").value<QObject*>();
    ASSERT_TRUE(misheard);
    EXPECT_EQ(misheard->property("count").toInt(), 2);
    EXPECT_EQ(chart->property("weeks").value<QObject*>()->property("categoriesLabels").toStringList().size(), 2);

    // The misheard line is drawn in the accent colour somewhere inside the chart.
    const QImage picture = window.grabWindow();
    const QRectF area = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
    const QColor accent = theme.colors()->property("brandAccent").value<QColor>();
    int accentPixels = 0;
    for (int y = int(area.top()); y < int(area.bottom()); ++y) {
        for (int x = int(area.left()); x < int(area.right()); ++x) {
            const QColor pixel = picture.pixelColor(QPoint(x, y) * picture.devicePixelRatio());
            accentPixels += qAbs(pixel.red() - accent.red()) + qAbs(pixel.green() - accent.green())
                    + qAbs(pixel.blue() - accent.blue())
                < 24;
        }
    }
    EXPECT_GT(accentPixels, 40) << "the misheard line and its points are drawn";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeOverviewTabQmlTest, WrappedSentencesTakeTheirWholeHeightInBothThemes)
{
    for (const char* look : {"Light", "Dark"}) {
        defaults.setValue(QStringLiteral("appTheme"), QString::fromLatin1(look));
        // Learning turned on by the user: the edits row's description wraps above its note.
        root.reset();
        tab.reset();
        services = std::make_unique<KnowledgePageServices>();
        services->rewriting.model->setLearningEnabled(true);
        services->rewriting.model->setAccessibilityGranted(false);
        tab = services->makeOverviewTab();
        loadPage(QStringLiteral("Views/Screens/Knowledge/KnowledgeOverviewTab.qml"), tab.get());
        QTest::qWait(100);
        ASSERT_EQ(tab->defaultDescription(), "Turned on by you.");
        EXPECT_EQ(ShownTexts::overlaps(root.get()), QStringList()) << look;
    }
}

TEST_F(KnowledgeOverviewTabQmlTest, ACardOpensItsTab)
{
    show();
    click(item(QStringLiteral("card-words")));
    EXPECT_EQ(services->navigator.knowledgeTab(), KnowledgeTab::words);
}

TEST_F(KnowledgeOverviewTabQmlTest, AfterABadAddressTheBackupSwitchReadsOffAndAsksNothing)
{
    prepare = [](KnowledgePageServices& given) { given.backup.stored.remote = "git@github.com:ada/notes.git"; };
    show();
    QQuickItem* address = inBackup(QStringLiteral("backupAddress"));
    QQuickItem* toggle = inBackup(QStringLiteral("backupSwitch"));
    ASSERT_TRUE(address && toggle);
    EXPECT_EQ(address->property("text").toString(), "git@github.com:ada/notes.git");
    EXPECT_EQ(address->property("placeholderText").toString(), "git@git.example.com:you/tarvik-knowledge.git");
    ASSERT_TRUE(toggle->isEnabled());

    click(address);
    QTest::keySequence(&window, QKeySequence::SelectAll);
    for (const char character : QByteArray("http://example.com/notes.git")) {
        QTest::keyClick(&window, character);
    }
    EXPECT_EQ(inBackup(QStringLiteral("backupAddressHint"))->property("text").toString(),
              "Use an HTTPS or SSH address, so your notes are encrypted on the way.");
    click(toggle);
    QTest::qWait(300);
    EXPECT_EQ(services->backup.stored.remote, "http://example.com/notes.git");
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_FALSE(shown(QStringLiteral("alertAllow")));
    EXPECT_FALSE(tab->backupSection()->asksConsent());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeOverviewTabQmlTest, TheBackupSwitchAsksAndShowsOnOnlyOnceAllowed)
{
    prepare = [](KnowledgePageServices& given) { given.backup.stored.remote = "git@github.com:ada/notes.git"; };
    show();
    QQuickItem* toggle = inBackup(QStringLiteral("backupSwitch"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(accessibleName(toggle), "Back up to a Git repository");
    click(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    ASSERT_TRUE(awaitShown(QStringLiteral("alertAllow")));
    EXPECT_EQ(shown(QStringLiteral("alertTitle"))->property("text").toString(),
              "Back up your knowledge to github.com?");
    EXPECT_EQ(shown(QStringLiteral("alertAllow"))->property("text").toString(), "Back up");
    click(shown(QStringLiteral("alertAllow")));
    EXPECT_EQ(services->backup.enables, 1);
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_TRUE(inBackup(QStringLiteral("backUpNow"))->isEnabled());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

TEST_F(KnowledgeOverviewTabQmlTest, AnAddressChangedElsewhereReplacesTheUnfocusedField)
{
    show();
    QQuickItem* address = inBackup(QStringLiteral("backupAddress"));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->property("text").toString(), "");
    services->backup.setRemote("https://gitlab.example.org/ada/knowledge.git");
    EXPECT_EQ(address->property("text").toString(), "https://gitlab.example.org/ada/knowledge.git");
    EXPECT_TRUE(inBackup(QStringLiteral("backupSwitch"))->isEnabled());
}

TEST_F(KnowledgeOverviewTabQmlTest, ABackupErrorWithMarkupIsShownAsWrittenAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/picture.png\">").arg(server.baseURL());
    prepare = [&](KnowledgePageServices& given) {
        given.backup.stored = FakeKnowledgeBackup::agreedTo("git@github.com:ada/notes.git");
        given.backup.stored.lastError = markup;
    };
    show();
    QQuickItem* status = inBackup(QStringLiteral("backupStatusText"));
    ASSERT_TRUE(status && status->isVisible());
    EXPECT_EQ(status->property("text").toString(), markup);
    EXPECT_EQ(QQmlProperty::read(status, QStringLiteral("textFormat")).toInt(), 0) << "plain text";
    QTest::qWait(200);
    EXPECT_TRUE(server.requests().empty()) << "the picture is never fetched";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}
