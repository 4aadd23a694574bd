#include "App/DictationKeyStateMachine.h"
#include "App/FakeDictationRecorder.h"
#include "Controllers/WritingDraftCompanion.h"
#include "Models/HotkeyOption.h"
#include "Models/LanguageCycleSettings.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class FakeCompanion : public WritingDraftCompanion {
public:
    explicit FakeCompanion(QStringList& requests)
        : requests_(requests)
    {
    }
    bool suggests() const override { return suggestionsOn; }
    void draftNow(bool explains) override
    {
        requests_ << (explains ? QStringLiteral("draft") : QStringLiteral("quiet draft"));
    }
    void dictationStarted() override { }
    void dictationEnded() override { }

    bool suggestionsOn = true;

private:
    QStringList& requests_;
};

class DictationKeyStateMachineTest : public testing::Test {
protected:
    DictationKeyStateMachineTest() { machine.setRecorderControl(&recorder); }

    // Times in milliseconds on the fake monotonic clock, well past its zero.
    static DictationKeyStateMachine::Instant at(int milliseconds)
    {
        return 100s + std::chrono::milliseconds(milliseconds);
    }
    void press(int milliseconds) { machine.keyChanged(true, at(milliseconds)); }
    void release(int milliseconds) { machine.keyChanged(false, at(milliseconds)); }
    void otherKey(int milliseconds) { machine.otherKeyPressed(at(milliseconds)); }
    void advance(int milliseconds) { machine.advanceTo(at(milliseconds)); }

    void useToggleMode() { store.setValue(HotkeySettings::recordingModeKey, 1); }
    void selectLanguages(const QString& list) { store.setValue(LanguageCycleSettings::selectedLanguagesKey, list); }
    void turnSuggestionsOn() { machine.setCompanion(&companion); }
    QString language() const { return LanguageCycleSettings::activeLanguage(store); }

    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
    FakeDictationRecorder recorder;
    FakeCompanion companion {recorder.requests};
    DictationKeyStateMachine machine {store, [this] { return recorder.isRecording; }};
};

}

TEST_F(DictationKeyStateMachineTest, HoldWithOneLanguageStartsAtOnceAndStopsOnRelease)
{
    press(0);
    EXPECT_EQ(recorder.requests, QStringList {"start"});
    release(2000);
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop"}));
    EXPECT_FALSE(machine.nextDeadline());
}

TEST_F(DictationKeyStateMachineTest, ToggleStartsOnOnePressAndStopsOnTheNext)
{
    useToggleMode();
    press(0);
    release(100);
    EXPECT_EQ(recorder.requests, QStringList {"start"});
    press(3000);
    release(3100);
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop"}));
}

TEST_F(DictationKeyStateMachineTest, TheSameStateTwiceWithinFiftyMillisecondsIsOneEvent)
{
    press(0);
    press(30); // the same press reported twice
    release(1000);
    release(1049);
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop"}));

    // An opposite state inside the window is real, and so is the same state 50 ms later.
    press(5000);
    release(5030);
    press(6000);
    release(6050);
    press(6100);
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop", "start", "stop", "start", "stop", "start"}));
}

TEST_F(DictationKeyStateMachineTest, HoldWithSeveralLanguagesSwitchesOnAQuickSecondPress)
{
    selectLanguages(QStringLiteral("en,no"));

    press(0);
    release(100);
    press(300); // 0.2 s after the release
    EXPECT_EQ(language(), QStringLiteral("en")); // "auto" is not in the list, so the first
    release(400);
    advance(2000);
    EXPECT_EQ(recorder.requests, QStringList {"feedback"});

    press(3000);
    release(3100);
    press(3200);
    advance(5000);
    EXPECT_EQ(language(), QStringLiteral("no"));
    EXPECT_EQ(recorder.requests, (QStringList {"feedback", "feedback"}));
}

TEST_F(DictationKeyStateMachineTest, HoldWithSeveralLanguagesRecordsOnlyAfterTheKeyIsHeldLongEnough)
{
    selectLanguages(QStringLiteral("en,no"));

    press(0);
    release(270);
    advance(1000);
    EXPECT_TRUE(recorder.requests.isEmpty());
    EXPECT_EQ(language(), QStringLiteral("auto"));

    // The switch window closed 0.28 s after the release: the next press is a first press again.
    press(2000);
    advance(2279);
    EXPECT_TRUE(recorder.requests.isEmpty());
    advance(2280);
    EXPECT_EQ(recorder.requests, QStringList {"start"});
    release(4000);
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop"}));
    EXPECT_EQ(language(), QStringLiteral("auto"));
}

TEST_F(DictationKeyStateMachineTest, HoldWithSeveralLanguagesMissesTheSwitchWindowAfterItCloses)
{
    selectLanguages(QStringLiteral("en,no"));

    press(0);
    release(100);
    press(381); // 0.281 s after the release: too late to switch
    advance(1000);
    EXPECT_EQ(recorder.requests, QStringList {"start"});
    EXPECT_EQ(language(), QStringLiteral("auto"));
}

TEST_F(DictationKeyStateMachineTest, TapAwareHoldCountsTapsSwitchesDraftsAndRecords)
{
    selectLanguages(QStringLiteral("en,no"));
    turnSuggestionsOn();

    // Two quick taps, then nothing: the language switches once the tap window closes.
    press(0);
    release(100);
    press(300);
    release(400);
    advance(699);
    EXPECT_TRUE(recorder.requests.isEmpty());
    advance(700);
    EXPECT_EQ(recorder.requests, QStringList {"feedback"});
    EXPECT_EQ(language(), QStringLiteral("en"));

    // A third press within 0.3 s of the second release asks for a draft instead.
    press(2000);
    release(2100);
    press(2300);
    release(2400);
    press(2700);
    release(2800);
    advance(4000);
    EXPECT_EQ(recorder.requests, (QStringList {"feedback", "draft"}));

    // Holding the second press for 0.25 s records.
    press(5000);
    release(5100);
    press(5300);
    advance(5549);
    EXPECT_EQ(recorder.requests.size(), 2);
    advance(5550);
    EXPECT_EQ(recorder.requests.last(), QStringLiteral("start"));
    release(7000);
    EXPECT_EQ(recorder.requests, (QStringList {"feedback", "draft", "start", "stop"}));
}

TEST_F(DictationKeyStateMachineTest, TapAwareHoldWithOneLanguageLetsTwoTapsPass)
{
    turnSuggestionsOn();
    press(0);
    release(100);
    press(300);
    release(400);
    advance(2000);
    EXPECT_TRUE(recorder.requests.isEmpty());
}

TEST_F(DictationKeyStateMachineTest, TapAwareToggleRecordsOnOneTapDoesNothingOnTwoAndDraftsOnThree)
{
    useToggleMode();
    turnSuggestionsOn();

    press(0);
    release(100);
    advance(299);
    EXPECT_TRUE(recorder.requests.isEmpty());
    advance(300);
    EXPECT_EQ(recorder.requests, QStringList {"start"});

    // While recording a press takes the plain path and stops at once.
    press(2000);
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop"}));
    release(2100);

    press(4000);
    release(4050);
    press(4200);
    release(4250);
    advance(6000);
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop"}));

    press(7000);
    release(7050);
    press(7200);
    release(7250);
    press(7400);
    release(7450);
    advance(9000);
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop", "draft"}));
}

TEST_F(DictationKeyStateMachineTest, ATapGapOfExactlyThreeTenthsStillCounts)
{
    useToggleMode();
    turnSuggestionsOn();

    for (const int pressedAt : {0, 300, 600}) {
        press(pressedAt);
        release(pressedAt + 50);
    }
    advance(2000);
    EXPECT_EQ(recorder.requests, QStringList {"draft"});

    for (const int pressedAt : {3000, 3300, 3601}) { // the third one millisecond too late: a new first tap
        press(pressedAt);
        release(pressedAt + 50);
    }
    advance(5000);
    EXPECT_EQ(recorder.requests, (QStringList {"draft", "start"}));
}

TEST_F(DictationKeyStateMachineTest, SuggestionsSwitchedOffMeanThePlainRules)
{
    turnSuggestionsOn();
    companion.suggestionsOn = false;
    press(0);
    EXPECT_EQ(recorder.requests, QStringList {"start"});
}

TEST_F(DictationKeyStateMachineTest, AnotherKeyWhileHeldInHoldModeCancelsOnlyARecordingAndSwallowsTheRelease)
{
    struct Case {
        const char* name;
        QString languages;
        bool suggestions;
        // The previous dictation: its stop still waiting for the microphone, or being transcribed.
        bool stopping;
        bool transcribing;
        int heldFor;
        QStringList requests;
    };
    const Case cases[] = {
        {"recording", QString(), false, false, false, 1000, {"start", "cancel"}},
        {"waiting for a language switch", QStringLiteral("en,no"), false, false, false, 100, {}},
        {"tap-aware and pending", QString(), true, false, false, 100, {}},
        {"the previous dictation stopping", QString(), false, true, false, 1000, {"start"}},
        {"the previous dictation transcribing", QString(), false, false, true, 1000, {"start"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int start = 10000 * round++;
        recorder.requests.clear();
        recorder.isRecording = c.stopping;
        recorder.isTranscribing = c.transcribing;
        selectLanguages(c.languages);
        machine.setCompanion(c.suggestions ? &companion : nullptr);

        press(start);
        advance(start + c.heldFor);
        otherKey(start + c.heldFor + 10);
        release(start + c.heldFor + 500);
        advance(start + c.heldFor + 3000);
        EXPECT_EQ(recorder.requests, c.requests);
        EXPECT_FALSE(machine.isHotkeyPressed());
        EXPECT_FALSE(machine.nextDeadline());
    }
}

TEST_F(DictationKeyStateMachineTest, InToggleModeOnlyACombinationDuringTheStartingPressCancels)
{
    useToggleMode();

    press(0);
    release(100);
    otherKey(200); // typed after the starting press was released
    EXPECT_EQ(recorder.requests, QStringList {"start"});

    press(1000); // stops
    release(1100);
    press(2000); // starts again
    otherKey(2100);
    release(2200);
    EXPECT_EQ(recorder.requests, (QStringList {"start", "stop", "start", "cancel"}));
}

TEST_F(DictationKeyStateMachineTest, WithoutARecorderTheRequestsAreDroppedButTheKeyIsFollowed)
{
    machine.setRecorderControl(nullptr);
    press(0);
    EXPECT_TRUE(machine.isHotkeyPressed());
    release(100);
    EXPECT_FALSE(machine.isHotkeyPressed());
    EXPECT_TRUE(recorder.requests.isEmpty());
}
