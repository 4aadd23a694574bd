#include "WritingPageFixture.h"

#include "Models/WritingCompanionSettings.h"

#include <QSignalSpy>

namespace {

using Grant = WritingContextSettings::CloudGrant;

class WritingViewModelTest : public WritingPageFixture { };

}

TEST_F(WritingViewModelTest, TheStatusFollowsTheSwitchesTheConnectionAndAccessibility)
{
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        bool learns;
        bool suggests;
        bool trusted;
        QString title;
        bool accessibilityStep;
        QString readinessStep;
    };
    auto noModel = localServer();
    noModel.model = "";
    auto untested = verifiedCloud();
    untested.isCloudConnectionVerified = false;
    const QString consentStep = "Allow Tarvik to send what you type to OpenAI.";
    const Case cases[] = {
        {"both off, nothing set up", noModel, false, false, false, "Writing companion is off", false, ""},
        {"local, learning", localServer(), true, false, true, "Learning from what you write", false, ""},
        {"local, suggesting", localServer(), false, true, true, "Suggesting text as you type", false, ""},
        {"local, both", localServer(), true, true, true, "Learning from what you write and suggesting text", false, ""},
        {"local, no Accessibility", localServer(), true, false, false, "Finish setting up to start", true, ""},
        {"no model", noModel, false, true, true, "Finish setting up to start", false,
         "Choose a model. Writing uses the same connection as rewriting."},
        {"untested cloud, no Accessibility", untested, true, false, false, "Finish setting up to start", true,
         "Test the OpenAI connection on the Models page. Nothing is sent until it passes."},
        {"cloud without a grant", verifiedCloud(), true, false, true, "Finish setting up to start", false, consentStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeConfiguration(c.configuration);
        WritingCompanionSettings companion;
        companion.learnsFromWriting = c.learns;
        companion.suggests = c.suggests;
        storeCompanion(companion);
        trusted = c.trusted;
        open();
        EXPECT_EQ(page->statusTitle(), c.title);
        EXPECT_EQ(page->showsAccessibilityStep(), c.accessibilityStep);
        EXPECT_EQ(page->readinessStepText(), c.readinessStep);
        EXPECT_EQ(page->readinessAction().isEmpty(), c.readinessStep.isEmpty());
    }

    EXPECT_EQ(page->statusDescription(),
              "Uses OpenAI at https://api.openai.com. Tarvik reads only the field you type in, and pauses while "
              "you dictate. Password fields, password managers, and excluded apps and websites are never read.");
}

TEST_F(WritingViewModelTest, SuggestingOnlyWhenAskedStillReadsAsSuggestingAsYouType)
{
    storeConfiguration(localServer());
    WritingCompanionSettings companion;
    companion.suggests = true;
    companion.suggestionTiming = WritingCompanionSettings::SuggestionTiming::onRequest;
    storeCompanion(companion);
    open();
    EXPECT_EQ(page->statusTitle(), "Suggesting text as you type");
    EXPECT_EQ(page->statusDescription().left(32), "Uses model-1 on this computer. T");
}

TEST_F(WritingViewModelTest, ASwitchThatNeedsConsentStaysOffUntilAllowedThenBothAreStored)
{
    storeConfiguration(verifiedCloud());
    open();
    const Grant expected = WritingCompanionSettings::grant(model->configuration());

    page->setLearnsFromWriting(true);
    EXPECT_FALSE(page->learnsFromWriting());
    EXPECT_TRUE(page->showsConsent());
    EXPECT_EQ(page->consentTitle(), "Send what you type to OpenAI?");
    EXPECT_EQ(page->consentMessage(),
              "Tarvik will send what you type in other apps, the text around it, your notes, and your name to OpenAI "
              "at https://api.openai.com, to write notes and suggestions. Password fields, password managers, and "
              "excluded apps and websites are never read. Changing the connection withdraws this.");
    EXPECT_FALSE(defaults.contains(WritingCompanionSettings::storageKey));

    page->allowConsent();
    EXPECT_FALSE(page->showsConsent());
    const WritingCompanionSettings stored = WritingCompanionSettings::load(defaults);
    EXPECT_TRUE(stored.learnsFromWriting);
    EXPECT_EQ(stored.cloudGrant, expected) << "the grant survives the switch's record";
    EXPECT_TRUE(page->cloudAllowed());

    // Granted now: the other switch turns on at once.
    page->setSuggests(true);
    EXPECT_FALSE(page->showsConsent());
    EXPECT_TRUE(model->companion().suggests);
}

TEST_F(WritingViewModelTest, NotNowStoresNothingAndOffNeverAsks)
{
    storeConfiguration(verifiedCloud());
    WritingCompanionSettings companion;
    companion.suggests = true;
    storeCompanion(companion);
    open();

    page->setLearnsFromWriting(true);
    page->declineConsent();
    EXPECT_FALSE(page->showsConsent());
    EXPECT_EQ(model->companion(), companion);
    EXPECT_EQ(timesTold("companion.settingsChanged"), 0);

    page->setSuggests(false);
    EXPECT_FALSE(page->showsConsent());
    EXPECT_FALSE(WritingCompanionSettings::load(defaults).suggests);
    // A later "Allow" turns on nothing that was declined before.
    page->setCloudAllowed(true);
    page->allowConsent();
    EXPECT_FALSE(model->companion().learnsFromWriting);
    EXPECT_TRUE(model->companion().cloudGrant);
}

TEST_F(WritingViewModelTest, ReviewAndAllowOnlyRecordsTheGrant)
{
    storeConfiguration(verifiedCloud());
    WritingCompanionSettings companion;
    companion.learnsFromWriting = true;
    storeCompanion(companion);
    open();
    EXPECT_EQ(page->readinessAction(), "Review and allow");

    page->performReadinessStep();
    EXPECT_TRUE(page->showsConsent());
    page->allowConsent();
    EXPECT_EQ(model->companionReadiness(), WritingCompanionSettings::Readiness::ready);
    EXPECT_TRUE(model->companion().learnsFromWriting);
    EXPECT_FALSE(model->companion().suggests);
    EXPECT_EQ(page->readinessStepText(), "");
}

TEST_F(WritingViewModelTest, WithoutAModelOrATestedConnectionASwitchTurnsOnAtOnceAndTheStepOpensModels)
{
    auto untested = verifiedCloud();
    untested.isCloudConnectionVerified = false;
    auto noModel = localServer();
    noModel.model = " ";
    for (const auto& configuration : {untested, noModel}) {
        storeConfiguration(configuration);
        open();
        page->setSuggests(true);
        EXPECT_FALSE(page->showsConsent());
        EXPECT_TRUE(model->companion().suggests);
        navigator.show(SidebarItem::home);
        page->performReadinessStep();
        EXPECT_EQ(navigator.selection(), SidebarItem::models);
        EXPECT_EQ(navigator.modelsTab(), ModelsTab::rewriting);
    }
}

TEST_F(WritingViewModelTest, TheCloudSwitchRecordsOrWithdrawsTheGrantAndLocalServersHaveNone)
{
    const std::pair<LLMProvider, bool> providers[] = {{LLMProvider::ollama, false},
                                                      {LLMProvider::openAICompatible, false},
                                                      {LLMProvider::anthropic, true},
                                                      {LLMProvider::claudeCode, true}};
    for (const auto& [provider, shows] : providers) {
        SCOPED_TRACE(toRaw(provider).toStdString());
        storeConfiguration(configured(provider));
        open();
        EXPECT_EQ(page->showsCloudSwitch(), shows);
    }
    EXPECT_EQ(page->cloudSwitchTitle(), "Send what you type to Claude Code");

    EXPECT_FALSE(page->cloudAllowed());
    page->setCloudAllowed(true);
    EXPECT_FALSE(page->cloudAllowed()) << "asks first";
    EXPECT_TRUE(page->showsConsent());
    page->allowConsent();
    EXPECT_TRUE(page->cloudAllowed());
    page->setCloudAllowed(false);
    EXPECT_FALSE(page->cloudAllowed());
    EXPECT_EQ(WritingCompanionSettings::load(defaults).cloudGrant, std::nullopt);
}

TEST_F(WritingViewModelTest, LookupsAskFirstAndOffWithdrawsOnlyTheLookupGrant)
{
    storeConfiguration(configured(LLMProvider::claudeCode, ""));
    WritingCompanionSettings companion;
    companion.suggests = true;
    storeCompanion(companion);
    open();
    EXPECT_TRUE(page->showsLookupRow());
    EXPECT_EQ(page->lookupConsentTitle(), "Let Claude Code look things up for your drafts?");
    EXPECT_EQ(page->lookupConsentMessage(),
              "When you ask for a draft, Claude Code may search the web for facts it needs. Its searches can include "
              "words from the conversation and your notes. Tarvik allows only its web search and page reader. "
              "Changing the tool or its command withdraws this.");

    page->setLookupsAllowed(true);
    EXPECT_TRUE(page->showsLookupConsent());
    EXPECT_FALSE(page->lookupsAllowed());
    page->declineLookups();
    EXPECT_FALSE(page->showsLookupConsent());
    EXPECT_EQ(model->companion().lookupGrant, std::nullopt);

    page->setLookupsAllowed(true);
    page->allowLookups();
    EXPECT_TRUE(page->lookupsAllowed());
    model->allowWritingCompanion();
    page->setLookupsAllowed(false);
    EXPECT_FALSE(page->lookupsAllowed());
    EXPECT_TRUE(WritingCompanionSettings::load(defaults).cloudGrant);

    page->setSuggests(false);
    EXPECT_FALSE(page->showsLookupRow());
    storeConfiguration(configured(LLMProvider::geminiCLI, ""));
    companion.suggests = true;
    storeCompanion(companion);
    open();
    EXPECT_FALSE(page->showsLookupRow()) << "a tool that cannot be limited to looking things up";
}

TEST_F(WritingViewModelTest, TheModelButtonsAndTheExcludedAppsButtonOpenTheirTabs)
{
    storeConfiguration(localServer());
    open();
    page->changeModel();
    EXPECT_EQ(navigator.selection(), SidebarItem::models);
    EXPECT_EQ(navigator.modelsTab(), ModelsTab::writing);
    page->showExcludedApps();
    EXPECT_EQ(navigator.selection(), SidebarItem::settings);
    EXPECT_EQ(navigator.settingsTab(), SettingsTab::privacy);
}

TEST_F(WritingViewModelTest, SitesAreStoredAsBareHostsOnceInCodePointOrder)
{
    storeConfiguration(localServer());
    open();
    const std::pair<QString, QString> typed[] = {
        {"  News.Example.ORG  ", "news.example.org"},
        {"https://www.Example.com:8443/path?q=1#top", "example.com"},
        {"example.com", "example.com"},
        {"WWW.example.com/other", "example.com"},
        {"b\u00FCcher.example", "b\u00FCcher.example"},
        {QString::fromUcs4(U"\U00010480.example"), QString::fromUcs4(U"\U00010480.example")},
        {"\uFA0E.example", "\uFA0E.example"},
    };
    for (const auto& [text, host] : typed) {
        SCOPED_TRACE(text.toStdString());
        page->setSiteInput(text);
        page->addSite();
        EXPECT_EQ(page->siteInput(), "");
        EXPECT_EQ(page->siteError(), "");
        EXPECT_TRUE(model->companion().excludedSites.contains(host));
    }
    // U+FA0E comes before U+10480 by code point, though not by UTF-16 unit.
    const QStringList expected {"b\u00FCcher.example", "example.com", "news.example.org", "\uFA0E.example",
                                QString::fromUcs4(U"\U00010480.example")};
    EXPECT_EQ(page->excludedSites(), expected);
    EXPECT_EQ(WritingCompanionSettings::load(defaults).excludedSites, expected);

    page->allowSite("example.com");
    EXPECT_FALSE(page->excludedSites().contains("example.com"));
    for (const QString& site : page->excludedSites()) {
        page->allowSite(site);
    }
    EXPECT_TRUE(WritingCompanionSettings::load(defaults).excludedSites.isEmpty());
}

TEST_F(WritingViewModelTest, ARejectedSiteKeepsItsTextAndTheErrorLastsUntilTheNextAttempt)
{
    storeConfiguration(localServer());
    open();
    const QString error = "Enter a website address, such as example.com.";
    for (const QString text :
         {"localhost", ".example.com", "example.com.", "my_site.example", "shop!.example", "   "}) {
        SCOPED_TRACE(text.toStdString());
        page->setSiteInput(text);
        page->addSite();
        EXPECT_EQ(page->siteError(), error);
        EXPECT_EQ(page->siteInput(), text);
    }
    EXPECT_TRUE(page->excludedSites().isEmpty());
    EXPECT_EQ(page->sitePlaceholder(), "example.com");

    page->setSiteInput("example.org");
    EXPECT_EQ(page->siteError(), error) << "editing keeps the message";
    page->addSite();
    EXPECT_EQ(page->siteError(), "");
}

TEST_F(WritingViewModelTest, ExcludeIsDisabledOnlyForSpacesAndTabs)
{
    storeConfiguration(localServer());
    open();
    const std::pair<QString, bool> inputs[] = {
        {"", false}, {"   ", false}, {"\t \u00A0", false}, {"\n", true}, {" a ", true},
    };
    for (const auto& [text, enabled] : inputs) {
        page->setSiteInput(text);
        EXPECT_EQ(page->canExclude(), enabled) << text.toStdString();
    }
}

TEST_F(WritingViewModelTest, WhileShownAccessibilityIsReadEverySecondAndWrittenOnlyOnAChange)
{
    storeConfiguration(localServer());
    trusted = false;
    open();
    const int readsBefore = trustReads;
    page->setShown(true);
    EXPECT_EQ(trustReads, readsBefore + 1) << "coming into sight refreshes the connection state once";
    awaitReading();
    EXPECT_FALSE(model->accessibilityGranted());

    QSignalSpy published(model.get(), &RewritingSettingsModel::statePublished);
    tick();
    EXPECT_EQ(published.count(), 0) << "an unchanged answer writes nothing";
    bus.isEnabled = true;
    tick();
    EXPECT_TRUE(model->accessibilityGranted());
    EXPECT_EQ(published.count(), 1);

    page->setShown(false);
    bus.isEnabled = false;
    const int busReads = bus.reads;
    scheduler.advance(5 * WritingViewModel::accessibilityCheckInterval);
    EXPECT_EQ(bus.reads, busReads) << "no reading while out of sight";
    EXPECT_TRUE(model->accessibilityGranted());
}

TEST_F(WritingViewModelTest, TurnOnAccessibilitySwitchesTheDesktopsSupportOn)
{
    storeConfiguration(localServer());
    open();
    page->turnOnAccessibility();
    EXPECT_TRUE(QTest::qWaitFor([this] { return bus.isEnabled.load(); }, 5000));
}
