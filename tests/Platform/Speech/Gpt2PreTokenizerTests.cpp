#include "Platform/Speech/Gpt2PreTokenizer.h"

#include <gtest/gtest.h>
#include <string>

using namespace Speech;

namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

TEST(Gpt2PreTokenizer, SplitsLikeThePattern)
{
    const SplitCase cases[] = {
        {"", {}},
        {"Hello world", {"Hello", " world"}},
        {"I'm here", {"I", "'m", " here"}},
        {"they'll've", {"they", "'ll", "'ve"}},
        {"don't DON'T", {"don", "'t", " DON", "'", "T"}}, // contractions are lower case only
        {"'s", {"'s"}},
        {" 'sound", {" '", "sound"}},
        {"  leading", {" ", " leading"}},
        {"trailing  ", {"trailing", "  "}},
        {"a  b", {"a", " ", " b"}},
        {"a\n\nb", {"a", "\n", "\n", "b"}},
        {"\t\tx", {"\t", "\t", "x"}},
        {"x \ty", {"x", " ", "\t", "y"}}, // only a plain space joins the next word
        {"3.14", {"3", ".", "14"}},
        {"x2024 年", {"x", "2024", " 年"}},
        {"Hi!!! ok", {"Hi", "!!!", " ok"}},
        {" !?", {" !?"}},
        {"👋 hi", {"👋", " hi"}},
        {"naïve café", {"naïve", " café"}},
        {"a\u00a0b", {"a", "\u00a0", "b"}}, // no-break space is white space, but not the optional space
        {"½ ⅷ", {"½", " ⅷ"}},
    };
    for (const SplitCase& c : cases) {
        std::vector<std::string> pieces;
        for (const std::string_view piece : gpt2PreTokenize(c.text)) {
            pieces.emplace_back(piece);
        }
        EXPECT_EQ(pieces, c.pieces) << "'" << c.text << "'";
    }
}

TEST(Gpt2PreTokenizer, InvalidUtf8StillCoversEveryByte)
{
    const std::string text = "ab\xff\xfe cd\xc3";
    std::string joined;
    for (const std::string_view piece : gpt2PreTokenize(text)) {
        joined += piece;
    }
    EXPECT_EQ(joined, text);
}

} // namespace
