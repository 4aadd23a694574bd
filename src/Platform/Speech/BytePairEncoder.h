#pragma once

#include "Platform/Speech/PackedStrings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

    std::size_t tokenCount() const { return tokens_.size(); }
    // The bytes of the token of this rank; empty for a placeholder.
    std::string_view token(std::size_t rank) const { return tokens_[rank]; }

private:
    int rank(std::string_view bytes) const;
    std::size_t slotOf(std::string_view bytes) const;

    PackedStrings tokens_;
    // An open-addressed index from a token's bytes to its rank, -1 where a slot is free: a
    // quarter of the memory of a map of strings.
    std::vector<std::int32_t> slots_;
};

} // namespace Speech
