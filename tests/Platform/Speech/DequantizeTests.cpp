#include "Platform/Speech/Dequantize.h"
#include "Platform/Speech/HalfFloat.h"
#include "Platform/Speech/SpeechTestData.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace Speech;

namespace {

struct HalfCase {
    std::uint16_t bits;
    float value;
};

TEST(HalfFloat, DecodesEveryKindOfValue)
{
    const HalfCase cases[] = {
        {0x0000, 0.0f},
        {0x3c00, 1.0f},
        {0xc000, -2.0f},
        {0x3555, 0.333251953125f},
        {0x7bff, 65504.0f}, // largest finite
        {0x0400, 6.103515625e-05f}, // smallest normal
        {0x0001, 5.9604644775390625e-08f}, // smallest subnormal
        {0x83ff, -6.0975551605224609e-05f}, // largest subnormal, negative
        {0x7c00, std::numeric_limits<float>::infinity()},
        {0xfc00, -std::numeric_limits<float>::infinity()},
    };
    for (const HalfCase& c : cases) {
        EXPECT_EQ(halfToFloat(c.bits), c.value) << std::hex << c.bits;
    }
    EXPECT_TRUE(std::signbit(halfToFloat(0x8000)));
    EXPECT_TRUE(std::isnan(halfToFloat(0x7e00)));
}

TEST(HalfFloat, RoundsFloatsToTheNearestHalf)
{
    for (std::uint32_t bits = 0; bits <= 0xffff; ++bits) {
        const float value = halfToFloat(static_cast<std::uint16_t>(bits));
        if (!std::isnan(value)) {
            ASSERT_EQ(floatToHalf(value), bits) << std::hex << bits;
        }
    }
    const HalfCase cases[] = {
        {0x3c00, 1.0f + 0x1p-11f}, // halfway: ties to the even neighbour
        {0x3c02, 1.0f + 3 * 0x1p-11f},
        {0x3c01, 1.0f + 0x1p-11f + 0x1p-20f},
        {0x7bff, 65519.0f},
        {0x7c00, 65520.0f}, // halfway to the next power of two: infinity
        {0xfc00, -1e9f},
        {0x0000, 0x1p-25f}, // half the smallest subnormal
        {0x0002, 3 * 0x1p-25f},
        {0x0400, 0x1p-14f - 0x1p-26f}, // the largest subnormal rounds up into the normals
        {0x8000, -1e-10f},
    };
    for (const HalfCase& c : cases) {
        EXPECT_EQ(floatToHalf(c.value), c.bits) << c.value;
    }
    EXPECT_TRUE(std::isnan(halfToFloat(floatToHalf(std::numeric_limits<float>::quiet_NaN()))));
}

std::vector<std::byte> bytesOf(std::initializer_list<unsigned> values)
{
    std::vector<std::byte> bytes;
    for (unsigned value : values) {
        bytes.push_back(static_cast<std::byte>(value));
    }
    return bytes;
}

void appendLittleEndian(std::vector<std::byte>& bytes, std::uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i) {
        bytes.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xff));
    }
}

// One block per type with known codes, and the values the block table says they stand for.
struct BlockCase {
    GgmlType type;
    std::vector<std::byte> block;
    std::vector<float> expected;
};

constexpr std::uint16_t halfOne = 0x3c00, halfHalf = 0x3800, halfTwo = 0x4000, halfMinusOne = 0xbc00;

// Byte j holds code j in its low nibble and code 15 − j in its high nibble.
void appendNibbles(std::vector<std::byte>& block)
{
    for (unsigned j = 0; j < 16; ++j) {
        block.push_back(static_cast<std::byte>(j | ((15 - j) << 4)));
    }
}

unsigned nibbleCode(std::size_t element)
{
    return element < 16 ? static_cast<unsigned>(element) : static_cast<unsigned>(31 - element);
}

// The fifth bit is set for every third element.
constexpr std::uint32_t highBits = 0x49249249;

unsigned fiveBitCode(std::size_t element)
{
    return nibbleCode(element) | (((highBits >> element) & 1u) << 4);
}

std::vector<BlockCase> blockCases()
{
    std::vector<BlockCase> cases;
    {
        BlockCase c {GgmlType::q4_0, {}, {}};
        appendLittleEndian(c.block, halfHalf, 2);
        appendNibbles(c.block);
        for (std::size_t j = 0; j < 32; ++j) {
            c.expected.push_back(0.5f * (static_cast<float>(nibbleCode(j)) - 8.0f));
        }
        cases.push_back(c);
    }
    {
        BlockCase c {GgmlType::q4_1, {}, {}};
        appendLittleEndian(c.block, halfHalf, 2);
        appendLittleEndian(c.block, halfMinusOne, 2);
        appendNibbles(c.block);
        for (std::size_t j = 0; j < 32; ++j) {
            c.expected.push_back(0.5f * static_cast<float>(nibbleCode(j)) - 1.0f);
        }
        cases.push_back(c);
    }
    {
        BlockCase c {GgmlType::q5_0, {}, {}};
        appendLittleEndian(c.block, halfOne, 2);
        appendLittleEndian(c.block, highBits, 4);
        appendNibbles(c.block);
        for (std::size_t j = 0; j < 32; ++j) {
            c.expected.push_back(static_cast<float>(fiveBitCode(j)) - 16.0f);
        }
        cases.push_back(c);
    }
    {
        BlockCase c {GgmlType::q5_1, {}, {}};
        appendLittleEndian(c.block, halfTwo, 2);
        appendLittleEndian(c.block, halfHalf, 2);
        appendLittleEndian(c.block, highBits, 4);
        appendNibbles(c.block);
        for (std::size_t j = 0; j < 32; ++j) {
            c.expected.push_back(2.0f * static_cast<float>(fiveBitCode(j)) + 0.5f);
        }
        cases.push_back(c);
    }
    {
        BlockCase c {GgmlType::q8_0, {}, {}};
        appendLittleEndian(c.block, halfHalf, 2);
        for (int j = 0; j < 32; ++j) {
            c.block.push_back(static_cast<std::byte>(static_cast<std::int8_t>(j * 8 - 128)));
            c.expected.push_back(0.5f * static_cast<float>(j * 8 - 128));
        }
        cases.push_back(c);
    }
    {
        BlockCase c {GgmlType::f16, bytesOf({0x00, 0x3c, 0x00, 0xc0, 0x55, 0x35}), {1.0f, -2.0f, 0.333251953125f}};
        cases.push_back(c);
    }
    {
        BlockCase c {GgmlType::f32, {}, {1.5f, -0.25f}};
        appendLittleEndian(c.block, std::bit_cast<std::uint32_t>(1.5f), 4);
        appendLittleEndian(c.block, std::bit_cast<std::uint32_t>(-0.25f), 4);
        cases.push_back(c);
    }
    return cases;
}

class Dequantize : public testing::TestWithParam<InstructionSet> { };

// The block starts one byte into the buffer: model data has no alignment.
TEST_P(Dequantize, DecodesEachBlockLayoutExactly)
{
    for (const BlockCase& c : blockCases()) {
        std::vector<std::byte> unaligned(1);
        unaligned.insert(unaligned.end(), c.block.begin(), c.block.end());
        std::vector<float> output(c.expected.size());

        dequantize(c.type, std::span(unaligned).subspan(1), output, GetParam());

        for (std::size_t j = 0; j < output.size(); ++j) {
            EXPECT_EQ(output[j], c.expected[j]) << ggmlTypeName(c.type) << " element " << j;
        }
    }
}

TEST_P(Dequantize, EveryHalfPatternDecodesLikeTheScalarConversion)
{
    std::vector<std::byte> halves;
    for (std::uint32_t bits = 0; bits <= 0xffff; ++bits) {
        appendLittleEndian(halves, bits, 2);
    }
    std::vector<float> output(0x10000);
    dequantize(GgmlType::f16, halves, output, GetParam());
    for (std::uint32_t bits = 0; bits <= 0xffff; ++bits) {
        const float expected = halfToFloat(static_cast<std::uint16_t>(bits));
        if (std::isnan(expected)) {
            ASSERT_TRUE(std::isnan(output[bits])) << std::hex << bits;
        } else {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(output[bits]), std::bit_cast<std::uint32_t>(expected))
                << std::hex << bits;
        }
    }
}

TEST_P(Dequantize, EightBitBlocksAgreeAcrossForms)
{
    std::mt19937 generator(41);
    std::vector<std::byte> blocks;
    for (int block = 0; block < 64; ++block) {
        appendLittleEndian(blocks, 0x2000 + generator() % 0x2000, 2);
        for (int j = 0; j < 32; ++j) {
            blocks.push_back(static_cast<std::byte>(generator()));
        }
    }
    std::vector<float> output(64 * 32);
    std::vector<float> portable(64 * 32);
    dequantize(GgmlType::q8_0, blocks, output, GetParam());
    dequantize(GgmlType::q8_0, blocks, portable, InstructionSet::scalar);
    EXPECT_EQ(output, portable);
}

INSTANTIATE_TEST_SUITE_P(Forms, Dequantize, testing::ValuesIn(usableInstructionSets()),
                         [](const testing::TestParamInfo<InstructionSet>& info) {
                             return instructionSetName(info.param);
                         });

TEST(DequantizeShapes, LengthsThatDoNotMatchAreRefused)
{
    std::vector<float> output(32);
    const std::vector<std::byte> tooShort(33);
    EXPECT_THROW(dequantize(GgmlType::q8_0, tooShort, output), std::invalid_argument);
    std::vector<float> partialBlock(31);
    const std::vector<std::byte> block(34);
    EXPECT_THROW(dequantize(GgmlType::q8_0, block, partialBlock), std::invalid_argument);
}

} // namespace
