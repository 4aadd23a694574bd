#include "Platform/Speech/ByteReader.h"
#include "Platform/Speech/MappedFile.h"
#include "Platform/Speech/SpeechModelError.h"
#include "Platform/Speech/WhisperFileHeader.h"
#include "Platform/Speech/WhisperTokenizer.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <random>
#include <unicode/utf8.h>

using namespace Speech;

namespace {

// The real English and multilingual vocabularies.
const WhisperTokenizer& tokenizer(bool multilingual)
{
    static const auto load = [](const char* name) {
        const MappedFile file(speechFixturePath(name).toStdString());
        ByteReader reader(file.bytes());
        WhisperFileHeader header = WhisperFileHeader::read(reader);
        return WhisperTokenizer(std::move(header.vocabulary), header.hyperParameters.nVocab);
    };
    static const WhisperTokenizer english = load("for-tests-ggml-tiny.en.bin");
    static const WhisperTokenizer multilingualTokenizer = load("for-tests-ggml-tiny.bin");
    return multilingual ? multilingualTokenizer : english;
}

struct EncodingCase {
    bool multilingual;
    const char* text;
    std::vector<int> ids;
};

TEST(WhisperTokenizer, EncodesKnownWordsToTheirIds)
{
    const EncodingCase cases[] = {
        {false, "Hello", {15496}},
        {false, " Hello", {18435}},
        {false, " world", {995}},
        {false, " the", {262}},
        {false, " ", {220}},
        {false, "!", {0}},
        {false, "Hello world", {15496, 995}},
        {false, "Hello, world!", {15496, 11, 995, 0}},
        {true, "Hello", {15947}},
        {true, " Hello", {2425}},
        {true, " world", {1002}},
        {true, " the", {264}},
        {true, " ", {220}},
        {true, "!", {0}},
        {true, " Hello world", {2425, 1002}},
    };
    for (const EncodingCase& c : cases) {
        EXPECT_EQ(tokenizer(c.multilingual).encode(c.text), c.ids)
            << (c.multilingual ? "multilingual" : "English") << ": '" << c.text << "'";
    }
}

struct SpecialCase {
    int vocabularySize;
    int endOfText, startOfTranscript, firstLanguage, translate, transcribe, startOfPrevious, noSpeech, noTimestamps,
        firstTimestamp;
};

TEST(WhisperSpecialTokens, FollowFromTheVocabularySize)
{
    const SpecialCase cases[] = {
        {51864, 50256, 50257, 50258, 50357, 50358, 50360, 50361, 50362, 50363},
        {51865, 50257, 50258, 50259, 50358, 50359, 50361, 50362, 50363, 50364},
        {51866, 50257, 50258, 50259, 50359, 50360, 50362, 50363, 50364, 50365},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.vocabularySize);
        const WhisperSpecialTokens tokens = *WhisperSpecialTokens::forVocabularySize(c.vocabularySize);
        EXPECT_EQ(tokens.endOfText, c.endOfText);
        EXPECT_EQ(tokens.startOfTranscript, c.startOfTranscript);
        EXPECT_EQ(tokens.firstLanguage, c.firstLanguage);
        EXPECT_EQ(tokens.translate, c.translate);
        EXPECT_EQ(tokens.transcribe, c.transcribe);
        EXPECT_EQ(tokens.startOfPrevious, c.startOfPrevious);
        EXPECT_EQ(tokens.noSpeech, c.noSpeech);
        EXPECT_EQ(tokens.noTimestamps, c.noTimestamps);
        EXPECT_EQ(tokens.firstTimestamp, c.firstTimestamp);
        EXPECT_EQ(tokens.lastTimestamp() - tokens.firstTimestamp, 1500) << "30 s in 0.02 s steps";
    }
    EXPECT_FALSE(WhisperSpecialTokens::forVocabularySize(50257));
}

// Random code points from every plane (no surrogates), as arbitrary text.
std::string randomText(std::mt19937& generator, std::size_t length)
{
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        UChar32 codePoint = 0;
        switch (generator() % 4) {
        case 0: codePoint = static_cast<UChar32>(0x20 + generator() % 0x5f); break;
        case 1: codePoint = static_cast<UChar32>(generator() % 0x800); break;
        case 2: codePoint = static_cast<UChar32>(generator() % 0x10000); break;
        default: codePoint = static_cast<UChar32>(0x10000 + generator() % 0x100000); break;
        }
        if (codePoint >= 0xd800 && codePoint <= 0xdfff) {
            codePoint = 'x';
        }
        char buffer[4];
        std::int32_t written = 0;
        U8_APPEND_UNSAFE(buffer, written, codePoint);
        text.append(buffer, static_cast<std::size_t>(written));
    }
    return text;
}

TEST(WhisperTokenizer, AnyTextSurvivesEncodeAndDecode)
{
    std::vector<std::string> texts {
        "Hello world, this is a dictation test.",
        "I'm sure they'll've DONE it: don't",
        "café naïve façade Ærøskøbing straße",
        "日本語のテキストと中文和한국어",
        "👋🏽 family: 👨‍👩‍👧‍👦 flags 🇳🇴🇯🇵 ❤️",
        "tabs\t\tand\n\nnewlines   and  spaces   ",
        "½ ３.１４ 2024-12-13 ⅷ",
        "\xef\xbf\xbd replacement character",
        std::string("nul\0byte", 8),
    };
    std::mt19937 generator(7);
    for (int i = 0; i < 40; ++i) {
        texts.push_back(randomText(generator, 1 + generator() % 60));
    }
    for (const bool multilingual : {false, true}) {
        const WhisperTokenizer& t = tokenizer(multilingual);
        for (const std::string& text : texts) {
            const std::vector<int> ids = t.encode(text);
            for (const int id : ids) {
                ASSERT_LT(id, t.specialTokens().endOfText) << "special token from text";
            }
            ASSERT_EQ(t.decode(ids), text) << (multilingual ? "multilingual" : "English");
        }
    }
}

TEST(WhisperTokenizer, DecodingSkipsSpecialAndTimestampTokens)
{
    const WhisperTokenizer& t = tokenizer(false);
    const WhisperSpecialTokens& special = t.specialTokens();
    const std::vector<int> ids {
        special.startOfTranscript, special.noTimestamps, 15496, special.firstTimestamp + 50, 995, special.endOfText};
    EXPECT_EQ(t.decode(ids), "Hello world");
    const std::vector<int> outside {special.vocabularySize};
    EXPECT_THROW(t.decode(outside), std::out_of_range);
}

// Some converted files store the non-ASCII single bytes as U+FFFD; their ranks are fixed, so the
// bytes come back and decoding a byte token gives the byte.
TEST(WhisperTokenizer, SingleByteTokensAreTheBytesInGpt2Order)
{
    for (const bool multilingual : {false, true}) {
        const WhisperTokenizer& t = tokenizer(multilingual);
        EXPECT_EQ(t.tokenBytes(0), "!");
        EXPECT_EQ(t.tokenBytes(93), "~");
        EXPECT_EQ(t.tokenBytes(94), "\xa1");
        EXPECT_EQ(t.tokenBytes(187), "\xff");
        EXPECT_EQ(t.tokenBytes(188), std::string(1, '\0'));
        EXPECT_EQ(t.tokenBytes(255), "\xad");
    }
}

TEST(WhisperTokenizer, VocabularyWithoutTheByteTokensIsRefused)
{
    std::vector<std::string> tokens(300, "ab");
    try {
        WhisperTokenizer(tokens, 51864);
        FAIL() << "accepted";
    } catch (const SpeechModelError& error) {
        EXPECT_EQ(error.errorCase(), SpeechModelError::Case::badVocabulary);
    }
}

} // namespace
