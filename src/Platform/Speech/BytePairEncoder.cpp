#include "Platform/Speech/BytePairEncoder.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Speech {

namespace {

constexpr int unmergeable = std::numeric_limits<int>::max();

// A boundary inside the piece, with the rank of the token that would join the part starting here
// and the next one.
struct Part {
    std::size_t start;
    int joinedRank;
};

} // namespace

BytePairEncoder::BytePairEncoder(const std::vector<std::string>& tokensInRankOrder)
{
    ranks_.reserve(tokensInRankOrder.size());
    for (std::size_t rank = 0; rank < tokensInRankOrder.size(); ++rank) {
        if (!tokensInRankOrder[rank].empty()) {
            ranks_.try_emplace(tokensInRankOrder[rank], static_cast<int>(rank));
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        if (!ranks_.contains(std::string(1, static_cast<char>(byte)))) {
            throw std::invalid_argument("A byte-level vocabulary needs every single byte");
        }
    }
}

int BytePairEncoder::rank(std::string_view bytes) const
{
    const auto found = ranks_.find(bytes);
    return found == ranks_.end() ? unmergeable : found->second;
}

void BytePairEncoder::encode(std::string_view piece, std::vector<int>& ids) const
{
    if (piece.empty()) {
        return;
    }
    if (const int whole = rank(piece); whole != unmergeable) {
        ids.push_back(whole);
        return;
    }

    std::vector<Part> parts;
    parts.reserve(piece.size() + 1);
    for (std::size_t start = 0; start <= piece.size(); ++start) {
        parts.push_back({start, unmergeable});
    }
    // The rank of joining the part at `index` with the one after it.
    const auto joinedRank = [&](std::size_t index) {
        return index + 2 < parts.size()
            ? rank(piece.substr(parts[index].start, parts[index + 2].start - parts[index].start))
            : unmergeable;
    };
    for (std::size_t index = 0; index + 1 < parts.size(); ++index) {
        parts[index].joinedRank = joinedRank(index);
    }

    while (parts.size() > 2) {
        const auto lowest = std::min_element(parts.begin(), parts.end() - 1, [](const Part& left, const Part& right) {
            return left.joinedRank < right.joinedRank;
        });
        if (lowest->joinedRank == unmergeable) {
            break;
        }
        const auto index = static_cast<std::size_t>(lowest - parts.begin());
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(index) + 1);
        parts[index].joinedRank = joinedRank(index);
        if (index > 0) {
            parts[index - 1].joinedRank = joinedRank(index - 1);
        }
    }

    for (std::size_t index = 0; index + 1 < parts.size(); ++index) {
        ids.push_back(rank(piece.substr(parts[index].start, parts[index + 1].start - parts[index].start)));
    }
}

} // namespace Speech
