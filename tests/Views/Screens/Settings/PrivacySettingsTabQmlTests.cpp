#include "Constants/BuildConfig.h"
#include "Models/ActiveApplicationContext.h"
#include "Services/Fields/VisualWritingConsent.h"
#include "Services/HistoryService.h"
#include "Support/FakeAccessibilityBus.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/QmlSceneFixture.h"
#include "Support/SettingsPageServices.h"
#include "Support/TestScheduler.h"
#include "Views/Screens/Rewriting/SampleRewritingSettings.h"
#include "Views/Screens/Settings/SettingsViewModel.h"

#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The Settings page over a settings model on stores of its own, a history in the fixture's
// folder, the fixture's navigator and a permission monitor of a fake accessibility bus. The test
// stores the settings, then calls open(), which shows the Privacy tab.
class PrivacySettingsTabQmlTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        ASSERT_TRUE(bus.start()) << "no D-Bus daemon for a private bus";
        bus.isEnabled = true;
        monitor = std::make_unique<PermissionMonitor>(
            PermissionMonitor::Options {.bus = bus.client(), .scheduler = &scheduler});
    }

    void store(const LLMPostProcessingConfiguration& configuration, const WritingContextSettings& writingContext = {})
    {
        settings = std::make_unique<SampleRewritingSettings>(configuration);
        settings->model->setWritingContext(writingContext);
    }
    // Tall enough that every card is in the window.
    void open(SettingsTab tab = SettingsTab::privacy)
    {
        navigator.setSettingsTab(tab);
        page = std::make_unique<SettingsViewModel>(
            services.collaborators(*settings->model, settings->defaults, history, *monitor, navigator));
        loadPage(QStringLiteral("Views/Screens/Settings/SettingsPage.qml"), page.get(), QSize(960, 2600));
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
    static WritingContextSettings reading(QStringList excluded = {})
    {
        WritingContextSettings writingContext;
        writingContext.isEnabled = true;
        writingContext.excludedBundleIdentifiers = std::move(excluded);
        return writingContext;
    }

    QQuickItem* in(const QString& parent, const QString& name) const
    {
        QQuickItem* found = item(parent);
        return found ? itemNamed(found, name) : nullptr;
    }
    bool awaitGone(const QString& name) const
    {
        return QTest::qWaitFor([&] { return shown(name) == nullptr; }, 5000);
    }
    bool isVisible(const QString& name) const
    {
        const QQuickItem* found = item(name);
        return found && found->isVisible();
    }

    FakeAccessibilityBus bus;
    TestScheduler scheduler {QDateTime::currentDateTimeUtc()};
    std::unique_ptr<PermissionMonitor> monitor;
    std::unique_ptr<SampleRewritingSettings> settings;
    HistoryService history {defaults, folder.filePath(QStringLiteral("History"))};
    SettingsPageServices services {defaults, folder.filePath(QStringLiteral("Services"))};
    std::unique_ptr<SettingsViewModel> page;
};

}

TEST_F(PrivacySettingsTabQmlTest, ThePageShowsThePrivacyTabUnderItsStripAndMakesItAfreshOnReturn)
{
    store(verifiedCloud());
    open(SettingsTab::general);
    EXPECT_FALSE(page->privacyTab());
    EXPECT_FALSE(item(QStringLiteral("permissionsSection")));
    click(item(QStringLiteral("page-tab-privacy")));
    ASSERT_TRUE(page->privacyTab());
    PrivacySettingsTabModel* first = page->privacyTab();
    EXPECT_TRUE(first->isShown());
    for (const char* card : {"permissionsSection", "usesSection", "retentionSection", "nearbyTextSection",
                             "webAppsSection", "screenTextSection"}) {
        EXPECT_TRUE(isVisible(QString::fromLatin1(card))) << card;
    }
    EXPECT_EQ(navigator.settingsTab(), SettingsTab::privacy);

    click(item(QStringLiteral("page-tab-shortcuts")));
    EXPECT_FALSE(page->privacyTab());
    navigator.showSettings(SettingsTab::privacy);
    ASSERT_TRUE(page->privacyTab());
    EXPECT_NE(page->privacyTab(), first);
    EXPECT_TRUE(isVisible(QStringLiteral("permissionsSection")));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(PrivacySettingsTabQmlTest, AnEnableTheDesktopRefusesIsSaidUnderTheButtonThatAsked)
{
    bus.isEnabled = false;
    bus.refusesSet = true;
    store(verifiedCloud(), reading());
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return isVisible(QStringLiteral("accessibilityHint")); }, 5000));
    click(in(QStringLiteral("nearbyTextSection"), QStringLiteral("enableAccessibility")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isVisible(QStringLiteral("nearbyTextAccessibilityFailure")); }, 5000));
    EXPECT_TRUE(item(QStringLiteral("nearbyTextAccessibilityFailure"))
                    ->property("text")
                    .toString()
                    .startsWith("Tarvik could not turn on accessibility"));
    EXPECT_FALSE(in(QStringLiteral("accessibilityRow"), QStringLiteral("permissionFailure"))->isVisible())
        << "only the control that asked says it";

    click(in(QStringLiteral("accessibilityRow"), QStringLiteral("permissionEnable")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return in(QStringLiteral("accessibilityRow"), QStringLiteral("permissionFailure"))->isVisible(); },
        5000));
    EXPECT_FALSE(isVisible(QStringLiteral("nearbyTextAccessibilityFailure")));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(PrivacySettingsTabQmlTest, TheCloudSwitchStaysOffUntilAllowedAndAfterKeepingItOrDismissing)
{
    store(verifiedCloud(), reading());
    open();
    QQuickItem* toggle = in(QStringLiteral("cloudRow"), QStringLiteral("switch"));
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(toggle->isVisible());

    click(toggle);
    QQuickItem* keep = awaitShown(QStringLiteral("alertDecline"));
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->property("text").toString(), "Keep on this computer");
    EXPECT_EQ(shown(QStringLiteral("alertTitle"))->property("text").toString(),
              "Send text near the cursor to Anthropic?");
    EXPECT_FALSE(toggle->property("checked").toBool());
    click(keep);
    ASSERT_TRUE(awaitGone(QStringLiteral("alertDecline")));
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_FALSE(settings->model->writingContext().cloudGrant);

    click(toggle);
    ASSERT_TRUE(awaitShown(QStringLiteral("alertDecline")));
    QTest::keyClick(&window, Qt::Key_Escape);
    ASSERT_TRUE(awaitGone(QStringLiteral("alertDecline")));
    EXPECT_FALSE(page->privacyTab()->showsCloudConfirmation());
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_FALSE(settings->model->writingContext().cloudGrant);

    click(toggle);
    click(awaitShown(QStringLiteral("alertAllow")));
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_TRUE(settings->model->writingContext().cloudGrant);
    click(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_FALSE(settings->model->writingContext().cloudGrant);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(PrivacySettingsTabQmlTest, TheWebAppsSwitchWithdrawsOncePerTurnOff)
{
    store(verifiedCloud());
    open();
    QQuickItem* toggle = in(QStringLiteral("webAppsRow"), QStringLiteral("switch"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_EQ(services.webAppWithdrawals, 0) << "showing the tab withdraws nothing";
    click(toggle);
    EXPECT_FALSE(toggle->property("checked").toBool());
    EXPECT_EQ(services.webAppWithdrawals, 1);
    click(toggle);
    EXPECT_TRUE(toggle->property("checked").toBool());
    EXPECT_EQ(services.webAppWithdrawals, 1);
    click(toggle);
    EXPECT_EQ(services.webAppWithdrawals, 2);
    EXPECT_EQ(accessibleName(toggle), "Read text in apps built on web pages");
}

TEST_F(PrivacySettingsTabQmlTest, TheDraftsButtonGoesAtConsentAndTheColumnHidesWithTheSwitchWhileTheConsentStays)
{
    store(verifiedCloud());
    open();
    QQuickItem* toggle = in(QStringLiteral("screenTextRow"), QStringLiteral("switch"));
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(isVisible(QStringLiteral("draftsColumn")));
    click(toggle);
    EXPECT_TRUE(isVisible(QStringLiteral("draftsColumn")));
    EXPECT_FALSE(isVisible(QStringLiteral("captureHint"))) << "the X server lets the screen be captured";
    ASSERT_TRUE(isVisible(QStringLiteral("allowDrafts")));

    click(item(QStringLiteral("allowDrafts")));
    QQuickItem* allow = awaitShown(QStringLiteral("alertAllow"));
    ASSERT_TRUE(allow);
    EXPECT_EQ(allow->property("text").toString(), "Allow drafts");
    EXPECT_EQ(shown(QStringLiteral("alertDecline"))->property("text").toString(), "Keep context only");
    click(allow);
    EXPECT_EQ(settings->defaults.integerValue(VisualWritingConsent::settingKey), 2);
    EXPECT_FALSE(isVisible(QStringLiteral("allowDrafts")));
    EXPECT_TRUE(isVisible(QStringLiteral("draftsColumn")));

    click(toggle);
    EXPECT_FALSE(isVisible(QStringLiteral("draftsColumn")));
    EXPECT_EQ(settings->defaults.integerValue(VisualWritingConsent::settingKey), 2);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(PrivacySettingsTabQmlTest, ExcludingTheLastAppAndAllowingItAgain)
{
    store(verifiedCloud(), reading());
    ActiveApplicationContext::record(QStringLiteral("org.gnome.gedit"), QStringLiteral("Text Editor"),
                                     settings->defaults);
    open();
    EXPECT_TRUE(isVisible(QStringLiteral("noApps")));
    QQuickItem* exclude = item(QStringLiteral("excludeLastApp"));
    ASSERT_TRUE(exclude);
    EXPECT_EQ(exclude->property("text").toString(), "Exclude Text Editor");
    click(exclude);
    EXPECT_FALSE(exclude->isVisible());
    EXPECT_FALSE(isVisible(QStringLiteral("noApps")));
    QQuickItem* allow = in(QStringLiteral("app-org.gnome.gedit"), QStringLiteral("allow"));
    ASSERT_TRUE(allow);
    EXPECT_EQ(accessibleName(allow), "Allow org.gnome.gedit again");
    click(allow);
    EXPECT_TRUE(settings->model->writingContext().excludedBundleIdentifiers.isEmpty());
    EXPECT_TRUE(exclude->isVisible());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

// With nothing excluded and nothing dictated yet but in Tarvik itself, an installed app can still
// be left out; Tarvik is offered neither as the last app nor among the installed ones.
TEST_F(PrivacySettingsTabQmlTest, WithNothingExcludedAnInstalledAppCanBeLeftOut)
{
    store(verifiedCloud(), reading());
    services.install(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"));
    services.install(QString::fromLatin1(BuildConfig::appIdentifier), QStringLiteral("Tarvik"));
    ActiveApplicationContext::record(QString::fromLatin1(BuildConfig::appIdentifier), QStringLiteral("Tarvik"),
                                     settings->defaults);
    open();
    EXPECT_TRUE(isVisible(QStringLiteral("noApps")));
    EXPECT_FALSE(isVisible(QStringLiteral("excludeLastApp")));
    ASSERT_TRUE(isVisible(QStringLiteral("leaveOutAppButton")));
    click(item(QStringLiteral("leaveOutAppButton")));
    ASSERT_TRUE(awaitShown(QStringLiteral("appChoice_org.example.Mail")));
    EXPECT_FALSE(anywhere(QStringLiteral("appChoice_") + QString::fromLatin1(BuildConfig::appIdentifier)));
    click(anywhere(QStringLiteral("appChoice_org.example.Mail")));
    click(anywhere(QStringLiteral("appPickerLeaveOut")));
    EXPECT_EQ(settings->model->writingContext().excludedBundleIdentifiers, QStringList {"org.example.Mail"});
    EXPECT_TRUE(isVisible(QStringLiteral("app-org.example.Mail")));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

// Stored identities are shown as typed text, never as markup that could fetch anything.
TEST_F(PrivacySettingsTabQmlTest, AnExcludedIdThatLooksLikeMarkupIsShownLiterallyAndFetchesNothing)
{
    LoopbackHTTPServer server;
    const QString markup = QStringLiteral("<img src=\"%1/pixel.png\">").arg(server.baseURL());
    store(verifiedCloud(), reading({markup}));
    open();
    QQuickItem* row = item(QStringLiteral("app-") + markup);
    ASSERT_TRUE(row);
    const auto children = row->childItems();
    const auto label = std::find_if(children.begin(), children.end(),
                                    [&](QQuickItem* child) { return child->property("text").toString() == markup; });
    ASSERT_NE(label, children.end());
    EXPECT_EQ((*label)->property("textFormat").toInt(), 0) << "Text.PlainText";
    QTest::qWait(300);
    EXPECT_TRUE(server.requests().empty());
}
