#include "Models/SetupChoices.h"
#include "Models/SetupConsent.h"
#include "Models/SetupPrivacy.h"

#include "Support/RewritingConfigurations.h"

#include <gtest/gtest.h>

namespace {

using Mode = SetupChoices::WritingMode;
using Reading = SetupChoices::Reading;
using Grant = WritingContextSettings::CloudGrant;
using Consents = std::vector<SetupConsent>;

LLMPostProcessingConfiguration rewriting(LLMProvider provider)
{
    return rewriting(provider, QStringLiteral("a-model"));
}

Grant grantFor(const LLMPostProcessingConfiguration& configuration)
{
    return {configuration.provider, configuration.consentDestination()};
}

// Every feature on: the companion suggests as the user types and learns, nearby text is read,
// learning follows rewriting.
SetupSettings everythingOn()
{
    SetupSettings settings;
    settings.companion.suggests = true;
    settings.companion.learnsFromWriting = true;
    settings.writingContext.isEnabled = true;
    settings.readsScreenText = true;
    return settings;
}

SetupSettings allGranted(const LLMPostProcessingConfiguration& configuration)
{
    SetupSettings settings = everythingOn();
    settings.companion.cloudGrant = grantFor(configuration);
    settings.writingContext.cloudGrant = grantFor(configuration);
    settings.learning.contextGrant = grantFor(configuration);
    settings.learning.knowledgeGrant = grantFor(configuration);
    return settings;
}

}

TEST(SetupChoicesTest, StoredSettingsReadAsAnswers)
{
    SetupSettings settings;
    EXPECT_EQ(SetupChoices::read(settings, rewriting(LLMProvider::openAI, QString(), false)),
              (SetupChoices {Mode::dictationOnly, Reading::fieldOnly, false, false}));

    settings.companion.suggests = true;
    settings.companion.suggestionTiming = WritingCompanionSettings::SuggestionTiming::onRequest;
    settings.readsScreenText = true; // without reading around the field, screen text means nothing
    EXPECT_EQ(SetupChoices::read(settings, rewriting(LLMProvider::openAI)),
              (SetupChoices {Mode::draftsWhenAsked, Reading::fieldOnly, true, false}))
        << "learning follows rewriting with a model";

    settings.writingContext.isEnabled = true;
    settings.companion.suggestionTiming = WritingCompanionSettings::SuggestionTiming::asYouType;
    settings.learning.choice = false;
    EXPECT_EQ(SetupChoices::read(settings, rewriting(LLMProvider::openAI)),
              (SetupChoices {Mode::suggestionsAsYouType, Reading::screenText, false, false}));
    settings.readsScreenText = false;
    EXPECT_EQ(SetupChoices::read(settings, rewriting(LLMProvider::openAI)).reading, Reading::nearbyText);
}

TEST(SetupChoicesTest, ApplyingChangesOnlyWhatDiffers)
{
    const auto configuration = rewriting(LLMProvider::ollama);
    SetupSettings settings;
    settings.companion.model = QStringLiteral("kept");
    EXPECT_EQ(SetupChoices::read(settings, configuration).applied(settings, configuration), settings);
    EXPECT_FALSE(settings.learning.choice) << "an unchanged answer leaves learning following rewriting";

    SetupChoices drafts = SetupChoices::read(settings, configuration);
    drafts.writingMode = Mode::draftsWhenAsked;
    SetupSettings changed = drafts.applied(settings, configuration);
    EXPECT_TRUE(changed.companion.suggests);
    EXPECT_EQ(changed.companion.suggestionTiming, WritingCompanionSettings::SuggestionTiming::onRequest);

    SetupChoices off = SetupChoices::read(changed, configuration);
    off.writingMode = Mode::dictationOnly;
    changed = off.applied(changed, configuration);
    EXPECT_FALSE(changed.companion.suggests);
    EXPECT_EQ(changed.companion.suggestionTiming, WritingCompanionSettings::SuggestionTiming::onRequest)
        << "turning suggestions off keeps the timing";

    SetupChoices asYouType = SetupChoices::read(changed, configuration);
    asYouType.writingMode = Mode::suggestionsAsYouType;
    asYouType.reading = Reading::screenText;
    asYouType.learnsFromDictation = false;
    asYouType.learnsFromWriting = true;
    changed = asYouType.applied(changed, configuration);
    EXPECT_EQ(changed.companion.suggestionTiming, WritingCompanionSettings::SuggestionTiming::asYouType);
    EXPECT_TRUE(changed.readsScreenText);
    EXPECT_TRUE(changed.writingContext.isEnabled);
    EXPECT_EQ(changed.learning.choice, false);
    EXPECT_TRUE(changed.companion.learnsFromWriting);
    EXPECT_EQ(changed.companion.model, QStringLiteral("kept"));

    SetupChoices fieldOnly = SetupChoices::read(changed, configuration);
    fieldOnly.reading = Reading::fieldOnly;
    changed = fieldOnly.applied(changed, configuration);
    EXPECT_FALSE(changed.readsScreenText);
    EXPECT_FALSE(changed.writingContext.isEnabled);
}

TEST(SetupConsentTest, MissingConsentsByProviderAndModel)
{
    struct Case {
        const char* name;
        LLMPostProcessingConfiguration configuration;
        Consents missing;
    };
    LLMPostProcessingConfiguration customCommand = rewriting(LLMProvider::customCommand, QString());
    customCommand.harnessArguments = QStringLiteral("--fast");
    const std::vector<Case> cases {
        {"local server", rewriting(LLMProvider::ollama), {}},
        {"local compatible server", rewriting(LLMProvider::openAICompatible), {}},
        {"cloud",
         rewriting(LLMProvider::openAI),
         {SetupConsent::typedText, SetupConsent::nearbyText, SetupConsent::notes}},
        {"agent tool without a model",
         rewriting(LLMProvider::claudeCode, QString()),
         {SetupConsent::typedText, SetupConsent::nearbyText, SetupConsent::notes}},
        {"custom command", customCommand, {SetupConsent::typedText, SetupConsent::nearbyText, SetupConsent::notes}},
        {"cloud without a model shows no destination", rewriting(LLMProvider::openAI, QString()), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetupConsents::missing(everythingOn(), c.configuration), c.missing) << c.name;
        const SetupSettings granted = SetupConsents::granting(
            Consents(allSetupConsents.begin(), allSetupConsents.end()), everythingOn(), c.configuration);
        EXPECT_TRUE(SetupConsents::missing(granted, c.configuration).empty()) << c.name;
        if (c.missing.empty()) {
            EXPECT_EQ(granted, everythingOn()) << c.name << ": nothing is granted where nothing is asked";
        }
    }
}

TEST(SetupConsentTest, GrantsAndWithdrawalsUseTheirOwnFields)
{
    LLMPostProcessingConfiguration command = rewriting(LLMProvider::customCommand, QString());
    command.endpoint = QStringLiteral(" /usr/bin/tool ");
    command.harnessArguments = QStringLiteral(" --fast ");
    SetupSettings settings = everythingOn();
    settings.companion.lookupGrant = Grant {LLMProvider::claudeCode, QStringLiteral("/bin/other")};
    const SetupSettings granted = SetupConsents::granting({SetupConsent::nearbyText}, settings, command);
    const Grant expected {LLMProvider::customCommand, QStringLiteral("/usr/bin/tool --fast")};
    EXPECT_EQ(granted.writingContext.cloudGrant, expected);
    EXPECT_EQ(granted.learning.contextGrant, expected) << "learning uses a model of its own configuration";
    EXPECT_FALSE(granted.companion.cloudGrant);
    EXPECT_FALSE(granted.learning.knowledgeGrant);
    EXPECT_EQ(granted.companion.lookupGrant, settings.companion.lookupGrant) << "look-up grants are never touched";

    command.harnessArguments = QStringLiteral("--slow");
    EXPECT_EQ(SetupConsents::missing(granted, command),
              (Consents {SetupConsent::typedText, SetupConsent::nearbyText, SetupConsent::notes}))
        << "new arguments stop every grant matching";

    settings.learning.usesModel = false;
    EXPECT_FALSE(SetupConsents::granting({SetupConsent::nearbyText}, settings, rewriting(LLMProvider::openAI))
                     .learning.contextGrant)
        << "no learning context grant without a learning model";

    const SetupSettings withdrawn = SetupConsents::withdrawing({SetupConsent::nearbyText, SetupConsent::notes},
                                                               allGranted(rewriting(LLMProvider::ollama)));
    EXPECT_TRUE(withdrawn.companion.cloudGrant);
    EXPECT_FALSE(withdrawn.writingContext.cloudGrant);
    EXPECT_FALSE(withdrawn.learning.contextGrant);
    EXPECT_FALSE(withdrawn.learning.knowledgeGrant);
}

TEST(SetupConsentTest, NotesAreAskedOnlyWhileRewritingOrLearningIsOn)
{
    SetupSettings settings;
    const auto off = rewriting(LLMProvider::openAI, QStringLiteral("a-model"), false);
    EXPECT_TRUE(SetupConsents::missing(settings, off).empty());
    settings.learning.choice = true;
    EXPECT_EQ(SetupConsents::missing(settings, off), Consents {SetupConsent::notes});
}

TEST(SetupPrivacyTest, PresetsApplyAnswersWithdrawalsAndGrants)
{
    const auto cloud = rewriting(LLMProvider::openAI);
    const SetupSettings everything =
        SetupPrivacies::applied(SetupPrivacy::everything, SetupSettings {}, Mode::suggestionsAsYouType, cloud);
    EXPECT_EQ(everything, allGranted(cloud));
    EXPECT_EQ(everything.learning.choice, std::nullopt) << "learning already followed rewriting";
    EXPECT_EQ(SetupPrivacies::matching(everything, cloud), SetupPrivacy::everything);

    const SetupSettings writingOnly =
        SetupPrivacies::applied(SetupPrivacy::writingOnly, everything, Mode::draftsWhenAsked, cloud);
    EXPECT_FALSE(writingOnly.writingContext.isEnabled);
    EXPECT_FALSE(writingOnly.writingContext.cloudGrant);
    EXPECT_FALSE(writingOnly.learning.contextGrant);
    EXPECT_TRUE(writingOnly.learning.knowledgeGrant);
    EXPECT_EQ(SetupPrivacies::matching(writingOnly, cloud), SetupPrivacy::writingOnly);

    const SetupSettings minimal =
        SetupPrivacies::applied(SetupPrivacy::minimal, everything, Mode::draftsWhenAsked, cloud);
    EXPECT_TRUE(minimal.companion.cloudGrant) << "drafts the user asks for need the typed text";
    EXPECT_FALSE(minimal.learning.knowledgeGrant);
    EXPECT_EQ(SetupConsents::missing(minimal, cloud), Consents {SetupConsent::notes}) << "rewriting is on";
    EXPECT_EQ(SetupPrivacies::matching(minimal, cloud), SetupPrivacy::minimal);

    SetupSettings minimalWithNotes = minimal;
    minimalWithNotes.learning.knowledgeGrant = grantFor(cloud);
    EXPECT_EQ(SetupPrivacies::matching(minimalWithNotes, cloud), std::nullopt);
    EXPECT_EQ(SetupPrivacies::matching(minimalWithNotes, rewriting(LLMProvider::ollama)), SetupPrivacy::minimal)
        << "a local provider ignores the knowledge grant";

    SetupSettings writingOnlyWithoutNotes = writingOnly;
    writingOnlyWithoutNotes.learning.knowledgeGrant.reset();
    EXPECT_EQ(SetupPrivacies::matching(writingOnlyWithoutNotes, cloud), std::nullopt);
}

TEST(SetupPrivacyTest, WithoutAConsentDestinationPresetsWithdrawButGrantNothing)
{
    for (const auto& configuration :
         {rewriting(LLMProvider::ollama), rewriting(LLMProvider::openAI, QString(), false)}) {
        const SetupSettings granted = allGranted(rewriting(LLMProvider::openAI));
        const SetupSettings minimal =
            SetupPrivacies::applied(SetupPrivacy::minimal, granted, Mode::suggestionsAsYouType, configuration);
        EXPECT_FALSE(minimal.writingContext.cloudGrant);
        EXPECT_FALSE(minimal.learning.knowledgeGrant);
        EXPECT_EQ(minimal.companion.cloudGrant, granted.companion.cloudGrant);
        EXPECT_EQ(SetupPrivacies::matching(minimal, configuration), SetupPrivacy::minimal);

        const SetupSettings everything =
            SetupPrivacies::applied(SetupPrivacy::everything, SetupSettings {}, Mode::dictationOnly, configuration);
        EXPECT_FALSE(everything.companion.cloudGrant || everything.writingContext.cloudGrant
                     || everything.learning.knowledgeGrant);
        EXPECT_EQ(SetupPrivacies::matching(everything, configuration), SetupPrivacy::everything);
    }
}

TEST(SetupPrivacyTest, RawValuesAreTheCaseNames)
{
    for (const SetupPrivacy privacy : allSetupPrivacies) {
        EXPECT_EQ(fromRaw<SetupPrivacy>(toRaw(privacy)), privacy);
    }
    for (const SetupConsent consent : allSetupConsents) {
        EXPECT_EQ(fromRaw<SetupConsent>(toRaw(consent)), consent);
    }
    EXPECT_EQ(toRaw(Mode::suggestionsAsYouType), QStringLiteral("suggestionsAsYouType"));
    EXPECT_EQ(fromRaw<Reading>(QStringLiteral("nearbyText")), Reading::nearbyText);
    EXPECT_EQ(fromRaw<Reading>(QStringLiteral("NearbyText")), std::nullopt);
}
