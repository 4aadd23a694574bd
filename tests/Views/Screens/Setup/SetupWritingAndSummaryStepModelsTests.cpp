#include "Models/AIModel.h"
#include "Models/CustomWhisperModelCatalog.h"
#include "Models/HotkeyOption.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Views/Screens/Setup/SetupGuideServices.h"
#include "Views/Screens/Setup/SetupSummaryStepModel.h"
#include "Views/Screens/Setup/SetupWritingStepModel.h"

#include <gtest/gtest.h>

namespace {

using Mode = SetupGuideModel::Mode;
using WritingMode = SetupChoices::WritingMode;
using Summary = SetupSummaryStepModel;

QStringList writingDetails(const QVariantList& options)
{
    QStringList details;
    for (const QVariant& option : options) {
        details << option.toMap().value("detail").toString();
    }
    return details;
}

int selectedOption(const QVariantList& options)
{
    for (int index = 0; index < options.size(); ++index) {
        if (options[index].toMap().value("isSelected").toBool()) {
            return index;
        }
    }
    return -1;
}

// "label=value" for each row of the summary.
QStringList summaryRows(const SetupSummaryStepModel& step)
{
    QStringList rows;
    for (const QVariant& row : step.rows()) {
        rows << row.toMap().value("label").toString() + "=" + row.toMap().value("value").toString();
    }
    return rows;
}

class SetupWritingHelpStepsTest : public testing::Test {
protected:
    std::unique_ptr<SetupGuideModel> open(Mode mode, const LLMPostProcessingConfiguration& configuration = {})
    {
        services.storeConfiguration(configuration);
        services.makeModel();
        return services.make(mode);
    }
    void storeHotkey(HotkeyOption key)
    {
        services.defaults.setValue(QString::fromLatin1(HotkeySettings::selectedHotkeyKey), toRaw(key));
    }

    SetupGuideServices services;
};

}

TEST(SetupWritingStepTest, TheCardsNameTheDictationKeyAndTheFirstAlwaysSaysHold)
{
    for (const HotkeyOption key : {HotkeyOption::rightOption, HotkeyOption::fn, HotkeyOption::leftControl}) {
        const std::vector<SetupWritingStepModel::Option> options =
            SetupWritingStepModel::options(key, WritingMode::draftsWhenAsked);
        ASSERT_EQ(options.size(), 3u);
        const QString name = displayName(key);
        EXPECT_EQ(options[0].detail,
                  "Hold " + name
                      + " and speak, and the text appears where your cursor is. Typing works as it "
                        "always has.");
        EXPECT_EQ(options[1].detail,
                  "Tap " + name
                      + " three times and Tarvik drafts the reply or the rest of what you started, "
                        "or rewrites the text you selected. Nothing is sent until you ask.");
        EXPECT_EQ(options[2].detail,
                  QStringLiteral("Tarvik also offers the rest of your message beside the cursor when you pause. Press "
                                 "Tab to take it, or keep typing and it gets out of the way."));
    }
    const auto options = SetupWritingStepModel::options(HotkeyOption::fn, WritingMode::suggestionsAsYouType);
    EXPECT_EQ(options[0].title, QStringLiteral("Dictation"));
    EXPECT_EQ(options[1].title, QStringLiteral("Dictation, and drafts when you ask"));
    EXPECT_EQ(options[2].title, QStringLiteral("Dictation, drafts, and suggestions as you type"));
    EXPECT_EQ(options[1].badge, QStringLiteral("Suggested"));
    EXPECT_TRUE(options[0].badge.isEmpty() && options[2].badge.isEmpty());
    EXPECT_FALSE(options[0].isSelected || options[1].isSelected);
    EXPECT_TRUE(options[2].isSelected);
}

TEST_F(SetupWritingHelpStepsTest, AFreshFirstRunSuggestsDraftsAndAChoiceTurnsSuggestionsOnAtOnce)
{
    const auto guide = open(Mode::firstRun);
    guide->go(SetupStep::writing);
    const std::unique_ptr<SetupWritingStepModel> step(guide->writingStep(nullptr));
    EXPECT_EQ(selectedOption(step->options()), 1);
    EXPECT_TRUE(writingDetails(step->options())[0].startsWith("Hold Right Alt "));

    services.defaults.setValue(QString::fromLatin1(HotkeySettings::recordingModeKey), 1);
    storeHotkey(HotkeyOption::fn);
    EXPECT_TRUE(writingDetails(step->options())[0].startsWith("Hold Fn ")) << "the key is read afresh";
    EXPECT_TRUE(writingDetails(step->options())[1].startsWith("Tap Fn "));

    step->choose(2);
    EXPECT_EQ(selectedOption(step->options()), 2);
    EXPECT_EQ(guide->step(), SetupStep::writing) << "nothing waits for Continue";
    EXPECT_TRUE(services.model->companion().suggests);
    EXPECT_EQ(services.model->companion().suggestionTiming, WritingCompanionSettings::SuggestionTiming::asYouType);
    step->choose(2);
    EXPECT_EQ(selectedOption(step->options()), 2);
    step->choose(0);
    EXPECT_FALSE(services.model->companion().suggests);
    step->choose(7);
    EXPECT_EQ(selectedOption(step->options()), 0) << "an unknown card is ignored";
}

TEST(SetupSummaryStepTest, TheDictationSentenceNamesTheSpokenLanguagesAndTheSpeechModel)
{
    EXPECT_EQ(Summary::dictation({"auto"}, std::nullopt),
              QStringLiteral("In the language you speak, once a speech model is downloaded."));
    EXPECT_EQ(Summary::dictation({"en"}, QStringLiteral("Whisper Small")),
              QStringLiteral("In English, with Whisper Small, on this computer."));
    EXPECT_EQ(Summary::dictation({"auto", "en", "de", "fr"}, QStringLiteral("Whisper Small")),
              QStringLiteral("In English, German, and French, with Whisper Small, on this computer."));
}

TEST(SetupSummaryStepTest, TheWritingAndUsesSentencesFollowTheAnswers)
{
    EXPECT_EQ(Summary::writing(WritingMode::dictationOnly), QStringLiteral("Dictation only."));
    EXPECT_EQ(Summary::writing(WritingMode::draftsWhenAsked), QStringLiteral("Drafts and rewrites when you ask."));
    EXPECT_EQ(Summary::writing(WritingMode::suggestionsAsYouType),
              QStringLiteral("Drafts when you ask, and suggestions as you type."));

    struct Case {
        SetupChoices::Reading reading;
        bool fromDictation;
        bool fromWriting;
        const char* expected;
    };
    using Reading = SetupChoices::Reading;
    for (const Case& c : std::initializer_list<Case> {
             {Reading::fieldOnly, false, false, "Reads only the field you write in, and learns nothing."},
             {Reading::nearbyText, true, false,
              "Reads the field and the text around the cursor, and learns from your dictations."},
             {Reading::screenText, false, true,
              "Reads the text around the cursor, and text on screen when an app shares little, and learns from what "
              "you type."},
             {Reading::fieldOnly, true, true,
              "Reads only the field you write in, and learns from your dictations and from what you type."},
         }) {
        SetupChoices choices;
        choices.reading = c.reading;
        choices.learnsFromDictation = c.fromDictation;
        choices.learnsFromWriting = c.fromWriting;
        EXPECT_EQ(Summary::uses(choices, {}), QString::fromUtf8(c.expected));
        EXPECT_EQ(Summary::uses(choices, {SetupDecision::learning}), QStringLiteral("Not chosen yet."));
    }
}

TEST(SetupSummaryStepTest, TheModelSentenceSaysWhereTextGoesAndWhetherItIsRewritten)
{
    LLMPostProcessingConfiguration none;
    EXPECT_EQ(Summary::model(none, "No model selected"), QStringLiteral("None yet. Dictation pastes what you said."));

    LLMPostProcessingConfiguration local;
    local.model = "qwen3:4b";
    local.isEnabled = true;
    EXPECT_EQ(Summary::model(local, "qwen3:4b with Ollama"),
              QStringLiteral("qwen3:4b with Ollama. Everything stays on this computer. Dictations are rewritten before "
                             "pasting."));
    local.isEnabled = false;
    EXPECT_EQ(Summary::model(local, "qwen3:4b with Ollama"),
              QStringLiteral("qwen3:4b with Ollama. Everything stays on this computer. Dictations are pasted as "
                             "spoken."));

    LLMPostProcessingConfiguration cloud;
    cloud.provider = LLMProvider::openAI;
    cloud.endpoint = defaultEndpoint(LLMProvider::openAI);
    cloud.model = "gpt-4.1-mini";
    cloud.isEnabled = true;
    EXPECT_EQ(Summary::model(cloud, "gpt-4.1-mini with OpenAI"),
              "gpt-4.1-mini with OpenAI. Text goes to " + cloud.destinationDescription()
                  + ". Dictations are rewritten before pasting.");
    EXPECT_EQ(Summary::waiting(LLMProvider::openAI),
              QStringLiteral("Some of what you chose stays off until you allow OpenAI to receive it."));
}

TEST_F(SetupWritingHelpStepsTest, TheSummaryReadsTheGuideAndGainsTheWaitingRowOnlyWhileAConsentIsMissing)
{
    const auto guide = open(Mode::revisit, SetupGuideServices::configured(LLMProvider::openAI));
    guide->setWritingMode(WritingMode::draftsWhenAsked);
    guide->setPrivacy(SetupPrivacy::everything);
    guide->withdraw({allSetupConsents.begin(), allSetupConsents.end()});
    const std::unique_ptr<SetupSummaryStepModel> step(guide->summaryStep(nullptr));
    EXPECT_EQ(step->title(), QStringLiteral("Your setup"));
    QStringList rows = summaryRows(*step);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[1], QStringLiteral("Help with writing=Drafts and rewrites when you ask."));
    EXPECT_EQ(rows[2], "Keys=" + guide->keyGuide().summary());
    EXPECT_TRUE(rows[3].startsWith("Model=model-1 with OpenAI. Text goes to OpenAI")) << rows[3].toStdString();
    EXPECT_EQ(rows[5], "Waiting for permission=" + Summary::waiting(LLMProvider::openAI));
    for (const QVariant& row : step->rows()) {
        EXPECT_TRUE(row.toMap().value("canChange").toBool());
    }

    int changes = 0;
    QObject::connect(step.get(), &SetupSummaryStepModel::changed, [&changes] { ++changes; });
    guide->grant({allSetupConsents.begin(), allSetupConsents.end()});
    EXPECT_GT(changes, 0);
    EXPECT_EQ(summaryRows(*step).size(), 5) << "granted on the privacy step, the row goes";

    step->change(QStringLiteral("writing"));
    EXPECT_EQ(guide->step(), SetupStep::writing);
    step->change(QStringLiteral("nowhere"));
    EXPECT_EQ(guide->step(), SetupStep::writing);
}

TEST_F(SetupWritingHelpStepsTest, TheSummaryNamesAKnownSpeechModelAndALocalModelNeverWaits)
{
    const auto guide = open(Mode::firstRun, SetupGuideServices::configured(LLMProvider::ollama, "qwen3:4b", false));
    guide->setPrivacy(SetupPrivacy::everything);
    const std::unique_ptr<SetupSummaryStepModel> step(guide->summaryStep(nullptr));
    EXPECT_EQ(step->title(), QStringLiteral("Tarvik is ready"));
    const QString selectedKey = QString::fromLatin1(SelectedModelWarmupService::selectedModelKey);

    services.defaults.setValue(selectedKey, QStringLiteral("removed-user-model"));
    QStringList rows = summaryRows(*step);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows[0].endsWith(", once a speech model is downloaded.")) << rows[0].toStdString();
    EXPECT_EQ(rows[3],
              QStringLiteral("Model=qwen3:4b with Ollama. Everything stays on this computer. Dictations are pasted as "
                             "spoken."));

    const AIModel& known = AIModel::availableModels().front();
    services.defaults.setValue(selectedKey, known.variant);
    EXPECT_TRUE(summaryRows(*step)[0].endsWith(", with " + known.name + ", on this computer."));

    CustomWhisperModelCatalog::add("My Whisper", "owner/name", "my-whisper", 100, services.defaults);
    services.defaults.setValue(selectedKey, QStringLiteral("my-whisper"));
    EXPECT_TRUE(summaryRows(*step)[0].endsWith(", with My Whisper, on this computer."))
        << "the user's own models count";
}
