#include "Views/Screens/Setup/SetupGuideModel.h"

#include "Models/HotkeyOption.h"
#include "Models/LanguageCycleSettings.h"
#include "Models/SetupGuideProgress.h"
#include "Models/SetupRecommendation.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Views/FirstModelRedirect.h"
#include "Views/Screens/Rewriting/RewritingSettingsFixture.h"

#include <QCoroTimer>
#include <QSignalSpy>

namespace {

using Mode = SetupGuideModel::Mode;
using WritingMode = SetupChoices::WritingMode;

const QString selectedLanguagesKey = QString::fromLatin1(LanguageCycleSettings::selectedLanguagesKey);
const QString transcriptionLanguageKey = QString::fromLatin1(LanguageCycleSettings::transcriptionLanguageKey);
const QString selectedModelKey = QString::fromLatin1(SelectedModelWarmupService::selectedModelKey);
const QString onboardingKey = QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey);
const std::set<SetupDecision> bothDecisions {SetupDecision::reading, SetupDecision::learning};

const DeviceCapability capability = DeviceCapability::fromFacts(16LL << 30, "Intel(R) Core(TM) i7-8700", 6);

QString recommended(const QStringList& languages)
{
    return SetupRecommendation::speechModel(languages, capability, SetupRecommendation::everySystemMajor).variant;
}

QCoro::Task<> rescanUntil(std::shared_ptr<bool> done, std::shared_ptr<int> running)
{
    ++*running;
    while (!*done) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    }
    --*running;
}

// Downloads that only note what they were asked; a rescan lasts until the test ends it.
struct FakeDownloads {
    QSet<QString> installed;
    QSet<QString> downloading;
    QStringList calls;
    std::shared_ptr<bool> rescanned = std::make_shared<bool>(false);
    std::shared_ptr<int> rescansRunning = std::make_shared<int>(0);

    SpeechModelDownloads operations()
    {
        SpeechModelDownloads operations;
        operations.refresh = [done = rescanned, running = rescansRunning] { return rescanUntil(done, running); };
        operations.isInstalled = [this](const QString& variant) { return installed.contains(variant); };
        operations.isDownloading = [this](const QString& variant) { return downloading.contains(variant); };
        operations.start = [this](const QString& variant) {
            calls.append("start " + variant);
            downloading.insert(variant);
        };
        operations.cancel = [this](const QString& variant) {
            calls.append("cancel " + variant);
            downloading.remove(variant);
        };
        return operations;
    }

    // Waits for every rescan to end, however busy the machine: what follows one runs as it ends.
    void finishRescan()
    {
        *rescanned = true;
        EXPECT_TRUE(QTest::qWaitFor([this] { return *rescansRunning == 0; }, 10000));
    }
};

// A guide over a real settings model and defaults store in a temporary folder, with a Norwegian
// system, a fixed computer and fake downloads.
class SetupGuideModelTest : public RewritingSettingsFixture {
protected:
    ~SetupGuideModelTest() override { downloads.finishRescan(); }

    std::unique_ptr<SetupGuideModel> makeGuide(Mode mode, bool downloading = true)
    {
        if (!model) {
            makeModel();
        }
        SetupGuideModel::Collaborators collaborators;
        collaborators.settings = model.get();
        collaborators.suggestedLanguages = proposal;
        if (downloading) {
            collaborators.downloads = downloads.operations();
        }
        collaborators.systemLanguages = [] {
            return SetupGuideModel::SystemLanguages {{"nb-NO", "en-US"}, QStringLiteral("NO")};
        };
        collaborators.capability = capability;
        collaborators.isAnyDownloadRunning = [this] { return downloadRunsElsewhere; };
        return std::make_unique<SetupGuideModel>(mode, defaults, std::move(collaborators));
    }

    void markCompleted() { defaults.setValue(SetupGuideProgress::completedVersionKey, 1); }
    std::optional<QString> stored(const QString& key) const { return defaults.stringValue(key); }
    // Written since the settings model was made, other than the records the settings model saves.
    int settingsWrites() const
    {
        return writes.value(selectedLanguagesKey) + writes.value(transcriptionLanguageKey)
            + writes.value(selectedModelKey) + writes.value(SetupGuideProgress::completedVersionKey)
            + writes.value(onboardingKey) + writes.value(FirstModelRedirect::hasShownModelPromptKey);
    }
    int recordWrites() const
    {
        return writes.value("writingCompanionSettings") + writes.value("writingContextSettings")
            + writes.value("learningSettings");
    }

    FakeDownloads downloads;
    std::optional<QStringList> proposal;
    bool downloadRunsElsewhere = false;
};

}

TEST(SetupStepTest, StepsHaveTheirTitlesAndPartsInOrder)
{
    QStringList titles;
    for (const SetupStep step : allSetupSteps) {
        titles.append(SetupSteps::title(step));
        EXPECT_EQ(fromRaw<SetupStep>(toRaw(step)), step);
    }
    EXPECT_EQ(titles,
              QStringList({"Welcome", "Permissions", "Languages", "Keys", "Try it", "How Tarvik helps", "Model",
                           "What Tarvik may use", "Summary"}));
    EXPECT_EQ(SetupSteps::part(SetupStep::tryIt), SetupStepPart::dictation);
    EXPECT_EQ(SetupSteps::part(SetupStep::writing), SetupStepPart::writingHelp);
    EXPECT_EQ(toRaw(SetupStepPart::writingHelp), "Writing help");
    EXPECT_EQ(toRaw(SetupStep::tryIt), "tryIt");
}

TEST_F(SetupGuideModelTest, AFreshFirstRunProposesLanguagesAndStartsTheirModelAfterARescan)
{
    const auto guide = makeGuide(Mode::firstRun);
    EXPECT_EQ(guide->step(), SetupStep::welcome);
    EXPECT_EQ(guide->choices().writingMode, WritingMode::draftsWhenAsked) << "the first run's default";
    EXPECT_EQ(guide->undecided(), bothDecisions);
    EXPECT_TRUE(guide->visited().empty());
    EXPECT_EQ(guide->languages(), QStringList({"no", "en"}));
    EXPECT_TRUE(guide->suggestsLanguages());
    const QString variant = recommended({"no", "en"});
    EXPECT_EQ(guide->speechDownload(), variant);
    EXPECT_TRUE(downloads.calls.isEmpty());

    downloads.finishRescan();
    EXPECT_EQ(downloads.calls, QStringList({"start " + variant}));
    EXPECT_EQ(settingsWrites() + recordWrites(), 0) << "starting stores nothing";
}

TEST_F(SetupGuideModelTest, AGivenProposalWinsOverTheSystemLanguages)
{
    proposal = QStringList {"de", "en"};
    const auto guide = makeGuide(Mode::firstRun);
    EXPECT_EQ(guide->languages(), QStringList({"de", "en"}));
    EXPECT_TRUE(guide->suggestsLanguages());
    EXPECT_EQ(guide->speechDownload(), recommended({"de", "en"}));
}

TEST_F(SetupGuideModelTest, AFreshFirstRunWithAStoredSelectionShowsItButStillDownloads)
{
    defaults.setValue(selectedLanguagesKey, "de,en");
    const auto guide = makeGuide(Mode::firstRun);
    EXPECT_EQ(guide->languages(), QStringList({"de", "en"}));
    EXPECT_FALSE(guide->suggestsLanguages());
    downloads.finishRescan();
    EXPECT_EQ(downloads.calls, QStringList({"start " + recommended({"de", "en"})}));
}

TEST_F(SetupGuideModelTest, TheRescanDecidesBetweenSelectingStartingAndLeavingTheDownloadAlone)
{
    const QString variant = recommended({"no", "en"});
    {
        downloads.installed = {variant};
        const auto guide = makeGuide(Mode::firstRun);
        downloads.finishRescan();
        EXPECT_EQ(stored(selectedModelKey), variant) << "a model on disk is selected at once";
        EXPECT_TRUE(downloads.calls.isEmpty());
    }
    {
        const auto guide = makeGuide(Mode::firstRun);
        EXPECT_EQ(guide->speechDownload(), std::nullopt) << "a model is selected already";
    }
    defaults.remove(selectedModelKey);
    downloads.installed.clear();
    downloads.downloading = {variant};
    *downloads.rescanned = false;
    const auto guide = makeGuide(Mode::firstRun);
    downloads.finishRescan();
    EXPECT_TRUE(downloads.calls.isEmpty()) << "a download already running is not started again";
}

TEST_F(SetupGuideModelTest, ARescanEndingAfterTheGuideClosedOrMovedOnDoesNothing)
{
    makeGuide(Mode::firstRun).reset();
    const auto guide = makeGuide(Mode::firstRun);
    const QString first = *guide->speechDownload();
    guide->toggleLanguage("no");
    ASSERT_NE(guide->speechDownload(), first);
    const QStringList afterToggle = downloads.calls;

    downloads.finishRescan();
    EXPECT_EQ(downloads.calls, afterToggle);
    EXPECT_FALSE(downloads.calls.contains("start " + first));
}

TEST_F(SetupGuideModelTest, AFirstRunAfterCompletionStartsDecidedWithTheStoredAnswersAndNoDownload)
{
    markCompleted();
    WritingCompanionSettings companion;
    companion.suggests = true;
    companion.save(defaults);
    const auto guide = makeGuide(Mode::firstRun);
    downloads.finishRescan();

    EXPECT_EQ(guide->step(), SetupStep::welcome);
    EXPECT_EQ(guide->choices().writingMode, WritingMode::suggestionsAsYouType);
    EXPECT_TRUE(guide->undecided().empty());
    EXPECT_EQ(guide->languages(), QStringList({"auto"}));
    EXPECT_FALSE(guide->suggestsLanguages());
    EXPECT_EQ(guide->speechDownload(), std::nullopt);
    EXPECT_TRUE(downloads.calls.isEmpty());
}

TEST_F(SetupGuideModelTest, ARevisitOfAGuideNeverCompletedOpensEveryStepButKeepsBothDecisions)
{
    defaults.setValue(transcriptionLanguageKey, "sv");
    const auto guide = makeGuide(Mode::revisit);
    EXPECT_EQ(guide->step(), SetupStep::writing);
    EXPECT_EQ(guide->choices().writingMode, WritingMode::dictationOnly);
    EXPECT_EQ(guide->languages(), QStringList({"sv"}));
    EXPECT_EQ(guide->speechDownload(), std::nullopt);
    EXPECT_EQ(guide->steps().front(), SetupStep::permissions);
    EXPECT_EQ(guide->steps().size(), 8u);
    EXPECT_TRUE(guide->canOpen(SetupStep::summary));

    guide->go(SetupStep::privacy);
    EXPECT_FALSE(guide->canContinue());
    guide->next();
    EXPECT_EQ(guide->step(), SetupStep::privacy);
    guide->setReading(SetupChoices::Reading::nearbyText);
    EXPECT_FALSE(guide->canContinue());
    guide->setLearning(true, false);
    EXPECT_TRUE(guide->canContinue());
    guide->next();
    EXPECT_EQ(guide->step(), SetupStep::summary);
    EXPECT_TRUE(guide->isLastStep());
}

TEST_F(SetupGuideModelTest, AFirstRunMovesForwardByContinueAndOpensOnlyWhatWasReached)
{
    const auto guide = makeGuide(Mode::firstRun);
    EXPECT_EQ(guide->steps().size(), allSetupSteps.size());
    EXPECT_EQ(guide->steps(SetupStepPart::dictation),
              std::vector({SetupStep::welcome, SetupStep::permissions, SetupStep::languages, SetupStep::keys,
                           SetupStep::tryIt}));
    EXPECT_EQ(guide->steps(SetupStepPart::writingHelp),
              std::vector({SetupStep::writing, SetupStep::model, SetupStep::privacy, SetupStep::summary}));
    EXPECT_FALSE(guide->canOpen(SetupStep::permissions));

    guide->next();
    EXPECT_EQ(guide->step(), SetupStep::permissions);
    EXPECT_TRUE(guide->isVisited(SetupStep::welcome));
    EXPECT_TRUE(guide->canOpen(SetupStep::welcome));
    EXPECT_FALSE(guide->canOpen(SetupStep::languages));

    guide->back();
    EXPECT_EQ(guide->step(), SetupStep::welcome);
    EXPECT_EQ(guide->visited(), std::set({SetupStep::welcome})) << "going back visits nothing";
    guide->back();
    EXPECT_EQ(guide->step(), SetupStep::welcome);

    guide->go(SetupStep::tryIt);
    EXPECT_TRUE(guide->endsDictationPart());
    guide->go(SetupStep::summary);
    EXPECT_EQ(guide->visited(), std::set({SetupStep::welcome, SetupStep::tryIt}));
    EXPECT_TRUE(guide->isLastStep());
    guide->next();
    EXPECT_EQ(guide->step(), SetupStep::summary);

    const auto revisit = makeGuide(Mode::revisit);
    revisit->go(SetupStep::tryIt);
    EXPECT_FALSE(revisit->endsDictationPart());
}

TEST_F(SetupGuideModelTest, ContinueStoresTheProposedLanguagesAndTheWritingModeAndNothingElse)
{
    const auto guide = makeGuide(Mode::firstRun);
    guide->next(); // welcome
    guide->next(); // permissions
    EXPECT_EQ(settingsWrites() + recordWrites(), 0);
    EXPECT_EQ(guide->startingLanguage(), "no") << "before the proposal is saved";

    guide->next(); // languages
    EXPECT_EQ(stored(selectedLanguagesKey), "no,en");
    EXPECT_EQ(stored(transcriptionLanguageKey), "no");
    EXPECT_FALSE(guide->suggestsLanguages());
    const int afterLanguages = settingsWrites();

    guide->next(); // keys
    guide->next(); // try it
    EXPECT_EQ(settingsWrites(), afterLanguages);
    EXPECT_EQ(recordWrites(), 0);
    EXPECT_FALSE(model->companion().suggests);

    guide->next(); // writing
    EXPECT_TRUE(model->companion().suggests);
    EXPECT_EQ(model->companion().suggestionTiming, WritingCompanionSettings::SuggestionTiming::onRequest);
    const int afterWriting = recordWrites();

    guide->next(); // model
    EXPECT_EQ(guide->step(), SetupStep::privacy);
    EXPECT_FALSE(guide->canContinue());
    guide->next();
    EXPECT_EQ(guide->step(), SetupStep::privacy);
    EXPECT_EQ(settingsWrites(), afterLanguages);
    EXPECT_EQ(recordWrites(), afterWriting);
}

TEST_F(SetupGuideModelTest, TogglingKeepsTheLastLanguageAndSavesAtOnce)
{
    const auto guide = makeGuide(Mode::firstRun);
    guide->toggleLanguage("de");
    EXPECT_EQ(guide->languages(), QStringList({"no", "en", "de"}));
    EXPECT_EQ(stored(selectedLanguagesKey), "no,en,de");
    EXPECT_EQ(stored(transcriptionLanguageKey), "no") << "the first chosen language replaces auto";
    EXPECT_FALSE(guide->suggestsLanguages());

    guide->toggleLanguage("no");
    guide->toggleLanguage("de");
    EXPECT_EQ(guide->languages(), QStringList({"en"}));
    EXPECT_EQ(stored(transcriptionLanguageKey), "en");
    const int before = settingsWrites();
    guide->toggleLanguage("en");
    EXPECT_EQ(guide->languages(), QStringList({"en"}));
    guide->go(SetupStep::languages);
    guide->next();
    EXPECT_EQ(settingsWrites(), before) << "nothing left to save";
}

TEST_F(SetupGuideModelTest, TogglingDropsAutomaticDetection)
{
    markCompleted();
    const auto guide = makeGuide(Mode::revisit);
    ASSERT_EQ(guide->languages(), QStringList({"auto"}));
    EXPECT_EQ(guide->startingLanguage(), "auto");
    guide->toggleLanguage("fi");
    EXPECT_EQ(guide->languages(), QStringList({"fi"}));
    EXPECT_EQ(stored(selectedLanguagesKey), "fi");
    EXPECT_EQ(stored(transcriptionLanguageKey), "fi");
}

TEST_F(SetupGuideModelTest, TheSpeechModelFollowsTheLanguages)
{
    const QString first = recommended({"no", "en"});
    const QString english = recommended({"en"});
    ASSERT_NE(first, english);
    ASSERT_EQ(recommended({"no", "en", "de"}), first);
    const auto guide = makeGuide(Mode::firstRun);
    downloads.finishRescan();

    guide->toggleLanguage("de");
    EXPECT_EQ(downloads.calls, QStringList({"start " + first})) << "the same model suits the new languages";

    guide->toggleLanguage("de");
    guide->toggleLanguage("no");
    EXPECT_EQ(downloads.calls, QStringList({"start " + first, "cancel " + first, "start " + english}));
    EXPECT_EQ(guide->speechDownload(), english);

    downloads.installed = {first};
    guide->toggleLanguage("no");
    EXPECT_EQ(downloads.calls.mid(3), QStringList({"cancel " + english}));
    EXPECT_EQ(stored(selectedModelKey), first) << "a model on disk is selected at once";
    EXPECT_EQ(guide->speechDownload(), first);
}

TEST_F(SetupGuideModelTest, FollowingStopsOnceTheUserPicksAnotherModel)
{
    const auto guide = makeGuide(Mode::firstRun);
    downloads.finishRescan();
    defaults.setValue(selectedModelKey, "picked-by-the-user");

    guide->toggleLanguage("no");
    EXPECT_EQ(guide->speechDownload(), std::nullopt);
    EXPECT_EQ(downloads.calls.size(), 1) << "only the first start";
    guide->toggleLanguage("no");
    EXPECT_EQ(downloads.calls.size(), 1);
    EXPECT_EQ(stored(selectedModelKey), "picked-by-the-user");
}

TEST_F(SetupGuideModelTest, FinishingWithADecisionOpenOnlyShowsThePrivacyStep)
{
    const auto guide = makeGuide(Mode::firstRun);
    guide->go(SetupStep::writing);
    guide->finish();
    EXPECT_EQ(guide->step(), SetupStep::privacy);
    EXPECT_EQ(settingsWrites() + recordWrites(), 0);
}

TEST_F(SetupGuideModelTest, FinishingCompletesTheGuideAndPostponingDoesNot)
{
    {
        const auto guide = makeGuide(Mode::firstRun);
        guide->go(SetupStep::tryIt);
        guide->finishLater();
        EXPECT_FALSE(defaults.contains(SetupGuideProgress::completedVersionKey));
        EXPECT_TRUE(defaults.boolValue(onboardingKey));
        EXPECT_TRUE(defaults.boolValue(FirstModelRedirect::hasShownModelPromptKey)) << "a model is coming";
        EXPECT_EQ(recordWrites(), 0) << "the try-it step stores nothing";
    }
    defaults.remove(onboardingKey);
    const auto guide = makeGuide(Mode::firstRun);
    EXPECT_EQ(guide->undecided(), bothDecisions) << "postponing leaves the decisions open";
    guide->setPrivacy(SetupPrivacy::minimal);
    guide->go(SetupStep::languages);
    guide->finish();
    EXPECT_TRUE(SetupGuideProgress::isComplete(defaults));
    EXPECT_TRUE(defaults.boolValue(onboardingKey));
    EXPECT_EQ(stored(selectedLanguagesKey), "no,en") << "the current step is stored on the way out";
}

TEST_F(SetupGuideModelTest, TheModelPromptCountsAsShownOnlyWithAModelChosenOrComing)
{
    struct Case {
        const char* name;
        bool selected;
        bool runsElsewhere;
        bool shown;
    };
    for (const Case& test : {Case {"nothing", false, false, false}, Case {"chosen", true, false, true},
                             Case {"started elsewhere", false, true, true}}) {
        SCOPED_TRACE(test.name);
        defaults.remove(FirstModelRedirect::hasShownModelPromptKey);
        defaults.remove(selectedModelKey);
        markCompleted();
        if (test.selected) {
            defaults.setValue(selectedModelKey, "base");
        }
        downloadRunsElsewhere = test.runsElsewhere;
        const auto guide = makeGuide(Mode::firstRun, false);
        guide->finishLater();
        EXPECT_EQ(defaults.contains(FirstModelRedirect::hasShownModelPromptKey), test.shown);
    }
}

TEST_F(SetupGuideModelTest, TheKeyGuideShowsTheStoredWritingModeUntilTheWritingStep)
{
    defaults.setValue(QString::fromLatin1(HotkeySettings::recordingModeKey), 1);
    const auto guide = makeGuide(Mode::firstRun);
    EXPECT_EQ(guide->keyGuide().writingMode, WritingMode::dictationOnly);
    EXPECT_EQ(guide->keyGuide().languages, QStringList({"no", "en"}));
    EXPECT_FALSE(guide->keyGuide().holdsToRecord);
    guide->go(SetupStep::writing);
    EXPECT_EQ(guide->keyGuide().writingMode, WritingMode::draftsWhenAsked);
    guide->go(SetupStep::keys);
    EXPECT_EQ(guide->keyGuide().writingMode, WritingMode::draftsWhenAsked) << "the writing step was visited";
}

TEST_F(SetupGuideModelTest, SettingsAndKeySettingChangesAreAnnouncedAgain)
{
    const auto guide = makeGuide(Mode::revisit);
    QSignalSpy announced(guide.get(), &SetupGuideModel::settingsChanged);
    WritingContextSettings writingContext = model->writingContext();
    writingContext.isEnabled = !writingContext.isEnabled;
    model->setWritingContext(writingContext);
    EXPECT_GE(announced.count(), 1);

    announced.clear();
    defaults.setValue(QString::fromLatin1(HotkeySettings::selectedHotkeyKey), "fn");
    defaults.setValue(transcriptionLanguageKey, "de");
    EXPECT_EQ(announced.count(), 2);
    defaults.setValue(selectedModelKey, "base");
    EXPECT_EQ(announced.count(), 2);
}

TEST_F(SetupGuideModelTest, PrivacyAndConsentsReadTheStoredSettings)
{
    storeConfiguration(configured(LLMProvider::openAI));
    const auto guide = makeGuide(Mode::revisit);
    EXPECT_EQ(guide->privacy(), std::nullopt) << "while a decision is open";

    guide->setWritingMode(WritingMode::draftsWhenAsked);
    guide->setPrivacy(SetupPrivacy::everything);
    EXPECT_TRUE(guide->undecided().empty());
    EXPECT_EQ(guide->privacy(), SetupPrivacy::everything);
    EXPECT_TRUE(guide->missingConsents().empty());
    const std::vector<SetupConsent> needed = guide->neededConsents();
    EXPECT_EQ(needed, std::vector(allSetupConsents.begin(), allSetupConsents.end()));

    guide->withdraw({SetupConsent::notes});
    EXPECT_EQ(guide->missingConsents(), std::vector({SetupConsent::notes}));
    EXPECT_EQ(guide->privacy(), std::nullopt) << "the user's own combination";
    guide->grant(guide->missingConsents());
    EXPECT_TRUE(guide->missingConsents().empty());
    EXPECT_EQ(guide->neededConsents(), needed);
}
