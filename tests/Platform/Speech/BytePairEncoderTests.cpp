#include "Platform/Speech/BytePairEncoder.h"

#include <gtest/gtest.h>

using namespace Speech;

namespace {

// The 256 bytes in byte order, then the given merges in rank order from 256.
BytePairEncoder encoderWith(std::vector<std::string> merges)
{
    std::vector<std::string> tokens;
    for (int byte = 0; byte < 256; ++byte) {
        tokens.emplace_back(1, static_cast<char>(byte));
    }
    tokens.insert(tokens.end(), merges.begin(), merges.end());
    return BytePairEncoder(tokens);
}

struct MergeCase {
    const char* name;
    std::vector<std::string> merges;
    const char* piece;
    std::vector<int> ids;
};

// Merging by rank differs from taking the longest known prefix, which would give "ab", "c" in
// the first case.
TEST(BytePairEncoder, MergesTheLowestRankedPairFirst)
{
    const MergeCase cases[] = {
        {"LowerRankWinsOverLongerPrefix", {"bc", "ab"}, "abc", {'a', 256}},
        {"LeftPairWinsWhenRanked", {"ab", "bc"}, "abc", {256, 'c'}},
        {"LeftmostOfEqualPairsFirst", {"aa"}, "aaa", {256, 'a'}},
        {"MergesChain", {"ab", "abc", "cd"}, "abcd", {257, 'd'}},
        {"JoinedPairsMergeAgain", {"ab", "cd", "abcd"}, "abcdab", {258, 256}},
        {"WholePieceThatIsATokenIsTaken", {"xyz"}, "xyz", {256}},
        {"NothingToMerge", {"ab"}, "ba", {'b', 'a'}},
        {"RepeatedTokenKeepsItsLowestRank", {"ab", "q", "ab"}, "abab", {256, 256}},
        {"EmptyPlaceholderHoldsOnlyItsRank", {"", "ab"}, "ab", {257}},
        {"SingleByte", {}, "\xff", {255}},
    };
    for (const MergeCase& c : cases) {
        std::vector<int> ids;
        encoderWith(c.merges).encode(c.piece, ids);
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(BytePairEncoder, AppendsToWhatIsThere)
{
    std::vector<int> ids {7};
    encoderWith({"ab"}).encode("ab", ids);
    EXPECT_EQ(ids, (std::vector<int> {7, 256}));
}

TEST(BytePairEncoder, VocabularyMissingASingleByteIsRefused)
{
    std::vector<std::string> tokens;
    for (int byte = 0; byte < 255; ++byte) {
        tokens.emplace_back(1, static_cast<char>(byte));
    }
    EXPECT_THROW(BytePairEncoder {tokens}, std::invalid_argument);
}

} // namespace
