#include "Views/Screens/Settings/PrivacySettingsTabModel.h"

#include "Models/ActiveApplicationContext.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Services/Fields/VisualWritingConsent.h"
#include "Services/Fields/WebAppAccessibility.h"
#include "Services/HistoryService.h"
#include "Support/FakeAccessibilityBus.h"
#include "Support/TestScheduler.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Rewriting/RewritingSettingsFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The Privacy tab's view model over a settings model on real stores (see
// RewritingSettingsFixture), a history in the temporary folder, a navigator, and a permission
// monitor of a fake accessibility bus on a clock of the test's own. The test stores the
// settings, then calls open().
class PrivacySettingsTabModelTest : public RewritingSettingsFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.start()) << "no D-Bus daemon for a private bus";
        monitor = std::make_unique<PermissionMonitor>(
            PermissionMonitor::Options {.bus = bus.client(), .scheduler = &scheduler, .callTimeoutMilliseconds = 200});
    }

    void open()
    {
        makeModel();
        tab = std::make_unique<PrivacySettingsTabModel>(PrivacySettingsTabModel::Collaborators {
            .settings = *model,
            .defaults = defaults,
            .history = dictations,
            .permissions = *monitor,
            .navigator = navigator,
            .withdrawWebAppRequests = [this] { ++withdrawals; },
            .screenCapturePermitted = [this] { return capturePermitted; },
            .openSoundSettings = [this] { ++soundSettingsOpened; },
        });
    }

    // One tick of the tab's once-a-second reading, answered.
    void tick()
    {
        scheduler.advance(PrivacySettingsTabModel::permissionCheckInterval);
        awaitReading();
    }
    void awaitReading()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !monitor->isChecking(); }, 5000));
    }

    void storeWritingContext(const WritingContextSettings& writingContext) { writingContext.save(defaults); }
    static WritingContextSettings reading(QStringList excluded = {})
    {
        WritingContextSettings writingContext;
        writingContext.isEnabled = true;
        writingContext.excludedBundleIdentifiers = std::move(excluded);
        return writingContext;
    }

    FakeAccessibilityBus bus;
    TestScheduler scheduler {QDateTime::currentDateTimeUtc()};
    std::unique_ptr<PermissionMonitor> monitor;
    HistoryService dictations {defaults, folder.filePath("History")};
    AppNavigator navigator {defaults};
    std::unique_ptr<PrivacySettingsTabModel> tab;
    int withdrawals = 0;
    bool capturePermitted = true;
    int soundSettingsOpened = 0;
};

}

TEST(PrivacySettingsUsesNoteTest, TheNoteSaysWhyNoPresetIsShownAsChosen)
{
    const QString own =
        QStringLiteral("You have chosen each part yourself, here and on the Writing and Knowledge pages.");
    const QString consent = QStringLiteral("Some of it stays off until you allow Anthropic to receive it.");
    const struct {
        bool custom;
        bool waiting;
        QString note;
    } cases[] = {
        {false, false, QString()},
        {false, true, consent},
        {true, false, own},
        {true, true, own + QLatin1Char(' ') + consent},
    };
    for (const auto& [custom, waiting, note] : cases) {
        EXPECT_EQ(PrivacySettingsTabModel::usesNote(custom, waiting, QStringLiteral("Anthropic")), note)
            << custom << waiting;
    }
}

TEST_F(PrivacySettingsTabModelTest, APresetIsAppliedToTheStoredSettingsAndTheNoteNamesAWaitingConsent)
{
    storeConfiguration(configured(LLMProvider::openAI));
    open();
    QSignalSpy changed(tab.get(), &PrivacySettingsTabModel::changed);
    tab->choosePreset(QStringLiteral("minimal"));
    EXPECT_GT(changed.count(), 0);
    const QVariantList presets = tab->presets();
    ASSERT_EQ(presets.size(), 3);
    EXPECT_TRUE(presets[2].toMap().value("isSelected").toBool());
    EXPECT_EQ(tab->usesNoteText(), QStringLiteral("Some of it stays off until you allow OpenAI to receive it."))
        << "the preset matches, and its notes wait for their consent";
    EXPECT_FALSE(model->writingContext().isEnabled);
    EXPECT_FALSE(defaults.boolValue(ScreenTextSwitch::settingKey));

    tab->choosePreset(QStringLiteral("everything"));
    EXPECT_TRUE(tab->presets()[0].toMap().value("isSelected").toBool());
    EXPECT_TRUE(model->writingContext().isEnabled);
    EXPECT_TRUE(defaults.boolValue(ScreenTextSwitch::settingKey));

    // Reading on without a grant for the cloud service waits for its consent.
    WritingContextSettings next = model->writingContext();
    next.cloudGrant.reset();
    model->setWritingContext(next);
    EXPECT_TRUE(
        tab->usesNoteText().endsWith(QStringLiteral("Some of it stays off until you allow OpenAI to receive it.")))
        << tab->usesNoteText().toStdString();

    const WritingContextSettings before = model->writingContext();
    tab->choosePreset(QStringLiteral("Minimal"));
    EXPECT_EQ(model->writingContext(), before) << "a name of no preset changes nothing";
}

TEST_F(PrivacySettingsTabModelTest, TheCloudRowShowsForEveryProviderButTheLocalServersWhileReadingIsOn)
{
    const std::pair<LLMProvider, bool> providers[] = {
        {LLMProvider::ollama, false},    {LLMProvider::openAICompatible, false}, {LLMProvider::openAI, true},
        {LLMProvider::claudeCode, true}, {LLMProvider::customCommand, true},
    };
    for (const auto& [provider, shows] : providers) {
        storeConfiguration(configured(provider));
        storeWritingContext(reading());
        open();
        EXPECT_EQ(tab->showsCloudRow(), shows) << toRaw(provider).toStdString();
        tab->setReadsNearbyText(false);
        EXPECT_FALSE(tab->showsCloudRow()) << toRaw(provider).toStdString();
    }
    EXPECT_EQ(tab->cloudRowTitle(), QStringLiteral("Send text near the cursor to Custom command"));
}

TEST_F(PrivacySettingsTabModelTest, TheCloudSwitchAsksBeforeAGrantWhichAnEndpointChangeNoLongerMatches)
{
    storeConfiguration(configured(LLMProvider::anthropic));
    storeWritingContext(reading({QStringLiteral("org.gnome.Evolution")}));
    open();
    tab->setCloudAllowed(true);
    EXPECT_TRUE(tab->showsCloudConfirmation());
    EXPECT_FALSE(model->writingContext().cloudGrant) << "turning on only asks";
    EXPECT_EQ(tab->cloudConfirmationTitle(), QStringLiteral("Send text near the cursor to Anthropic?"));
    EXPECT_TRUE(tab->cloudConfirmationMessage().contains(model->configuration().destinationDescription()));

    tab->keepCloudContextLocal();
    EXPECT_FALSE(tab->showsCloudConfirmation());
    EXPECT_FALSE(tab->cloudAllowed());

    tab->setCloudAllowed(true);
    tab->allowCloudContext();
    EXPECT_FALSE(tab->showsCloudConfirmation());
    EXPECT_TRUE(tab->cloudAllowed());

    tab->setCloudAllowed(false);
    EXPECT_FALSE(model->writingContext().cloudGrant);
    EXPECT_TRUE(model->writingContext().isEnabled);
    EXPECT_EQ(model->writingContext().excludedBundleIdentifiers, QStringList {"org.gnome.Evolution"});

    tab->setCloudAllowed(true);
    tab->allowCloudContext();
    ASSERT_TRUE(tab->cloudAllowed());
    edit([](LLMPostProcessingConfiguration& next) { next.endpoint = QStringLiteral("https://proxy.example/v1"); });
    EXPECT_FALSE(tab->cloudAllowed());
}

TEST_F(PrivacySettingsTabModelTest, ExcludeOffersTheLastAppOnlyWhileItMayBeExcluded)
{
    storeConfiguration(configured(LLMProvider::ollama));
    storeWritingContext(reading({QStringLiteral("org.kde.KMAIL2")}));
    open();
    EXPECT_EQ(tab->excludeButtonText(), QString()) << "nothing dictated into yet";

    ActiveApplicationContext::record(QStringLiteral("org.gnome.gedit"), QStringLiteral("Text Editor"), defaults);
    EXPECT_EQ(tab->excludeButtonText(), QStringLiteral("Exclude Text Editor"));
    tab->excludeLastApp();
    EXPECT_EQ(tab->excludedApps(), (QStringList {"org.kde.KMAIL2", "org.gnome.gedit"}));
    EXPECT_EQ(tab->excludeButtonText(), QString());

    ActiveApplicationContext::record(QStringLiteral("org.kde.kmail2"), QStringLiteral("KMail"), defaults);
    EXPECT_EQ(tab->excludeButtonText(), QString()) << "already excluded under another case";
    ActiveApplicationContext::record(QStringLiteral("org.kde.kate"), QStringLiteral("Kate"), defaults);
    tab->setReadsNearbyText(false);
    EXPECT_EQ(tab->excludeButtonText(), QString()) << "nothing is offered while reading is off";
    tab->excludeLastApp();
    EXPECT_EQ(tab->excludedApps().size(), 2);
}

TEST_F(PrivacySettingsTabModelTest, OneAllowRemovesEveryEntryOfExactlyThatText)
{
    storeConfiguration(configured(LLMProvider::ollama));
    storeWritingContext(reading({"a.Mail", "b.Chat", "a.Mail", "a.mail"}));
    open();
    tab->allowApp(QStringLiteral("a.Mail"));
    EXPECT_EQ(model->writingContext().excludedBundleIdentifiers, (QStringList {"b.Chat", "a.mail"}));
    EXPECT_TRUE(model->writingContext().isEnabled);
    const int savesBefore = writes.value(WritingContextSettings::storageKey);
    tab->allowApp(QStringLiteral("c.None"));
    EXPECT_EQ(writes.value(WritingContextSettings::storageKey), savesBefore) << "nothing to remove stores nothing";
}

TEST_F(PrivacySettingsTabModelTest, WhileShownThePermissionsAreReadEverySecondOnOneTimerAndWrittenOnlyOnAChange)
{
    storeConfiguration(configured(LLMProvider::ollama));
    open();
    scheduler.advance(3);
    EXPECT_EQ(bus.reads, 0) << "nothing is read before the tab is shown";

    model->setAccessibilityGranted(true);
    tab->setShown(true);
    awaitReading();
    EXPECT_EQ(bus.reads, 1) << "read at once when shown";
    EXPECT_FALSE(tab->accessibilityGranted());
    EXPECT_TRUE(tab->microphoneGranted());
    EXPECT_FALSE(model->accessibilityGranted()) << "a differing reading is written";

    QSignalSpy published(model.get(), &RewritingSettingsModel::statePublished);
    tick();
    EXPECT_EQ(published.count(), 0) << "an equal reading writes nothing";
    bus.isEnabled = true;
    tick();
    EXPECT_TRUE(tab->accessibilityGranted());
    EXPECT_TRUE(model->accessibilityGranted());
    EXPECT_EQ(published.count(), 1);

    tab->setShown(false);
    const int readsHidden = bus.reads;
    scheduler.advance(5);
    EXPECT_EQ(bus.reads, readsHidden) << "no reading while hidden";

    tab->setShown(true);
    awaitReading();
    const int readsBack = bus.reads;
    tick();
    tick();
    EXPECT_EQ(bus.reads, readsBack + 2) << "one timer after coming back";
}

TEST_F(PrivacySettingsTabModelTest, AFailedReadingWritesNothing)
{
    storeConfiguration(configured(LLMProvider::ollama));
    open();
    bus.isEnabled = true;
    tab->setShown(true);
    awaitReading();
    ASSERT_TRUE(model->accessibilityGranted());
    bus.isEnabled = false;
    bus.silent = true;
    QSignalSpy published(model.get(), &RewritingSettingsModel::statePublished);
    tick();
    EXPECT_TRUE(tab->accessibilityGranted());
    EXPECT_TRUE(model->accessibilityGranted());
    EXPECT_EQ(published.count(), 0);
}

TEST_F(PrivacySettingsTabModelTest, TheReopenNoteFollowsOnlyAnObservedTurnOn)
{
    storeConfiguration(configured(LLMProvider::ollama));
    bus.isEnabled = true;
    open();
    tab->setShown(true);
    awaitReading();
    EXPECT_FALSE(tab->showsReopenNote()) << "already on when the tab opened";

    bus.isEnabled = false;
    tick();
    EXPECT_FALSE(tab->showsReopenNote());
    tab->enableAccessibility(QStringLiteral("permissions"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return bus.isEnabled.load(); }, 5000));
    tick();
    EXPECT_TRUE(tab->accessibilityGranted());
    EXPECT_TRUE(tab->showsReopenNote());
}

TEST_F(PrivacySettingsTabModelTest, AnEnableTheDesktopRefusesIsSaidOnTheControlThatAsked)
{
    storeConfiguration(configured(LLMProvider::ollama));
    open();
    tab->setShown(true);
    awaitReading();
    bus.refusesSet = true;
    tab->enableAccessibility(QStringLiteral("nearbyText"));
    EXPECT_EQ(tab->accessibilityFailedAt(), "") << "asked without waiting";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !tab->accessibilityFailedAt().isEmpty(); }, 5000));
    EXPECT_EQ(tab->accessibilityFailedAt(), "nearbyText");
    EXPECT_EQ(tab->accessibilityFailure(),
              "Tarvik could not turn on accessibility for this desktop. Try again, or turn it on in your desktop's "
              "accessibility settings.");

    bus.refusesSet = false;
    tab->enableAccessibility(QStringLiteral("permissions"));
    EXPECT_EQ(tab->accessibilityFailedAt(), "") << "a new try clears the old failure";
    ASSERT_TRUE(QTest::qWaitFor([this] { return bus.isEnabled.load(); }, 5000));
    tick();
    EXPECT_TRUE(tab->accessibilityGranted());
    EXPECT_EQ(tab->accessibilityFailedAt(), "");
}

TEST_F(PrivacySettingsTabModelTest, MicrophoneEnableOpensTheSoundSettings)
{
    storeConfiguration(configured(LLMProvider::ollama));
    open();
    tab->enableMicrophone();
    EXPECT_EQ(soundSettingsOpened, 1);
}

TEST_F(PrivacySettingsTabModelTest, TurningWebAppsOffWithdrawsOncePerTurnOffAndOnAsksNothing)
{
    storeConfiguration(configured(LLMProvider::ollama));
    open();
    tab->setShown(true);
    EXPECT_TRUE(tab->readsWebAppText()) << "on while nothing is stored";
    EXPECT_EQ(withdrawals, 0);
    tab->setReadsWebAppText(true);
    EXPECT_EQ(withdrawals, 0);
    tab->setReadsWebAppText(false);
    EXPECT_EQ(withdrawals, 1);
    EXPECT_EQ(defaults.value(WebAppAccessibility::settingKey), QVariant(false));
    tab->setReadsWebAppText(false);
    EXPECT_EQ(withdrawals, 1);
    tab->setReadsWebAppText(true);
    EXPECT_EQ(withdrawals, 1);
    EXPECT_TRUE(tab->readsWebAppText());
    tab->setReadsWebAppText(false);
    EXPECT_EQ(withdrawals, 2);
}

TEST_F(PrivacySettingsTabModelTest, ScreenTextAndTheDraftsConsentWhichTurningReadingOffLeavesStored)
{
    storeConfiguration(configured(LLMProvider::ollama));
    capturePermitted = false;
    open();
    tab->setReadsScreenText(true);
    EXPECT_TRUE(defaults.boolValue(ScreenTextSwitch::settingKey));
    EXPECT_FALSE(tab->screenTextPermitted()) << "read again after the switch";
    EXPECT_FALSE(tab->hasDraftsConsent());

    tab->askForDrafts();
    EXPECT_TRUE(tab->showsDraftsConfirmation());
    tab->keepContextOnly();
    EXPECT_FALSE(tab->showsDraftsConfirmation());
    EXPECT_FALSE(tab->hasDraftsConsent());
    tab->askForDrafts();
    tab->allowDrafts();
    EXPECT_FALSE(tab->showsDraftsConfirmation());
    EXPECT_EQ(defaults.integerValue(VisualWritingConsent::settingKey), 2);
    EXPECT_TRUE(tab->hasDraftsConsent());

    tab->setReadsScreenText(false);
    EXPECT_FALSE(defaults.boolValue(ScreenTextSwitch::settingKey));
    EXPECT_EQ(defaults.integerValue(VisualWritingConsent::settingKey), 2);
}

// The real web-app service over the fake bus: withdrawing never touches the desktop's switch,
// which the user's "Enable" turned on.
TEST_F(PrivacySettingsTabModelTest, EnableThenWebAppsOffLeavesTheDesktopsSwitchOn)
{
    storeConfiguration(configured(LLMProvider::ollama));
    makeModel();
    WebAppAccessibility webApps(defaults, bus.client());
    PrivacySettingsTabModel real({
        .settings = *model,
        .defaults = defaults,
        .history = dictations,
        .permissions = *monitor,
        .navigator = navigator,
        .withdrawWebAppRequests = [&webApps] { webApps.withdrawAll(); },
        .screenCapturePermitted = [] { return true; },
        .openSoundSettings = [] {},
    });
    real.enableAccessibility(QStringLiteral("permissions"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return bus.isEnabled.load(); }, 5000));
    real.setReadsWebAppText(false);
    QTest::qWait(200);
    EXPECT_TRUE(bus.isEnabled);
    EXPECT_EQ(bus.sets, 1);
}
