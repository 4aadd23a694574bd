#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/TranscriptCleanup.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* raw;
    const char* expected;
};

void expectCleanedText(const std::vector<Case>& cases, const DefaultsStore& store)
{
    for (const Case& testCase : cases) {
        EXPECT_EQ(TranscriptCleanup::normalizedTranscription(QString::fromUtf8(testCase.raw), store).toStdString(),
                  testCase.expected)
            << "raw: " << testCase.raw;
    }
}

class TranscriptCleanupTest : public testing::Test {
protected:
    TemporaryFolder folder;
    DefaultsStore store {folder.filePath("defaults.json")};
};

}

TEST_F(TranscriptCleanupTest, RemovesPlaceholdersTimestampsAndNoiseTags)
{
    expectCleanedText(
        {
            {"[BLANK_AUDIO]", ""},
            {" \n\t ", ""},
            {"<|nospeech|>", ""},
            {"[SILENCE] Hi", "Hi"},
            {"[S] Hello [ S ]", "Hello"},
            {"Hello [s]", "Hello [s]"},
            {"[blank_audio] Hi", "[blank_audio] Hi"},
            {"<|0.00|> Hello <|1.20|> world", "Hello world"},
            {"[00:01.500] Hello [ 1:02:03 ] there", "Hello there"},
            {"Hello [Music] world", "Hello world"},
            {"Hello ( Laughter ) world", "Hello world"},
            {"Hello (MUSIC] world", "Hello world"},
            {"Hello [ wind   blowing ] world", "Hello [ wind blowing ] world"},
            {"Hello [wind blowing] world", "Hello world"},
            {"Hello [music playing] world", "Hello [music playing] world"},
            {"Hello [music noise] world", "Hello [music noise] world"},
            {"Hello\n\n  world ", "Hello world"},
        },
        store);
}

TEST_F(TranscriptCleanupTest, LeavesFillersAndSpacingInsideTheTextWhenAutoEditIsOff)
{
    expectCleanedText(
        {
            {"So um, I think, uh, we go.", "So um, I think, uh, we go."},
            {"Wait , what !", "Wait , what !"},
        },
        store);
    store.setValue(TranscriptCleanup::autoEditSettingKey, false);
    expectCleanedText({{"Um. Hello", "Um. Hello"}}, store);
}

TEST_F(TranscriptCleanupTest, RemovesWholeWordFillersWhenAutoEditIsOn)
{
    store.setValue(TranscriptCleanup::autoEditSettingKey, true);
    expectCleanedText(
        {
            {"So um, I think, uh, we go.", "So I think, we go."},
            {"Um. Hello", "Hello"},
            {"um uh hello", "hello"},
            {"Well HMMM, yes", "Well yes"},
            {"The umbrella is ummm here", "The umbrella is here"},
            {"Ahum is a word", "Ahum is a word"},
            {"Wait , what !", "Wait, what!"},
            {"[Music] uh", ""},
        },
        store);
}
