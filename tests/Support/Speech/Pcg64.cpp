#include "Support/Speech/Pcg64.h"

#include <array>
#include <bit>
#include <vector>

namespace {

using Word128 = unsigned __int128;

constexpr Word128 multiplier = (Word128 {2549297995355413924ULL} << 64) | 4865540595714422341ULL;

// The seed sequence hashes the seed's 32-bit words into a pool of four, then hashes the pool
// out into as many words as the generator's state needs.
constexpr std::size_t poolSize = 4;
constexpr std::uint32_t poolHashStart = 0x43b0d7e5;
constexpr std::uint32_t poolHashFactor = 0x931e8875;
constexpr std::uint32_t outputHashStart = 0x8b51f9dd;
constexpr std::uint32_t outputHashFactor = 0x58f38ded;
constexpr std::uint32_t mixLeftFactor = 0xca01f9dd;
constexpr std::uint32_t mixRightFactor = 0x4973f715;

// A multiplicative hash whose multiplier moves on with every word hashed.
class RunningHash {
public:
    RunningHash(std::uint32_t start, std::uint32_t factor)
        : constant_(start)
        , factor_(factor)
    {
    }

    std::uint32_t operator()(std::uint32_t value)
    {
        value ^= constant_;
        constant_ *= factor_;
        value *= constant_;
        return value ^ (value >> 16);
    }

private:
    std::uint32_t constant_;
    std::uint32_t factor_;
};

std::uint32_t mix(std::uint32_t into, std::uint32_t from)
{
    const std::uint32_t mixed = mixLeftFactor * into - mixRightFactor * from;
    return mixed ^ (mixed >> 16);
}

std::array<std::uint32_t, poolSize> entropyPool(std::uint64_t seed)
{
    std::vector<std::uint32_t> words {static_cast<std::uint32_t>(seed)};
    if (seed >> 32 != 0) {
        words.push_back(static_cast<std::uint32_t>(seed >> 32));
    }
    RunningHash hash(poolHashStart, poolHashFactor);
    std::array<std::uint32_t, poolSize> pool {};
    for (std::size_t i = 0; i < poolSize; ++i) {
        pool[i] = hash(i < words.size() ? words[i] : 0);
    }
    for (std::size_t source = 0; source < poolSize; ++source) {
        for (std::size_t target = 0; target < poolSize; ++target) {
            if (source != target) {
                pool[target] = mix(pool[target], hash(pool[source]));
            }
        }
    }
    return pool;
}

// The generator's seed and stream selector, each 128 bits, most significant half first.
std::array<std::uint64_t, 4> stateWords(std::uint64_t seed)
{
    const std::array<std::uint32_t, poolSize> pool = entropyPool(seed);
    RunningHash hash(outputHashStart, outputHashFactor);
    std::array<std::uint64_t, 4> words {};
    for (std::size_t i = 0; i < 2 * words.size(); ++i) {
        const std::uint64_t word = hash(pool[i % poolSize]);
        words[i / 2] |= i % 2 == 0 ? word : word << 32;
    }
    return words;
}

} // namespace

Pcg64::Pcg64(std::uint64_t seed)
{
    const std::array<std::uint64_t, 4> words = stateWords(seed);
    increment_ = (((Word128 {words[2]} << 64) | words[3]) << 1) | 1;
    step();
    state_ += (Word128 {words[0]} << 64) | words[1];
    step();
}

void Pcg64::step()
{
    state_ = state_ * multiplier + increment_;
}

std::uint64_t Pcg64::nextWord()
{
    step();
    const auto folded = static_cast<std::uint64_t>(state_ >> 64) ^ static_cast<std::uint64_t>(state_);
    return std::rotr(folded, static_cast<int>(state_ >> 122));
}

double Pcg64::nextUnit()
{
    return static_cast<double>(nextWord() >> 11) * 0x1.0p-53;
}
