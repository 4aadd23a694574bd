#include "Models/DictationRetention.h"
#include "Models/HotkeyOption.h"
#include "Models/LanguageCycleSettings.h"
#include "Models/RecordingRetention.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Views/Screens/Setup/SetupGuideServices.h"
#include "Views/Screens/Setup/SetupKeyReference.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Mode = SetupGuideModel::Mode;
using Action = SetupLanguagesStepModel::ModelAction;
using Microphone = PermissionMonitor::MicrophoneStatus;

const QString stepsSelectedModelKey = QString::fromLatin1(SelectedModelWarmupService::selectedModelKey);

AIModel sampleModel(bool norwegian)
{
    AIModel model;
    model.name = QStringLiteral("Sample");
    model.variant = QStringLiteral("sample-v1");
    model.size = QStringLiteral("1.5 GB");
    model.isNorwegianSpecialized = norwegian;
    return model;
}

HistoryItem entry(const QUuid& id)
{
    HistoryItem item;
    item.id = id;
    return item;
}

SetupKeyGuide keys(HotkeyOption key, bool holds, QStringList languages,
                   SetupChoices::WritingMode writing = SetupChoices::WritingMode::dictationOnly)
{
    SetupKeyGuide guide;
    guide.key = key;
    guide.holdsToRecord = holds;
    guide.languages = std::move(languages);
    guide.writingMode = writing;
    return guide;
}

class SetupDictationStepsTest : public ::testing::Test {
protected:
    std::unique_ptr<SetupGuideModel> open(Mode mode) { return services.make(mode); }

    SetupGuideServices services;
};

}

TEST(SetupLanguagesStepTest, TheStartNoteFollowsTheProposalOrTheStartingLanguage)
{
    struct Case {
        bool suggests;
        QStringList selected;
        QString starting;
        QString note;
    };
    const Case cases[] {
        {true,
         {"auto", "no", "en"},
         "auto",
         "Suggested from the languages this computer uses. Dictation starts in Norwegian."},
        {true, {"auto"}, "auto", "Suggested from the languages this computer uses. Dictation starts in English."},
        {false, {"de", "fr"}, "fr", "Dictation starts in French."},
        {false, {"auto"}, "auto", "Until you choose, Tarvik detects the language you speak."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetupLanguagesStepModel::startNote(c.suggests, c.selected, c.starting), c.note)
            << c.selected.join(',').toStdString();
    }
}

TEST(SetupLanguagesStepTest, TheModelCardFollowsTheDownloadAndTheModelInUse)
{
    struct Case {
        const char* name;
        double progress;
        bool downloading;
        bool installed;
        QString selected;
        Action action;
        QString downloadTitle;
        QString progressText;
    };
    const QString sample = QStringLiteral("sample-v1");
    const Case cases[] {
        {"on disk and selected", 0, false, true, sample, Action::inUse, "", ""},
        {"on disk, another selected", 0, false, true, "other", Action::use, "", ""},
        {"complete by progress", 1.0, false, false, "", Action::use, "", ""},
        {"downloading", 0.427, true, false, "", Action::none, "",
         "Downloading, 42 percent. You can continue while it finishes."},
        {"absent", 0, false, false, sample, Action::download, "Download 1.5 GB", ""},
    };
    for (const Case& c : cases) {
        const auto card =
            SetupLanguagesStepModel::modelCard(sampleModel(false), c.progress, c.downloading, c.installed, c.selected);
        EXPECT_EQ(card.action, c.action) << c.name;
        EXPECT_EQ(card.downloadTitle, c.downloadTitle) << c.name;
        EXPECT_EQ(card.progressText, c.progressText) << c.name;
        EXPECT_EQ(card.isDownloading, c.downloading) << c.name;
        EXPECT_EQ(card.progress, c.downloading ? c.progress : 0) << c.name;
    }
    EXPECT_TRUE(SetupLanguagesStepModel::modelCard(sampleModel(true), 0, false, false, "")
                    .explanation.startsWith("Tuned for Norwegian by the National Library of Norway"));
    EXPECT_EQ(SetupLanguagesStepModel::modelCard(sampleModel(false), 0, false, false, "").explanation,
              "Suits the languages you chose on this computer. It runs on this computer, so your audio never leaves "
              "it. Other models are under Models, Speech to text.");
}

TEST_F(SetupDictationStepsTest, TheLanguagesStepReadsTheDownloadSourceAndActsThroughIt)
{
    const auto guide = open(Mode::revisit);
    SetupLanguagesStepModel step(*guide, services.downloadSource, {});
    const QString variant = guide->recommendedSpeechModel().variant;
    EXPECT_EQ(step.modelAction(), "download");
    step.download();
    EXPECT_EQ(services.downloadSource.retried, QStringList {variant});

    services.downloadSource.setState(variant, true, std::nullopt);
    services.downloadSource.setProgress(variant, 0.427);
    EXPECT_EQ(step.modelAction(), "");
    EXPECT_EQ(step.progressText(), "Downloading, 42 percent. You can continue while it finishes.");

    services.downloadSource.installed.insert(variant);
    services.downloadSource.setState(variant, false, std::nullopt);
    EXPECT_EQ(step.modelAction(), "use");
    step.useModel();
    EXPECT_EQ(services.defaults.stringValue(stepsSelectedModelKey), variant);
    EXPECT_EQ(step.modelAction(), "inUse");
}

TEST_F(SetupDictationStepsTest, TheLanguageChipsAreTheCommonOnesThenTheOtherChosenOnes)
{
    const auto guide = open(Mode::revisit);
    SetupLanguagesStepModel step(*guide, services.downloadSource, {});
    guide->toggleLanguage(QStringLiteral("is"));
    const QVariantList chips = step.chips();
    ASSERT_EQ(chips.size(), 13);
    EXPECT_EQ(chips.last().toMap().value("code"), "is");
    EXPECT_EQ(chips.last().toMap().value("name"), LanguageCycleSettings::displayName("is"));
    EXPECT_TRUE(chips.last().toMap().value("isOn").toBool());
    EXPECT_EQ(chips.first().toMap().value("code"), "en");
}

TEST(SetupKeysStepTest, TheNotesFollowTheModeTheLanguagesTheWritingModeAndTheGuide)
{
    using WritingMode = SetupChoices::WritingMode;
    struct Case {
        bool holds;
        QStringList languages;
        WritingMode writing;
        bool firstRun;
        SetupKeysStepModel::Notes notes;
    };
    const Case cases[] {
        {true, {"en", "no"}, WritingMode::dictationOnly, true, {true, false}},
        {false, {"en", "no"}, WritingMode::dictationOnly, true, {true, true}},
        {false, {"auto", "en"}, WritingMode::dictationOnly, false, {false, false}},
        {false, {"auto"}, WritingMode::draftsWhenAsked, true, {false, false}},
        {false, {"en", "no", "sv"}, WritingMode::draftsWhenAsked, false, {false, true}},
        {true, {"en"}, WritingMode::dictationOnly, false, {false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            SetupKeysStepModel::notes(keys(HotkeyOption::rightOption, c.holds, c.languages, c.writing), c.firstRun),
            c.notes)
            << c.holds << ' ' << c.languages.join(',').toStdString() << ' ' << c.firstRun;
    }
}

TEST_F(SetupDictationStepsTest, TheKeysStepStoresOnlyWhatIsChosen)
{
    const auto guide = open(Mode::firstRun);
    {
        SetupKeysStepModel step(*guide, services.defaults);
        EXPECT_EQ(step.hotkeyNames().value(step.hotkeyIndex()), "Right Alt") << "the default key";
        EXPECT_EQ(step.recordingMode(), 0);
    }
    EXPECT_FALSE(services.defaults.contains(QString::fromLatin1(HotkeySettings::selectedHotkeyKey)));
    EXPECT_FALSE(services.defaults.contains(QString::fromLatin1(HotkeySettings::recordingModeKey)));

    SetupKeysStepModel step(*guide, services.defaults);
    step.chooseHotkey(0);
    step.chooseRecordingMode(1);
    EXPECT_EQ(services.defaults.stringValue(QString::fromLatin1(HotkeySettings::selectedHotkeyKey)), "rightCommand");
    EXPECT_EQ(services.defaults.integerValue(QString::fromLatin1(HotkeySettings::recordingModeKey)), 1);
    EXPECT_FALSE(step.showsFnAdvice());
    EXPECT_EQ(step.modeSentence(), "Press it to start dictating, and press it again to stop.");
    EXPECT_EQ(step.reference(), SetupKeyReference::sections(guide->keyGuide()));
}

TEST(SetupTryItStepTest, TheSubtitleNamesTheKeyAndHowItWorks)
{
    EXPECT_EQ(SetupTryItStepModel::subtitle(keys(HotkeyOption::rightOption, true, {"en"})),
              "Click in the box, hold " + displayName(HotkeyOption::rightOption)
                  + ", say a sentence, and let go. The finished text appears where the cursor is.");
    EXPECT_EQ(SetupTryItStepModel::subtitle(keys(HotkeyOption::leftControl, false, {"en"})),
              "Click in the box, press " + displayName(HotkeyOption::leftControl)
                  + ", say a sentence, and press it again. The finished text appears where the cursor is.");
}

TEST(SetupTryItStepTest, TheStatusTakesTheFirstConditionThatHolds)
{
    using Readiness = SetupTryItStepModel::Readiness;
    struct Case {
        Readiness readiness;
        QString text;
        QString icon;
    };
    const Case cases[] {
        {{true, false, false, false},
         "That worked. Tarvik heard you and put the text in place.",
         "checkmark.circle.fill"},
        {{false, false, true, true},
         "Dictation needs the microphone. Allow it in the Permissions step first.",
         "mic.slash"},
        {{false, true, true, true}, "Waiting for your first dictation.", "ellipsis"},
        {{false, true, false, true},
         "The speech model is still downloading. You can try this once it finishes.",
         "waveform"},
        {{false, true, false, false}, "Choose a speech model in the Languages step first.", "waveform"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetupTryItStepModel::status(c.readiness), (SetupTryItStepModel::Status {c.text, c.icon}));
    }
}

TEST(SetupTryItStepTest, ADictationIsAnEntryTheHistoryDidNotHoldAtTheStart)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    const QUuid fresh = QUuid::createUuid();
    struct Case {
        const char* name;
        std::vector<HistoryItem> now;
        bool dictated;
    };
    const Case cases[] {
        {"unchanged", {entry(a), entry(b), entry(c)}, false},
        {"after removals", {entry(c)}, false},
        {"a new one after removals", {entry(fresh)}, true},
        {"a new one into a full history", {entry(fresh), entry(a), entry(b)}, true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(SetupTryItStepModel::hasNewEntry({a, b, c}, test.now), test.dictated) << test.name;
    }
}

TEST_F(SetupDictationStepsTest, TryItRecognisesADictationIntoAHistoryFullToItsCap)
{
    services.history.setRetention(DictationRetention::last100, RecordingRetention::withDictation);
    for (int n = 0; n < 100; ++n) {
        services.history.addItem(QStringLiteral("Earlier dictation %1").arg(n), 1.0);
    }
    ASSERT_EQ(services.history.items().size(), 100u);
    const auto guide = open(Mode::revisit);
    services.defaults.setValue(stepsSelectedModelKey, QStringLiteral("sample-v1"));
    SetupTryItStepModel step(*guide, services.history, services.permissions, [] { return false; });
    EXPECT_EQ(step.status(), "Waiting for your first dictation.");

    services.history.addItem(QStringLiteral("Hello from the practice box"), 1.0);
    ASSERT_EQ(services.history.items().size(), 100u);
    EXPECT_TRUE(step.hasDictated());
    EXPECT_EQ(step.status(), "That worked. Tarvik heard you and put the text in place.");
}

TEST_F(SetupDictationStepsTest, TryItReadsTheMicrophoneWhenItOpens)
{
    services.microphone = Microphone::denied;
    const auto guide = open(Mode::revisit);
    SetupTryItStepModel step(*guide, services.history, services.permissions, [] { return true; });
    EXPECT_EQ(step.statusIcon(), "mic.slash");
}
