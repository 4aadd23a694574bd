#include "Platform/Speech/BytePairEncoder.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <stdexcept>

namespace Speech {

namespace {

constexpr int unmergeable = std::numeric_limits<int>::max();
constexpr std::int32_t freeSlot = -1;

// A boundary inside the piece, with the rank of the token that would join the part starting here
// and the next one.
struct Part {
    std::size_t start;
    int joinedRank;
};

} // namespace

BytePairEncoder::BytePairEncoder(const std::vector<std::string>& tokensInRankOrder)
    : tokens_(tokensInRankOrder)
    // At most half full, so that a lookup seldom looks past a slot or two.
    , slots_(std::bit_ceil(2 * tokensInRankOrder.size() + 1), freeSlot)
{
    if (tokensInRankOrder.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw std::invalid_argument("A vocabulary too large to rank");
    }
    for (std::size_t rank = 0; rank < tokens_.size(); ++rank) {
        // Of repeated byte strings, the first (lowest) rank keeps the slot.
        if (std::int32_t& slot = slots_[slotOf(tokens_[rank])]; !tokens_[rank].empty() && slot == freeSlot) {
            slot = static_cast<std::int32_t>(rank);
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        if (rank(std::string(1, static_cast<char>(byte))) == unmergeable) {
            throw std::invalid_argument("A byte-level vocabulary needs every single byte");
        }
    }
}

// The slot holding these bytes, or the free slot where they would go.
std::size_t BytePairEncoder::slotOf(std::string_view bytes) const
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view> {}(bytes) & mask;
    while (slots_[slot] != freeSlot && tokens_[static_cast<std::size_t>(slots_[slot])] != bytes) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

int BytePairEncoder::rank(std::string_view bytes) const
{
    const std::int32_t found = slots_[slotOf(bytes)];
    return found == freeSlot ? unmergeable : found;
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
