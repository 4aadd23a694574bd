#include "Constants/ShortcutNames.h"
#include "Services/Companion/WritingCompanionServicePeer.h"
#include "Support/FakeAccessibilityBus.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Support/TestScheduler.h"
#include "Views/Screens/Rewriting/SampleRewritingSettings.h"
#include "Views/Screens/Writing/WritingPageServices.h"
#include "Views/Screens/Writing/WritingViewModel.h"

#include <QKeySequence>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Writing page over a settings model on stores of its own, the fixture's navigator, a
// permission monitor of a fake accessibility bus and the services of its learning and suggestion
// cards. The test stores the settings, then calls open().
class WritingPageQmlTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        ASSERT_TRUE(bus.start()) << "no D-Bus daemon for a private bus";
        bus.isEnabled = true;
        monitor = std::make_unique<PermissionMonitor>(
            PermissionMonitor::Options {.bus = bus.client(), .scheduler = &scheduler});
    }

    void store(const LLMPostProcessingConfiguration& configuration, const WritingCompanionSettings& companion = {})
    {
        settings = std::make_unique<SampleRewritingSettings>(configuration);
        settings->model->setCompanion(companion);
    }
    // Tall enough that every card is in the window.
    void showPage()
    {
        viewModel = std::make_unique<WritingViewModel>(writing.collaborators(*settings->model, navigator, *monitor));
        loadPage(QStringLiteral("Views/Screens/Writing/WritingPage.qml"), viewModel.get(), QSize(960, 2600));
    }
    void open(const LLMPostProcessingConfiguration& configuration, const WritingCompanionSettings& companion = {})
    {
        store(configuration, companion);
        showPage();
    }

    static LLMPostProcessingConfiguration verifiedCloud()
    {
        LLMPostProcessingConfiguration configuration;
        configuration.provider = LLMProvider::anthropic;
        configuration.endpoint = defaultEndpoint(LLMProvider::anthropic);
        configuration.model = QStringLiteral("claude-haiku-4-5");
        configuration.isEnabled = true;
        configuration.isCloudConnectionVerified = true;
        return configuration;
    }

    QString text(const QString& name) const
    {
        const QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }
    QQuickItem* in(const QString& parent, const QString& name) const
    {
        QQuickItem* found = item(parent);
        return found ? itemNamed(found, name) : nullptr;
    }

    // Typed into the focused field, one key at a time.
    void type(const QString& text)
    {
        for (const QChar character : text) {
            QTest::keyClick(&window, character.toLatin1());
        }
    }

    FakeAccessibilityBus bus;
    TestScheduler scheduler {QDateTime::currentDateTimeUtc()};
    std::unique_ptr<PermissionMonitor> monitor;
    std::unique_ptr<SampleRewritingSettings> settings;
    WritingPageServices writing;
    std::unique_ptr<WritingViewModel> viewModel;
};

}

TEST_F(WritingPageQmlTest, ShowingThePageRefreshesTheConnectionOnceAndShowsTheStatus)
{
    LLMPostProcessingConfiguration local;
    local.provider = LLMProvider::ollama;
    local.endpoint = defaultEndpoint(LLMProvider::ollama);
    local.model = QStringLiteral("qwen3.5:9b");
    WritingCompanionSettings companion;
    companion.learnsFromWriting = true;
    store(local, companion);
    const int readsBefore = settings->accessibilityReads;
    showPage();

    EXPECT_EQ(settings->accessibilityReads, readsBefore + 1);
    EXPECT_TRUE(viewModel->isShown());
    EXPECT_EQ(text(QStringLiteral("statusTitle")), "Learning from what you write");
    EXPECT_TRUE(text(QStringLiteral("statusDescription")).startsWith("Uses qwen3.5:9b on this computer. "));
    EXPECT_FALSE(item(QStringLiteral("readinessStep"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("cloudRow"))->isVisible()) << "a local server needs no consent";
    EXPECT_EQ(text(QStringLiteral("modelSummary")), "qwen3.5:9b with Ollama");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(WritingPageQmlTest, UnderMissingConsentAClickLeavesTheSwitchOffUnderTheAlert)
{
    open(verifiedCloud());
    QQuickItem* toggle = in(QStringLiteral("cloudRow"), QStringLiteral("switch"));
    ASSERT_TRUE(toggle);
    click(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    ASSERT_TRUE(awaitShown(QStringLiteral("alertAllow")));
    EXPECT_EQ(shown(QStringLiteral("alertTitle"))->property("text").toString(), "Send what you type to Anthropic?");
    EXPECT_TRUE(shown(QStringLiteral("alertMessage"))
                    ->property("text")
                    .toString()
                    .startsWith("Tarvik will send what you type in other apps, the text around it, your notes, and "
                                "your name to Anthropic at https://api.anthropic.com, to write notes"));

    click(shown(QStringLiteral("alertDecline")));
    EXPECT_FALSE(viewModel->showsConsent());
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_EQ(settings->model->companion().cloudGrant, std::nullopt);

    click(toggle);
    click(awaitShown(QStringLiteral("alertAllow")));
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_TRUE(settings->model->companion().cloudGrant);
    click(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_EQ(settings->model->companion().cloudGrant, std::nullopt);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(WritingPageQmlTest, TheLookupAlertNamesTheToolAndTheRowAsksFirst)
{
    LLMPostProcessingConfiguration tool;
    tool.provider = LLMProvider::openAICodex;
    tool.isCloudConnectionVerified = true;
    WritingCompanionSettings companion;
    companion.suggests = true;
    open(tool, companion);
    ASSERT_TRUE(viewModel->showsLookupRow());
    viewModel->setLookupsAllowed(true);
    ASSERT_TRUE(awaitShown(QStringLiteral("alertDecline")));
    EXPECT_EQ(shown(QStringLiteral("alertTitle"))->property("text").toString(),
              "Let OpenAI Codex CLI look things up for your drafts?");
    EXPECT_TRUE(shown(QStringLiteral("alertMessage"))
                    ->property("text")
                    .toString()
                    .contains("Tarvik turns its other tools off."));
    click(shown(QStringLiteral("alertDecline")));
    EXPECT_FALSE(viewModel->showsLookupConsent());
    EXPECT_EQ(settings->model->companion().lookupGrant, std::nullopt);

    load(R"(
        import QtQuick
        import Tarvik
        Item {
            id: scene
            required property WritingViewModel viewModel
            WritingLookupRow { width: 600; viewModel: scene.viewModel }
        })",
         QSize(640, 200), {{QStringLiteral("viewModel"), QVariant::fromValue(viewModel.get())}});
    QQuickItem* toggle = in(QStringLiteral("lookupRow"), QStringLiteral("switch"));
    ASSERT_TRUE(toggle);
    click(toggle);
    EXPECT_TRUE(viewModel->showsLookupConsent());
    EXPECT_FALSE(toggle->property("checked").toBool());
    viewModel->allowLookups();
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(WritingPageQmlTest, ExcludingAndAllowingWebsites)
{
    LLMPostProcessingConfiguration local;
    local.provider = LLMProvider::ollama;
    open(local);
    QQuickItem* field = item(QStringLiteral("siteInput"));
    QQuickItem* exclude = item(QStringLiteral("exclude"));
    ASSERT_TRUE(field && exclude);
    EXPECT_EQ(field->property("placeholderText").toString(), "example.com");
    EXPECT_EQ(accessibleName(field), "Website to exclude");
    EXPECT_TRUE(item(QStringLiteral("noSites"))->isVisible());

    click(field);
    type(QStringLiteral("   "));
    EXPECT_FALSE(exclude->isEnabled());
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(text(QStringLiteral("siteError")), "Enter a website address, such as example.com.");
    EXPECT_EQ(field->property("text").toString(), "   ");

    type(QStringLiteral("News.Example.org/today"));
    EXPECT_TRUE(exclude->isEnabled());
    click(exclude);
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_FALSE(item(QStringLiteral("siteError"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("noSites"))->isVisible());
    QQuickItem* allow = in(QStringLiteral("site-news.example.org"), QStringLiteral("allow"));
    ASSERT_TRUE(allow);
    EXPECT_EQ(accessibleName(allow), "Allow news.example.org again");

    click(allow);
    EXPECT_TRUE(settings->model->companion().excludedSites.isEmpty());
    EXPECT_TRUE(item(QStringLiteral("noSites"))->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

// Stored sites are shown as typed text, never as markup that could fetch anything.
TEST_F(WritingPageQmlTest, AStoredSiteThatLooksLikeMarkupIsShownLiterallyAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/pixel.png\">").arg(server.baseURL());
    LLMPostProcessingConfiguration local;
    local.provider = LLMProvider::ollama;
    WritingCompanionSettings companion;
    companion.excludedSites = {markup};
    open(local, companion);

    QQuickItem* row = item(QStringLiteral("site-") + markup);
    ASSERT_TRUE(row);
    const auto children = row->childItems();
    const auto label = std::find_if(children.begin(), children.end(),
                                    [&](QQuickItem* child) { return child->property("text").toString() == markup; });
    ASSERT_NE(label, children.end());
    EXPECT_EQ((*label)->property("textFormat").toInt(), 0) << "Text.PlainText";
    QTest::qWait(300);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WritingPageQmlTest, WithTheirSwitchesOffTheCardsShowTheirFirstRowsOnly)
{
    LLMPostProcessingConfiguration tool;
    tool.provider = LLMProvider::claudeCode;
    tool.isCloudConnectionVerified = true;
    open(tool);
    EXPECT_TRUE(item(QStringLiteral("learningRow"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("learningStatusDivider"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("learningStatus"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("notesSummary"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("notesSummary")), "Notes appear under Knowledge.");
    EXPECT_TRUE(item(QStringLiteral("suggestRow"))->isVisible());
    for (const char* name : {"timingRow", "draftShortcutRow", "lookupRow", "progressRow", "outcomeDivider",
                             "suggestionProblem", "suggestionFigures"}) {
        EXPECT_FALSE(item(QString::fromLatin1(name))->isVisible()) << name;
    }

    WritingCompanionSettings both;
    both.learnsFromWriting = true;
    both.suggests = true;
    both.cloudGrant = WritingCompanionSettings::grant(tool);
    settings->model->setCompanion(both);
    EXPECT_TRUE(item(QStringLiteral("learningStatus"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("learningStatusText")),
              "Nothing is waiting. Messages appear here when you finish them.");
    EXPECT_FALSE(item(QStringLiteral("readNow"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("lastRun"))->isVisible());
    for (const char* name : {"timingRow", "draftShortcutRow", "lookupRow", "progressRow"}) {
        EXPECT_TRUE(item(QString::fromLatin1(name))->isVisible()) << name;
    }
    EXPECT_FALSE(item(QStringLiteral("outcomeDivider"))->isVisible()) << "no problem and no recent suggestions";

    click(item(QStringLiteral("timing-onRequest")));
    EXPECT_EQ(settings->model->companion().suggestionTiming, WritingCompanionSettings::SuggestionTiming::onRequest);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(WritingPageQmlTest, UnderMissingConsentTheLearningSwitchStaysOffUnderTheAlert)
{
    open(verifiedCloud());
    QQuickItem* toggle = in(QStringLiteral("learningRow"), QStringLiteral("switch"));
    ASSERT_TRUE(toggle);
    click(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    ASSERT_TRUE(awaitShown(QStringLiteral("alertAllow")));
    EXPECT_FALSE(item(QStringLiteral("learningStatus"))->isVisible());

    click(shown(QStringLiteral("alertAllow")));
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_TRUE(settings->model->companion().learnsFromWriting);
    EXPECT_TRUE(item(QStringLiteral("learningStatus"))->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

// While the recorder listens the draft shortcut is withdrawn, so pressing it records it and asks
// for no draft; each recorded or cleared shortcut is stored before it is applied once.
TEST_F(WritingPageQmlTest, RecordingAndClearingTheDraftShortcut)
{
    LLMPostProcessingConfiguration local;
    local.provider = LLMProvider::ollama;
    local.model = QStringLiteral("qwen3.5:9b");
    WritingCompanionSettings companion;
    companion.suggests = true;
    open(local, companion);
    const QString key = QString::fromLatin1(ShortcutNames::writingDraft);
    QStringList& log = writing.shortcuts.log;
    log.clear();
    EXPECT_EQ(text(QStringLiteral("recorderText")), "Ctrl+Alt+Tab");
    EXPECT_EQ(accessibleName(item(QStringLiteral("recorderField"))), "Shortcut to ask for a draft");

    click(item(QStringLiteral("recorderField")));
    EXPECT_EQ(text(QStringLiteral("recorderText")), "Type shortcut");
    QTest::keyClick(&window, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(item(QStringLiteral("recorderRefusal"))->isVisible());
    EXPECT_EQ(writing.defaults.stringValue(key), std::nullopt);
    QTest::keyClick(&window, Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(writing.defaults.stringValue(key), "Ctrl+Alt+Tab");
    EXPECT_EQ(log, (QStringList {"disable Ctrl+Alt+Tab", "enable Ctrl+Alt+Tab"}));
    EXPECT_FALSE(writing.companion.isDrafting());
    EXPECT_FALSE(item(QStringLiteral("recorderRefusal"))->isVisible());

    log.clear();
    click(item(QStringLiteral("recorderField")));
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier | Qt::MetaModifier);
    EXPECT_EQ(text(QStringLiteral("recorderText")), QKeySequence(QStringLiteral("Meta+Ctrl+K")).toString(QKeySequence::NativeText));
    EXPECT_EQ(log, (QStringList {"disable Ctrl+Alt+Tab", "enable Meta+Ctrl+K"}));

    log.clear();
    click(item(QStringLiteral("recorderClear")));
    EXPECT_EQ(writing.defaults.stringValue(key), "");
    EXPECT_EQ(text(QStringLiteral("recorderText")), "Record shortcut");
    EXPECT_FALSE(item(QStringLiteral("recorderClear"))->isVisible());
    EXPECT_EQ(log, QStringList {"enable "});
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

// The companion's problem is shown as text, never as markup that could fetch anything.
TEST_F(WritingPageQmlTest, AProblemThatLooksLikeMarkupIsShownLiterallyAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/pixel.png\">").arg(server.baseURL());
    LLMPostProcessingConfiguration local;
    local.provider = LLMProvider::ollama;
    local.model = QStringLiteral("qwen3.5:9b");
    WritingCompanionSettings companion;
    companion.suggests = true;
    open(local, companion);
    writing.tallySuggestions(0, InterfaceSurface::chat, 6, 4);
    EXPECT_TRUE(item(QStringLiteral("suggestionFigures"))->isVisible());

    WritingCompanionServicePeer::setProblem(writing.companion, markup);
    EXPECT_TRUE(item(QStringLiteral("outcomeDivider"))->isVisible());
    EXPECT_TRUE(item(QStringLiteral("suggestionProblem"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("suggestionFigures"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("suggestionProblemText")), markup);
    EXPECT_EQ(item(QStringLiteral("suggestionProblemText"))->property("textFormat").toInt(), 0) << "Text.PlainText";
    QTest::qWait(300);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}
