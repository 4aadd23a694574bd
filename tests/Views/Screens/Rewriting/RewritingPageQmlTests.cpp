#include "Models/ActiveApplicationContext.h"
#include "Services/LLMPostProcessingError.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Utilities/SmartTrailingPunctuation.h"
#include "Utilities/TranscriptCleanup.h"
#include "Views/Screens/Rewriting/RewritingSettingsFixture.h"
#include "Views/Screens/Rewriting/RewritingViewModel.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

namespace {

// The settings model of a Rewriting page: real stores in a temporary folder, back-ends that
// answer when the test says (see RewritingSettingsFixture).
class RewritingPageServices : public RewritingSettingsFixture {
public:
    void TestBody() override { }

    using RewritingSettingsFixture::blockSaving;
    using RewritingSettingsFixture::configured;
    using RewritingSettingsFixture::connection;
    using RewritingSettingsFixture::defaults;
    using RewritingSettingsFixture::folder;
    using RewritingSettingsFixture::history;
    using RewritingSettingsFixture::keyringService;
    using RewritingSettingsFixture::makeModel;
    using RewritingSettingsFixture::mirrorKey;
    using RewritingSettingsFixture::model;
    using RewritingSettingsFixture::runsConnectionTasks;
    using RewritingSettingsFixture::secrets;
    using RewritingSettingsFixture::storeConfiguration;
    using RewritingSettingsFixture::stored;
    using RewritingSettingsFixture::unblockSaving;
    using RewritingSettingsFixture::writes;
};

class RewritingPageQmlTest : public QmlSceneFixture {
protected:
    // The page goes first; then every call still waiting fails while the model is there to hear it.
    void TearDown() override
    {
        QmlSceneFixture::TearDown();
        while (services.connection.isWaiting({})) {
            services.connection.fail({}, std::runtime_error("the test ended"));
        }
    }

    void open(const LLMPostProcessingConfiguration& configuration)
    {
        services.storeConfiguration(configuration);
        show();
    }
    // The page over the settings as stored now.
    void show()
    {
        services.makeModel();
        viewModel = std::make_unique<RewritingViewModel>(RewritingViewModel::Collaborators {
            .settings = *services.model,
            .promptHistory = services.history,
            .defaults = services.defaults,
            .navigator = navigator,
        });
        // Tall enough that every card is in the window.
        loadPage(QStringLiteral("Views/Screens/Rewriting/RewritingPage.qml"), viewModel.get(), QSize(960, 2200));
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    }

    static LLMPostProcessingConfiguration withRule(const QString& prompt, const QString& name = "Mail")
    {
        LLMPostProcessingConfiguration configuration = RewritingPageServices::configured(LLMProvider::ollama);
        LLMAppPromptRule rule;
        rule.bundleIdentifier = QStringLiteral("org.example.mail");
        rule.applicationName = name;
        rule.prompt = prompt;
        configuration.appRules = {rule};
        return configuration;
    }
    QString ruleCard() const
    {
        return QStringLiteral("rule-")
            + services.model->configuration().appRules.front().id.toString(QUuid::WithoutBraces);
    }
    QQuickItem* in(const QString& parent, const QString& name) const
    {
        QQuickItem* found = item(parent);
        return found ? itemNamed(found, name) : nullptr;
    }
    void type(const QString& text)
    {
        for (const QChar character : text) {
            QTest::keyClick(&window, character.toLatin1());
        }
    }
    bool isChecked(QQuickItem* control) const { return control && control->property("checked").toBool(); }
    int saves() { return services.writes[RewritingPageServices::mirrorKey]; }

    RewritingPageServices services;
    std::unique_ptr<RewritingViewModel> viewModel;
};

}

TEST_F(RewritingPageQmlTest, TypingInARuleKeepsItsCardFocusAndCaretAndASwitchSavesBothAtOnce)
{
    open(withRule(QStringLiteral("Warm.")));
    QPointer<QQuickItem> card = item(ruleCard());
    ASSERT_TRUE(card);
    QQuickItem* editor = itemNamed(card, QStringLiteral("ruleEditor"));
    click(editor);
    ASSERT_TRUE(editor->hasActiveFocus());
    editor->setProperty("cursorPosition", 5);

    type(QStringLiteral("abc"));
    EXPECT_EQ(services.model->configuration().appRules.front().prompt, "Warm.abc");
    EXPECT_TRUE(editor->hasActiveFocus());
    EXPECT_EQ(editor->property("cursorPosition").toInt(), 8);
    EXPECT_EQ(item(ruleCard()), card.data()) << "the card stays while its rule is edited";
    EXPECT_EQ(saves(), 0) << "typing is saved after a pause";

    click(itemNamed(card, QStringLiteral("ruleSwitch")));
    EXPECT_EQ(saves(), 1);
    const LLMAppPromptRule saved = services.stored().appRules.front();
    EXPECT_EQ(saved.prompt, "Warm.abc");
    EXPECT_FALSE(saved.isEnabled);
    QTest::qWait(int(RewritingSettingsModel::instructionSaveDelay.count()) + 150);
    EXPECT_EQ(saves(), 1) << "the pending text went with the switch";
    EXPECT_FALSE(isChecked(itemNamed(card, QStringLiteral("ruleSwitch"))));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(RewritingPageQmlTest, AnUnverifiedCloudServiceStaysOffWithTheSpinnerUntilItsTestDecides)
{
    services.runsConnectionTasks = true;
    services.secrets.items[{RewritingPageServices::keyringService, QStringLiteral("openAI")}] = "sk-1";
    open(RewritingPageServices::configured(LLMProvider::openAI, QStringLiteral("gpt-a"), false));
    QQuickItem* toggle = in(QStringLiteral("rewritingRow"), QStringLiteral("switch"));
    QQuickItem* spinner = item(QStringLiteral("verifying"));
    ASSERT_TRUE(toggle && spinner);

    for (const bool passes : {false, true}) {
        SCOPED_TRACE(passes ? "passes" : "fails");
        click(toggle);
        ASSERT_TRUE(QTest::qWaitFor([&] { return services.connection.isWaiting("verifyCloudRefinementConnection"); }));
        EXPECT_FALSE(isChecked(toggle));
        EXPECT_TRUE(spinner->isVisible());
        EXPECT_FALSE(toggle->isEnabled());
        EXPECT_EQ(
            item(QStringLiteral("rewritingRow"))->findChild<QQuickItem*>(QStringLiteral("detail"))->property("text"),
            "Testing the connection to OpenAI\u2026");
        if (passes) {
            services.connection.answer("verifyCloudRefinementConnection", 1.0);
        } else {
            services.connection.fail(
                "verifyCloudRefinementConnection",
                LLMPostProcessingError(LLMPostProcessingError::Case::connectionVerificationFailed));
        }
        EXPECT_EQ(isChecked(toggle), passes);
        EXPECT_FALSE(spinner->isVisible());
        EXPECT_EQ(item(QStringLiteral("verificationFailure"))->isVisible(), !passes);
    }
    EXPECT_TRUE(item(QStringLiteral("speed"))->isVisible());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(RewritingPageQmlTest, ReadOnlySettingsDisableRewritingAndInstructionsButNotTheCleanup)
{
    services.folder.writeFile("Settings/rewriting.json", R"({"version":2,"configuration":{}})");
    show();
    ASSERT_TRUE(services.model->settingsAreReadOnly());

    EXPECT_TRUE(item(QStringLiteral("settingsNotice"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("rewritingSection"))->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("instructionsSection"))->isEnabled());
    const bool rewriting = services.model->isRewritingEnabled();
    click(in(QStringLiteral("rewritingRow"), QStringLiteral("switch")));
    EXPECT_EQ(services.model->isRewritingEnabled(), rewriting);

    click(in(QStringLiteral("fillerWordsRow"), QStringLiteral("switch")));
    click(in(QStringLiteral("smartPunctuationRow"), QStringLiteral("switch")));
    EXPECT_TRUE(services.defaults.boolValue(TranscriptCleanup::autoEditSettingKey));
    EXPECT_FALSE(SmartTrailingPunctuation::isEnabled(services.defaults));
    click(item(QStringLiteral("openDictionary")));
    EXPECT_EQ(navigator.selection(), SidebarItem::dictionary);

    // Another writer flips a switch back; the page shows it.
    services.defaults.setValue(SmartTrailingPunctuation::settingKey, true);
    EXPECT_TRUE(isChecked(in(QStringLiteral("smartPunctuationRow"), QStringLiteral("switch"))));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(RewritingPageQmlTest, AFailedSaveShowsTheNoticeUntilTryAgainFindsTheSettingsUsable)
{
    open(RewritingPageServices::configured(LLMProvider::ollama));
    QQuickItem* notice = item(QStringLiteral("settingsNotice"));
    EXPECT_FALSE(notice->isVisible());
    const qreal sectionTop = item(QStringLiteral("rewritingSection"))->y();

    services.blockSaving();
    viewModel->setSpeed(QStringLiteral("standard"));
    ASSERT_TRUE(notice->isVisible());
    EXPECT_TRUE(item(QStringLiteral("rewriting-settings-storage-message"))
                    ->property("text")
                    .toString()
                    .startsWith("Tarvik could not save your rewriting settings"));
    EXPECT_EQ(viewModel->speed(), "fast") << "the last saved settings are shown again";
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("rewritingSection"))->y() > sectionTop; }))
        << "the notice takes space only while shown";

    services.unblockSaving();
    QQuickItem* retry = item(QStringLiteral("rewriting-settings-retry"));
    EXPECT_EQ(accessibleName(retry), "Try reading saved rewriting settings again");
    click(retry);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("rewritingSection"))->y() == sectionTop; }));
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(RewritingPageQmlTest, AMarkedUpInstructionAndAppNameAreShownAsTypedAndFetchNothing)
{
    LoopbackHTTPServer server;
    ASSERT_TRUE(server.isListening());
    const QString markup = QStringLiteral("<img src=\"%1/pixel.png\"> <b>bold</b>").arg(server.baseURL());
    open(withRule(markup, markup));
    QQuickItem* card = item(ruleCard());
    ASSERT_TRUE(card);
    EXPECT_EQ(itemNamed(card, QStringLiteral("ruleEditor"))->property("text").toString(), markup);
    EXPECT_EQ(itemNamed(card, QStringLiteral("appName"))->property("text").toString(), markup);
    QTest::qWait(300);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(RewritingPageQmlTest, AddingTheLastAppAndRemovingItsRuleLeaveItsVersionsForRestoring)
{
    open(RewritingPageServices::configured(LLMProvider::ollama));
    EXPECT_FALSE(item(QStringLiteral("addApp"))->isVisible());
    ActiveApplicationContext::record(QStringLiteral("org.example.mail"), QStringLiteral("Mail"), services.defaults);
    QQuickItem* add = item(QStringLiteral("addApp"));
    ASSERT_TRUE(add->isVisible());
    EXPECT_EQ(add->property("text"), "Add Mail");
    click(add);
    ASSERT_EQ(services.model->configuration().appRules.size(), 1u);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(item(QStringLiteral("savedInstructions"))->isVisible());

    const QString card = ruleCard();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(card) != nullptr; }));
    EXPECT_EQ(accessibleName(in(card, QStringLiteral("ruleRemove"))), "Remove instruction for Mail");
    click(in(card, QStringLiteral("ruleRemove")));
    EXPECT_TRUE(services.model->configuration().appRules.empty());
    ASSERT_TRUE(item(QStringLiteral("savedInstructions"))->isVisible());
    EXPECT_TRUE(add->isEnabled());

    click(in(QStringLiteral("savedInstructions"), QStringLiteral("savedHistory")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return anywhere(QStringLiteral("historyDone")) != nullptr; }));
    ASSERT_TRUE(viewModel->historySheet());
    EXPECT_EQ(viewModel->historySheet()->title(), "Instruction for Mail");
    const QVariantList versions = viewModel->historySheet()->rows();
    ASSERT_FALSE(versions.isEmpty());
    QQuickItem* version =
        anywhere(QStringLiteral("revision-") + versions.front().toMap().value("revisionId").toString());
    ASSERT_TRUE(version);
    QTest::qWait(300);
    click(itemNamed(version, QStringLiteral("restore")));
    ASSERT_EQ(services.model->configuration().appRules.size(), 1u);
    EXPECT_TRUE(services.model->configuration().appRules.front().isEnabled);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !viewModel->historySheet() && !anywhere(QStringLiteral("historyDone")); }));
    EXPECT_FALSE(item(QStringLiteral("savedInstructions"))->isVisible());
    EXPECT_EQ(warnings(), QStringList());
}
