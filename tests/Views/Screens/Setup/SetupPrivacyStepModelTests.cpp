#include "Views/Screens/Setup/SetupPrivacyStepModel.h"

#include "Constants/BuildConfig.h"
#include "Views/Components/SetupConsentText.h"
#include "Views/Components/SetupPrivacyCards.h"
#include "Views/Screens/Settings/ExcludedAppPickerModel.h"
#include "Views/Screens/Setup/SetupGuideServices.h"

#include <gtest/gtest.h>

namespace {

using Mode = SetupGuideModel::Mode;
using WritingMode = SetupChoices::WritingMode;

// The privacy step of a guide over the test services, with the rewriting configuration given.
class SetupPrivacyStepModelTest : public testing::Test {
protected:
    void open(const LLMPostProcessingConfiguration& configuration, Mode mode = Mode::revisit)
    {
        services.storeConfiguration(configuration);
        services.makeModel();
        guide = services.make(mode);
        step = std::unique_ptr<SetupPrivacyStepModel>(guide->privacyStep(nullptr));
    }
    static QStringList chosen(const QVariantList& rows, const char* flag = "isChosen")
    {
        QStringList titles;
        for (const QVariant& row : rows) {
            if (row.toMap().value(QString::fromLatin1(flag)).toBool()) {
                titles << row.toMap().value("title").toString();
            }
        }
        return titles;
    }
    QStringList consentStates() const
    {
        QStringList states;
        for (const QVariant& row : step->consents()) {
            states << row.toMap().value("consent").toString() + (row.toMap().value("isOn").toBool() ? "=on" : "=off");
        }
        return states;
    }
    QStringList excluded() const { return services.model->writingContext().excludedBundleIdentifiers; }

    static LLMPostProcessingConfiguration cloud() { return SetupGuideServices::configured(LLMProvider::openAI); }
    static LLMPostProcessingConfiguration local() { return SetupGuideServices::configured(LLMProvider::ollama); }

    SetupGuideServices services;
    std::unique_ptr<SetupGuideModel> guide;
    std::unique_ptr<SetupPrivacyStepModel> step;
};

}

TEST(SetupPrivacyCardsTest, ACloudModelAddsWhatItMayReceiveAndTheMinimalSentenceFollowsDrafts)
{
    const std::vector<SetupPrivacyCards::Card> plain = SetupPrivacyCards::cards(std::nullopt, true);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].title, QStringLiteral("Everything that helps"));
    EXPECT_EQ(plain[0].badge, QStringLiteral("Recommended"));
    EXPECT_EQ(plain[0].detail,
              QStringLiteral("Tarvik reads the text around your cursor, and text on screen when an app "
                             "shares little, and learns from your dictations and the messages you send."));
    EXPECT_EQ(plain[1].title, QStringLiteral("Only what I am writing"));
    EXPECT_EQ(plain[2].title, QStringLiteral("Nothing beyond what I ask for"));
    EXPECT_EQ(plain[1].badge, QString());
    EXPECT_EQ(plain[2].detail, QStringLiteral("Tarvik reads only the field you are writing in, and learns nothing."));

    const std::vector<SetupPrivacyCards::Card> withDrafts = SetupPrivacyCards::cards(QStringLiteral("OpenAI"), true);
    EXPECT_EQ(withDrafts[0].badge, QStringLiteral("Recommended if you trust OpenAI"));
    EXPECT_EQ(withDrafts[0].detail,
              plain[0].detail
                  + QStringLiteral(
                      " OpenAI may receive what you type, the text near the cursor, and what Tarvik knows about you."));
    EXPECT_EQ(withDrafts[1].detail,
              plain[1].detail
                  + QStringLiteral(
                      " OpenAI may receive that field, your dictations, and what Tarvik has learned about you."));
    EXPECT_EQ(withDrafts[2].detail,
              plain[2].detail
                  + QStringLiteral(" OpenAI receives only your dictations, and the field you ask a draft for."));
    EXPECT_EQ(SetupPrivacyCards::cards(QStringLiteral("OpenAI"), false)[2].detail,
              plain[2].detail + QStringLiteral(" OpenAI receives only your dictations."));

    EXPECT_EQ(SetupPrivacyCards::cloud(SetupGuideServices::configured(LLMProvider::openAI), true), "OpenAI");
    EXPECT_EQ(SetupPrivacyCards::cloud(SetupGuideServices::configured(LLMProvider::openAI), false), std::nullopt);
    EXPECT_EQ(SetupPrivacyCards::cloud(SetupGuideServices::configured(LLMProvider::ollama), true), std::nullopt);
}

TEST_F(SetupPrivacyStepModelTest, TheSubtitleSaysWhereTextCanGo)
{
    open(SetupGuideServices::configured(LLMProvider::openAI, QString()));
    EXPECT_EQ(step->subtitle(),
              "This decides what Tarvik reads while you write and what it learns from. Your audio never "
              "leaves this computer, and nothing else does until you choose a model.");
    open(local());
    EXPECT_EQ(step->subtitle(),
              "This decides what Tarvik reads while you write and what it learns from. Your model runs "
              "on this computer, so all of it stays here.");
    EXPECT_FALSE(step->isCloud());
    open(cloud());
    EXPECT_EQ(step->subtitle(),
              "This decides what Tarvik reads, what it learns from, and what " + cloud().destinationDescription()
                  + " may receive. Your audio never leaves this computer. Changing the model asks again.");
    EXPECT_TRUE(step->isCloud());
}

TEST_F(SetupPrivacyStepModelTest, WhileBothDecisionsAreOpenNothingIsChosenAndTheDetailsStartClosed)
{
    open(cloud(), Mode::firstRun);
    ASSERT_FALSE(guide->undecided().empty());
    EXPECT_EQ(chosen(step->presets(), "isSelected"), QStringList());
    EXPECT_EQ(chosen(step->readingRows()), QStringList());
    EXPECT_EQ(chosen(step->learningRows()), QStringList());
    EXPECT_EQ(step->detailsTitle(), QStringLiteral("Choose each part"));
    EXPECT_FALSE(step->startsWithDetails());

    step->chooseReading(1);
    EXPECT_EQ(chosen(step->readingRows()), QStringList {"The text around the cursor"});
    EXPECT_EQ(chosen(step->learningRows()), QStringList()) << "learning is still open";
    step->chooseLearning(1);
    EXPECT_EQ(chosen(step->learningRows()), QStringList {"Only your dictations"});
    EXPECT_TRUE(guide->undecided().empty());
}

TEST_F(SetupPrivacyStepModelTest, SettingsOfTheUsersOwnOpenTheDetailsUntilAPresetIsPicked)
{
    open(cloud());
    guide->setWritingMode(WritingMode::draftsWhenAsked);
    guide->setPrivacy(SetupPrivacy::everything);
    guide->withdraw({SetupConsent::notes});
    step = std::unique_ptr<SetupPrivacyStepModel>(guide->privacyStep(nullptr));
    EXPECT_TRUE(step->startsWithDetails());
    EXPECT_EQ(step->detailsTitle(), QStringLiteral("Your own choices"));
    EXPECT_EQ(chosen(step->presets(), "isSelected"), QStringList());

    step->choosePreset(QStringLiteral("writingOnly"));
    EXPECT_EQ(step->detailsTitle(), QStringLiteral("Choose each part"));
    EXPECT_EQ(chosen(step->presets(), "isSelected"), QStringList {"Only what I am writing"});
    EXPECT_EQ(chosen(step->readingRows()), QStringList {"Only the field you are writing in"});
    EXPECT_EQ(chosen(step->learningRows()), QStringList {"Only your dictations"});
    EXPECT_TRUE(step->startsWithDetails()) << "as it was when the page came on screen";
}

TEST_F(SetupPrivacyStepModelTest, AConsentToggleGrantsOrWithdrawsOnlyItsConsent)
{
    open(cloud());
    guide->setWritingMode(WritingMode::draftsWhenAsked);
    guide->setPrivacy(SetupPrivacy::everything);
    ASSERT_TRUE(step->showsConsents());
    EXPECT_EQ(step->consentHeading(), QStringLiteral("What OpenAI may receive"));
    EXPECT_EQ(consentStates(), (QStringList {"typedText=on", "nearbyText=on", "notes=on"}));

    step->setConsent(QStringLiteral("nearbyText"), false);
    EXPECT_EQ(consentStates(), (QStringList {"typedText=on", "nearbyText=off", "notes=on"}));
    step->setConsent(QStringLiteral("nearbyText"), true);
    EXPECT_EQ(consentStates(), (QStringList {"typedText=on", "nearbyText=on", "notes=on"}));
    EXPECT_EQ(step->consents().first().toMap().value("detail").toString(),
              SetupConsentText::sentence(SetupConsent::typedText));
}

TEST_F(SetupPrivacyStepModelTest, TheConsentsVanishWhenNoAnswerNeedsOneAndComeBackAsTheyWere)
{
    // With rewriting off, only what is read and learned needs a consent.
    open(SetupGuideServices::configured(LLMProvider::openAI, QStringLiteral("model-1"), false));
    guide->setWritingMode(WritingMode::dictationOnly);
    guide->setPrivacy(SetupPrivacy::everything);
    step->setConsent(QStringLiteral("notes"), false);
    const QStringList before = consentStates();

    step->choosePreset(QStringLiteral("minimal"));
    EXPECT_FALSE(step->showsConsents());
    EXPECT_TRUE(guide->neededConsents().empty());

    step->chooseReading(1);
    step->chooseLearning(0);
    ASSERT_TRUE(step->showsConsents());
    EXPECT_FALSE(consentStates().isEmpty());
    for (const QString& state : consentStates()) {
        EXPECT_TRUE(before.contains(state) || state.endsWith("=off")) << state.toStdString();
    }

    open(local());
    guide->setPrivacy(SetupPrivacy::everything);
    EXPECT_FALSE(step->showsConsents()) << "nothing goes to a model on this computer";
}

TEST_F(SetupPrivacyStepModelTest, TheSummaryNamesTheInstalledAppsLeftOutInTheirOrder)
{
    services.install(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"));
    services.install(QStringLiteral("org.example.Bank"), QStringLiteral("Bank"));
    open(local());
    EXPECT_EQ(step->exclusionSummary(),
              QStringLiteral("Tarvik reads no app you leave out. Websites can be left out on the Writing page."));

    WritingContextSettings writingContext = services.model->writingContext();
    writingContext.excludedBundleIdentifiers = {"org.example.bank", "org.example.Gone", "org.example.Mail"};
    services.model->setWritingContext(writingContext);
    EXPECT_EQ(step->exclusionSummary(), QStringLiteral("Left out: Bank, Mail."));

    writingContext.excludedBundleIdentifiers = {"org.example.Gone"};
    services.model->setWritingContext(writingContext);
    EXPECT_EQ(step->exclusionSummary(),
              QStringLiteral("Tarvik reads no app you leave out. Websites can be left out on the Writing page."));
}

TEST_F(SetupPrivacyStepModelTest, PickedAppsAreLeftOutInTheOrderPickedOnceEachWhateverTheirCase)
{
    services.install(QStringLiteral("org.example.Mail"), QStringLiteral("Mail"));
    services.install(QStringLiteral("org.example.Bank"), QStringLiteral("Bank"));
    services.install(QStringLiteral("org.example.Chat"), QStringLiteral("Chat"));
    services.install(QStringLiteral("org.example.Helper"), QStringLiteral("Helper"),
                     QStringLiteral("NoDisplay=true\n"));
    services.install(QString::fromLatin1(BuildConfig::appIdentifier), QStringLiteral("Tarvik"));
    open(local());
    ExcludedAppPickerModel& picker = *step->appPicker();
    WritingContextSettings writingContext = services.model->writingContext();
    writingContext.excludedBundleIdentifiers = {"ORG.EXAMPLE.CHAT"};
    services.model->setWritingContext(writingContext);

    QStringList offered;
    for (const QVariant& app : picker.appChoices()) {
        offered << app.toMap().value("name").toString();
    }
    EXPECT_EQ(offered, (QStringList {"Bank", "Chat", "Mail"}))
        << "an app not for display, or Tarvik itself, is never offered";
    picker.setAppSearch(QStringLiteral("ma"));
    ASSERT_EQ(picker.appChoices().size(), 1);
    EXPECT_EQ(picker.appChoices().first().toMap().value("id"), QStringLiteral("org.example.Mail"));

    picker.startPickingApps();
    for (const char* id :
         {"org.example.Mail", "org.example.Chat", "org.example.Bank", "org.example.Chat", "org.example.Chat"}) {
        picker.togglePickedApp(QString::fromLatin1(id));
    }
    EXPECT_EQ(picker.pickedApps(), (QStringList {"org.example.Mail", "org.example.Bank", "org.example.Chat"}));
    picker.leaveOutPickedApps();
    EXPECT_EQ(excluded(), (QStringList {"ORG.EXAMPLE.CHAT", "org.example.Mail", "org.example.Bank"}));
    EXPECT_TRUE(picker.pickedApps().isEmpty());

    picker.togglePickedApp(QStringLiteral("org.example.Mail"));
    picker.leaveOutPickedApps();
    EXPECT_EQ(excluded(), (QStringList {"ORG.EXAMPLE.CHAT", "org.example.Mail", "org.example.Bank"}));
}
