#include "Services/Learning/RecognitionConfidence.h"

#include <gtest/gtest.h>

using RecognitionConfidence::uncertainWords;
using RecognitionConfidence::vocabularyPrompt;

namespace {

RecognitionPiece word(const QString& text, double probability)
{
    return {text, true, probability};
}

RecognitionPiece continuation(const QString& text, double probability)
{
    return {text, false, probability};
}

}

TEST(RecognitionConfidence, UnsureWordsAreTheKeysOfWordsWithAPieceBelowTheThreshold)
{
    struct Case {
        const char* what;
        std::vector<RecognitionPiece> pieces;
        QSet<QString> expected;
    };
    const std::vector<Case> cases = {
        {"no pieces", {}, {}},
        {"lowest piece decides the word", {word(" Hel", 0.9), continuation("lo", 0.3), word(" world", 0.8)}, {"hello"}},
        {"equal to the threshold is sure", {word(" sure", 0.5)}, {}},
        {"key form", {word(" Oslo,", 0.2)}, {"oslo"}},
        {"digits have no letter", {word(" 42", 0.1)}, {}},
        {"punctuation has no letter", {word(" ...", 0.1)}, {}},
        {"white space only", {word("  ", 0.1)}, {}},
        {"pieces before the first word start form a word",
         {continuation("Kub", 0.2), continuation("ern", 0.9), word(" etes", 0.9)},
         {"kubern"}},
        {"the first piece always starts the word", {continuation("Eh", 0.1), continuation("m", 0.9)}, {"ehm"}},
        {"each word once", {word(" Oslo", 0.1), word(" oslo.", 0.2)}, {"oslo"}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(uncertainWords(testCase.pieces, 0.5), testCase.expected) << testCase.what;
    }
}

TEST(RecognitionConfidence, KeepsTheFirstFortyUnsureWords)
{
    std::vector<RecognitionPiece> pieces;
    QSet<QString> firstForty;
    for (int index = 0; index < 41; ++index) {
        const QString text = QStringLiteral("word") + QChar(u'a' + index / 26) + QChar(u'a' + index % 26);
        pieces.push_back(word(QLatin1Char(' ') + text, 0.1));
        // A repeat of a word already kept takes no place of its own.
        pieces.push_back(word(QLatin1Char(' ') + text, 0.1));
        if (index < 40) {
            firstForty.insert(text);
        }
    }
    EXPECT_EQ(uncertainWords(pieces, 0.45), firstForty);
}

TEST(RecognitionConfidence, ParakeetTokensBecomePiecesAtTheirWordStartMarks)
{
    const QString mark(QChar(0x2581));
    const auto unsure = [](const std::vector<std::pair<QString, float>>& tokens) {
        return uncertainWords(RecognitionConfidence::parakeetPieces(tokens), 0.5);
    };
    EXPECT_EQ(unsure({{mark + "Hel", 0.9f}, {"lo", 0.4f}}), QSet<QString>({"hello"}));
    EXPECT_TRUE(unsure({{mark + "Hello", 0.6f}}).isEmpty());
    EXPECT_TRUE(unsure({}).isEmpty());

    const auto pieces = RecognitionConfidence::parakeetPieces({{mark + "a" + mark, 1.3f}, {" b", -0.2f}, {"c", 0.5f}});
    EXPECT_EQ(pieces, (std::vector<RecognitionPiece> {word("a", 1.0), word(" b", 0.0), continuation("c", 0.5)}));
}

TEST(RecognitionConfidence, VocabularyPromptListsTheTrimmedTerms)
{
    EXPECT_EQ(vocabularyPrompt({" Kubernetes ", "", "Oslo"}), QStringLiteral("Kubernetes, Oslo."));
    EXPECT_EQ(vocabularyPrompt({"Oslo", "Oslo"}), QStringLiteral("Oslo, Oslo."));
    EXPECT_EQ(vocabularyPrompt({}), std::nullopt);
    EXPECT_EQ(vocabularyPrompt({" ", "\n\t"}), std::nullopt);
}
