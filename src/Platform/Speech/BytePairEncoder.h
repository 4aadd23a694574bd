#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Speech {

// Byte-pair encoding by merge rank: a piece that is a token is taken whole; otherwise start from
// single bytes and keep merging the adjacent pair whose joined bytes have the lowest rank, until
// no joined pair is a token. A vocabulary in rank order is all it needs, no list of merges.
class BytePairEncoder {
public:
    // tokensInRankOrder[rank] are the token's bytes; every single byte must be among them. Empty
    // entries are placeholders, and of repeated byte strings the lowest rank is the token.
    explicit BytePairEncoder(const std::vector<std::string>& tokensInRankOrder);

    // Appends the tokens of one pre-tokenised piece.
    void encode(std::string_view piece, std::vector<int>& ids) const;

private:
    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view> {}(bytes); }
    };

    int rank(std::string_view bytes) const;

    std::unordered_map<std::string, int, TransparentHash, std::equal_to<>> ranks_;
};

} // namespace Speech
