#include "Models/HotkeyOption.h"
#include "Models/LanguageCycleSettings.h"
#include "Views/Overlays/MiniRecorderViewFixture.h"

#include <QSignalSpy>

using Phase = MiniRecorderView::RecorderPhase;

TEST_F(MiniRecorderViewTest, ThePhaseFollowsTheFirstMatchingRule)
{
    struct Case {
        const char* name;
        std::optional<QString> languageFeedbackCode;
        bool isWarmingUp;
        bool isProcessing;
        bool isListening;
        Phase expected;
    };
    const Case cases[] = {
        {"nothing going on", std::nullopt, false, false, false, Phase::idle},
        {"recording", std::nullopt, false, false, true, Phase::recording},
        {"processing wins over a recording not yet marked stopped", std::nullopt, false, true, true, Phase::processing},
        {"warming during a recording", std::nullopt, true, false, true, Phase::warming},
        {"warming while processing", std::nullopt, true, true, false, Phase::warming},
        {"an announcement hides everything", QStringLiteral("no"), true, true, true, Phase::languageChanged},
    };
    for (const Case& c : cases) {
        pill->setLanguageFeedbackCode(c.languageFeedbackCode);
        pill->setIsWarmingUp(c.isWarmingUp);
        pill->setIsProcessing(c.isProcessing);
        pill->setIsListening(c.isListening);
        EXPECT_EQ(pill->displayPhase(), c.expected) << c.name;
    }
}

TEST_F(MiniRecorderViewTest, AnAnnouncementDuringARecordingGivesTheRecordingBackWhenItEnds)
{
    QSignalSpy phaseChanges(pill.get(), &MiniRecorderView::displayPhaseChanged);
    pill->setIsListening(true);
    pill->setLanguageFeedbackCode(QStringLiteral("no"));
    EXPECT_EQ(pill->displayPhase(), Phase::languageChanged);
    EXPECT_EQ(pill->languageFeedbackName(), "Norwegian");

    pill->setLanguageFeedbackCode(std::nullopt);
    EXPECT_EQ(pill->displayPhase(), Phase::recording);
    EXPECT_TRUE(pill->isListening());
    EXPECT_EQ(phaseChanges.size(), 3);
}

TEST_F(MiniRecorderViewTest, AModelLoadOfTheManagerShowsAsWarmingWithoutTheWarmingFlag)
{
    QSignalSpy phaseChanges(pill.get(), &MiniRecorderView::displayPhaseChanged);
    pill->setIsListening(true);
    auto load = launch(manager.loadModel(QStringLiteral("openai_whisper-tiny")));
    ASSERT_TRUE(eventually([&] { return manager.isLoading(); }));
    EXPECT_FALSE(pill->isWarmingUp());
    EXPECT_EQ(pill->displayPhase(), Phase::warming);

    whisper.finish();
    ASSERT_TRUE(eventually([&] { return load->isDone; }));
    EXPECT_EQ(pill->displayPhase(), Phase::recording);
    EXPECT_EQ(phaseChanges.size(), 3);
}

TEST_F(MiniRecorderViewTest, StartsFromTheInitialStateAndReadsAbsentSettingsAsTheirDefaults)
{
    EXPECT_EQ(pill->displayPhase(), Phase::idle);
    EXPECT_EQ(pill->statusMessage(), "Transcribing...");
    EXPECT_FALSE(pill->languageFeedbackCode());
    EXPECT_FALSE(pill->expanded());
    EXPECT_FALSE(pill->showAccessibilityWarning());
    EXPECT_FALSE(pill->cancelCommit);
    EXPECT_FALSE(pill->target);

    EXPECT_EQ(pill->selectedModel(), "");
    EXPECT_EQ(pill->recordingMode(), 0);
    EXPECT_FALSE(pill->hasShownAccessibilityWarning());
    EXPECT_EQ(pill->transcriptionLanguage(), "auto");
    EXPECT_EQ(pill->recentLanguagesString(), "");
}

TEST_F(MiniRecorderViewTest, SettingsAreReadAtEachUseAndAChangeByAnyoneIsAnnounced)
{
    QSignalSpy languageChanges(pill.get(), &MiniRecorderView::languageSettingsChanged);
    QSignalSpy modeChanges(pill.get(), &MiniRecorderView::recordingModeChanged);
    QSignalSpy modelChanges(pill.get(), &MiniRecorderView::selectedModelChanged);

    defaults.setValue(LanguageCycleSettings::transcriptionLanguageKey, QStringLiteral("no"));
    defaults.setValue(HotkeySettings::recordingModeKey, 1);
    defaults.setValue("showMenuBarIcon", false);

    EXPECT_EQ(languageChanges.size(), 1);
    EXPECT_EQ(modeChanges.size(), 1);
    EXPECT_EQ(modelChanges.size(), 0);
    EXPECT_EQ(pill->currentLanguageShort(), "NO");
    EXPECT_EQ(pill->modeChip().text, "Toggle");

    pill->setHasShownAccessibilityWarning(true);
    EXPECT_EQ(defaults.persistedValue(MiniRecorderView::hasShownAccessibilityWarningKey), QVariant(true));
    // A pill made later, as after a relaunch, knows the alert was shown.
    MiniRecorderView later(defaults, *recorder, manager, nullptr, nullptr);
    EXPECT_TRUE(later.hasShownAccessibilityWarning());
}
