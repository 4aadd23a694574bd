#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Views/Screens/Setup/SetupGuideServices.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Mode = SetupGuideModel::Mode;

constexpr int writingHelpPagesMilliseconds = 10000;

// The guide's window over a revisit at one of the writing-help steps, with Ollama's /api/tags on
// a loopback stub.
class SetupWritingHelpPagesTest : public QmlSceneFixture {
protected:
    void show(SetupStep step, const LLMPostProcessingConfiguration& stored = {})
    {
        services.serverEndpoints[LLMProvider::ollama] = ollama.baseURL();
        services.storeConfiguration(stored);
        services.makeModel();
        guide = services.make(Mode::revisit);
        // Every step opens, the summary too.
        guide->setPrivacy(SetupPrivacy::minimal);
        guide->go(step);
        readsAtLoad = services.accessibilityReads;
        load("import Tarvik\nSetupGuideView {}", QSize(860, 900),
             {{QStringLiteral("guide"), QVariant::fromValue(guide.get())}});
    }
    bool searched() const
    {
        return QTest::qWaitFor([&] { return !item(QStringLiteral("lookingRow"))->isVisible(); },
                               writingHelpPagesMilliseconds);
    }
    // The nearest item above that scrolls.
    static QQuickItem* scrollerOf(QQuickItem* shown)
    {
        for (QQuickItem* above = shown->parentItem(); above; above = above->parentItem()) {
            if (above->inherits("QQuickFlickable")) {
                return above;
            }
        }
        return nullptr;
    }
    QQuickItem* switchOf(const QString& toggle) const
    {
        return item(toggle)->findChild<QQuickItem*>(QStringLiteral("setupToggleSwitch"));
    }

    LoopbackHTTPServer ollama;
    SetupGuideServices services;
    int readsAtLoad = 0;
    std::unique_ptr<SetupGuideModel> guide;
};

}

TEST_F(SetupWritingHelpPagesTest, AWritingCardStoresItsModeAtOnce)
{
    show(SetupStep::writing);
    click(item(QStringLiteral("writingOption2")));
    EXPECT_TRUE(item(QStringLiteral("writingOption2"))->property("isSelected").toBool());
    EXPECT_FALSE(item(QStringLiteral("writingOption1"))->property("isSelected").toBool());
    EXPECT_EQ(services.model->companion().suggestionTiming, WritingCompanionSettings::SuggestionTiming::asYouType);
    EXPECT_EQ(guide->step(), SetupStep::writing);
    EXPECT_EQ(warnings(), QStringList()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SetupWritingHelpPagesTest, TheModelPageRefreshesOnceAndKeepsTheSwitchOffWithoutAModel)
{
    ollama.route("GET", "/api/tags", LoopbackHTTPServer::Reply::json(200, {{"models", Json::json::array()}}));
    show(SetupStep::model);
    EXPECT_EQ(services.accessibilityReads, readsAtLoad + 1) << "the connection is refreshed once";
    ASSERT_TRUE(searched());
    EXPECT_TRUE(item(QStringLiteral("foundCard0"))->isVisible());

    QQuickItem* rewriting = switchOf(QStringLiteral("rewritingSwitch"));
    EXPECT_FALSE(rewriting->isEnabled());
    click(rewriting);
    EXPECT_FALSE(services.model->isRewritingEnabled());
    EXPECT_FALSE(rewriting->property("checked").toBool());

    click(item(QStringLiteral("detailsToggle")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return item(QStringLiteral("connectionDetails"))->property("item").value<QObject*>(); },
                        writingHelpPagesMilliseconds));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(SetupWritingHelpPagesTest, TheModelStepScrollsAsOneColumnWithItsDetailsOpenOrClosed)
{
    ollama.route("GET", "/api/tags", LoopbackHTTPServer::Reply::json(200, {{"models", Json::json::array()}}));
    show(SetupStep::model);
    ASSERT_TRUE(searched());
    QQuickItem* toggle = item(QStringLiteral("detailsToggle"));
    QQuickItem* rewriting = item(QStringLiteral("rewritingSwitch"));
    QQuickItem* scroller = scrollerOf(toggle);
    ASSERT_TRUE(scroller);
    const auto top = [](QQuickItem* shown) { return shown->mapToScene(QPointF(0, 0)).y(); };
    const auto bottom = [](QQuickItem* shown) { return shown->mapToScene(QPointF(0, shown->height())).y(); };

    EXPECT_EQ(scrollerOf(rewriting), scroller) << "the switch scrolls with the step";
    EXPECT_LT(top(rewriting) - bottom(toggle), 40) << "closed details leave no gap";

    click(toggle);
    QQuickItem* details = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            details = item(QStringLiteral("connectionDetails"))->property("item").value<QQuickItem*>();
            return details != nullptr;
        },
        writingHelpPagesMilliseconds));
    EXPECT_EQ(scrollerOf(details), scroller) << "the details have no scroll box of their own";
    EXPECT_FALSE(details->inherits("QQuickFlickable"));
    EXPECT_GE(top(rewriting), bottom(details)) << "the switch follows the details";
    EXPECT_GT(scroller->property("contentHeight").toReal(), scroller->height()) << "the step scrolls as a whole";
    EXPECT_EQ(warnings(), QStringList()) << warnings().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SetupWritingHelpPagesTest, AServerModelNameShowsAsPlainTextAndIsNeverFetched)
{
    const QString name = QStringLiteral("<img src=\"%1/pixel.png\">").arg(ollama.baseURL());
    ollama.route("GET", "/api/tags",
                 LoopbackHTTPServer::Reply::json(200, {{"models", {{{"name", name.toStdString()}}}}}));
    LLMPostProcessingConfiguration stored;
    stored.model = QStringLiteral("gone");
    show(SetupStep::model, stored);
    ASSERT_TRUE(searched());
    services.model->checkConnection();
    ASSERT_TRUE(services.connection.answer("availableModels", std::vector<LocalLLMModel> {{name, name, {}}}));
    // Whichever offer the status makes, the name reads as sent in every text that shows it.
    const auto textsNaming = [&] {
        std::vector<QQuickItem*> texts;
        for (QQuickItem* child : root->findChildren<QQuickItem*>()) {
            if (child->isVisible() && child->property("text").toString().contains(name)) {
                texts.push_back(child);
            }
        }
        return texts;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !textsNaming().empty(); }, writingHelpPagesMilliseconds));
    for (QQuickItem* text : textsNaming()) {
        if (text->property("textFormat").isValid()) {
            EXPECT_EQ(text->property("textFormat").toInt(), Qt::PlainText) << text->metaObject()->className();
        }
    }
    QTest::qWait(200);
    for (const LoopbackHTTPServer::Request& request : ollama.requests()) {
        EXPECT_FALSE(request.target.contains("pixel.png"));
    }
}

TEST_F(SetupWritingHelpPagesTest, ChangeOnTheSummaryReturnsToItsStep)
{
    show(SetupStep::summary);
    QQuickItem* writingRow = item(QStringLiteral("summaryRow1"));
    ASSERT_TRUE(writingRow);
    click(writingRow->findChild<QQuickItem*>(QStringLiteral("summaryChange")));
    EXPECT_EQ(guide->step(), SetupStep::writing);
    EXPECT_EQ(warnings(), QStringList()) << warnings().join(QLatin1Char('\n')).toStdString();
}
