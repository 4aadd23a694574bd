#include "Views/Overlays/MiniRecorderViewFixture.h"
#include "Models/LearningSettings.h"
#include "Models/WritingContextSettings.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Dictation/DictationFieldReading.h"

namespace {

const DictationTarget editor {QUuid::createUuid(), QStringLiteral("org.gnome.TextEditor"), 4242};

WritingContextSnapshot snapshot(const QString& before)
{
    WritingContextSnapshot result;
    result.beforeCursor = before;
    return result;
}

// Field readers that keep every request and scheduled re-read for the test to answer or run.
class DictationFieldReadingTest : public MiniRecorderViewTest {
protected:
    DictationFieldReadingTest()
    {
        pill->target = editor;
        pill->setIsListening(true);
    }

    DictationFieldReading::Readers fakes()
    {
        return {
            [this](std::optional<qint64> processIdentifier, std::function<void(std::optional<InterfaceSurface>)> done) {
                surfaceAsked.push_back(processIdentifier);
                surfaceAnswers.push_back(std::move(done));
            },
            [this](const DictationTarget& target, std::function<void(std::optional<WritingContextSnapshot>)> done) {
                contextAsked.push_back(target.sessionID);
                contextAnswers.push_back(std::move(done));
            },
            [this](const LLMPostProcessingConfiguration&) { ++agentToolsReadied; },
            [this](int milliseconds, std::function<void()> block) {
                delays.push_back(milliseconds);
                scheduled.push_back(std::move(block));
            },
        };
    }

    void learning(bool on)
    {
        auto settings = LearningSettings::load(defaults);
        settings.choice = on;
        settings.save(defaults);
    }

    void writingContext(bool on)
    {
        WritingContextSettings settings;
        settings.isEnabled = on;
        settings.save(defaults);
    }

    void runReReads()
    {
        for (auto& block : std::exchange(scheduled, {})) {
            block();
        }
    }

    std::vector<std::optional<qint64>> surfaceAsked;
    std::vector<std::function<void(std::optional<InterfaceSurface>)>> surfaceAnswers;
    std::vector<QUuid> contextAsked;
    std::vector<std::function<void(std::optional<WritingContextSnapshot>)>> contextAnswers;
    int agentToolsReadied = 0;
    std::vector<int> delays;
    std::vector<std::function<void()>> scheduled;
    DictationFieldReading reading {*pill, defaults, fakes()};
};

}

TEST_F(DictationFieldReadingTest, AskedAtTheStartAndAgainAtOnePointTwoAndTwoPointSixSeconds)
{
    learning(true);
    writingContext(true);
    reading.start(editor);
    EXPECT_EQ(surfaceAsked, std::vector<std::optional<qint64>>({4242}));
    EXPECT_EQ(contextAsked, std::vector({editor.sessionID}));
    EXPECT_EQ(agentToolsReadied, 1);
    EXPECT_EQ(delays, std::vector({1200, 2600}));

    // A field of no particular kind is asked about again; context still missing is read again.
    surfaceAnswers[0](InterfaceSurface::general);
    EXPECT_EQ(pill->learningSurface, InterfaceSurface::general);
    runReReads();
    EXPECT_EQ(surfaceAsked.size(), 3);
    EXPECT_EQ(contextAsked.size(), 3);

    // Found answers are kept and not asked for again.
    surfaceAnswers[1](InterfaceSurface::chat);
    contextAnswers[1](snapshot("Hi Kari"));
    contextAnswers[0](std::nullopt);
    EXPECT_EQ(pill->learningSurface, InterfaceSurface::chat);
    EXPECT_EQ(pill->writingContext, snapshot("Hi Kari"));
    reading.readAgain(editor, true, true);
    runReReads();
    EXPECT_EQ(surfaceAsked.size(), 3);
    EXPECT_EQ(contextAsked.size(), 3);

    // A later, fuller reading replaces the earlier one.
    contextAnswers[2](snapshot("Hi Kari, about"));
    EXPECT_EQ(pill->writingContext, snapshot("Hi Kari, about"));
}

TEST_F(DictationFieldReadingTest, WithLearningOffNoSurfaceIsAsked)
{
    learning(false);
    writingContext(true);
    reading.start(editor);
    EXPECT_TRUE(surfaceAsked.empty());
    EXPECT_EQ(contextAsked.size(), 1);
    runReReads();
    EXPECT_TRUE(surfaceAsked.empty());
    EXPECT_FALSE(pill->learningSurface);
    EXPECT_FALSE(pill->learningBlocked);
}

TEST_F(DictationFieldReadingTest, AFieldFoundBlockedIsNotAskedAgain)
{
    learning(true);
    reading.start(editor);
    surfaceAnswers[0](std::nullopt);
    EXPECT_EQ(pill->learningSurface, InterfaceSurface::general);
    EXPECT_TRUE(pill->learningBlocked);
    runReReads();
    EXPECT_EQ(surfaceAsked.size(), 1);
}

TEST_F(DictationFieldReadingTest, AnExcludedOrUnconsentedFieldIsNotRead)
{
    learning(true);
    // Writing context off: the app is not allowed, yet the surface is still detected.
    reading.start(editor);
    EXPECT_TRUE(contextAsked.empty());
    EXPECT_EQ(surfaceAsked.size(), 1);
    runReReads();
    EXPECT_TRUE(contextAsked.empty());

    // A Parakeet model without rewriting and learning without context learning want no context.
    writingContext(true);
    learning(false);
    defaults.setValue(SelectedModelWarmupService::selectedModelKey, QStringLiteral("parakeet-tdt-0.6b-v3"));
    reading.start(editor);
    EXPECT_TRUE(contextAsked.empty());
    EXPECT_TRUE(scheduled.empty());
}

TEST_F(DictationFieldReadingTest, AnswersOfAnotherDictationOrAfterTheHandOverAreDropped)
{
    learning(true);
    writingContext(true);
    reading.start(editor);
    const DictationTarget next {QUuid::createUuid(), editor.bundleIdentifier, editor.processIdentifier};
    pill->target = next;
    surfaceAnswers[0](InterfaceSurface::chat);
    contextAnswers[0](snapshot("old"));
    runReReads();
    EXPECT_FALSE(pill->learningSurface);
    EXPECT_FALSE(pill->writingContext);
    EXPECT_EQ(surfaceAsked.size(), 1);

    // The recording stopped before the re-reads: they ask nothing.
    reading.start(next);
    pill->setIsListening(false);
    runReReads();
    EXPECT_EQ(surfaceAsked.size(), 2);
    // While the pipeline runs a reading is still taken; once it handed over, not.
    pill->setIsProcessing(true);
    contextAnswers[1](snapshot("during"));
    EXPECT_EQ(pill->writingContext, snapshot("during"));
    pill->setIsProcessing(false);
    pill->writingContext.reset();
    contextAnswers[1](snapshot("late"));
    EXPECT_FALSE(pill->writingContext);
}
