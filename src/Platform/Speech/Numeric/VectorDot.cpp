#include "Platform/Speech/Numeric/VectorDot.h"

#include "Platform/Speech/Avx2Math.h"
#include "Platform/Speech/Avx512Math.h"
#include "Platform/Speech/HalfFloat.h"
#include "Platform/Speech/QuantisedBlocks.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <xmmintrin.h>

namespace Speech {

namespace {

// Element i of a row of floats or of stored halves.
float element(const float* row, std::size_t i)
{
    return row[i];
}

float element(const std::byte* halves, std::size_t i)
{
    std::uint16_t bits;
    std::memcpy(&bits, halves + i * sizeof bits, sizeof bits);
    return halfToFloat(bits);
}

// The row from its element `offset` on.
const float* advanced(const float* row, std::size_t offset)
{
    return row + offset;
}

const std::byte* advanced(const std::byte* halves, std::size_t offset)
{
    return halves + offset * sizeof(std::uint16_t);
}

template <typename Element>
float dotScalar(const Element* a, const float* b, std::size_t count)
{
    float sum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        sum += element(a, i) * b[i];
    }
    return sum;
}

// Eight numbers from a row of floats or of stored halves, as floats.
__attribute__((target("avx2,fma,f16c"))) __m256 load8(const float* row, std::size_t i)
{
    return _mm256_loadu_ps(row + i);
}

__attribute__((target("avx2,fma,f16c"))) __m256 load8(const std::byte* halves, std::size_t i)
{
    return _mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(halves + i * sizeof(std::uint16_t))));
}

// Two accumulators hide the latency of the fused multiply-add.
template <typename Element>
__attribute__((target("avx2,fma,f16c"))) float dotAvx2(const Element* a, const float* b, std::size_t count)
{
    const std::size_t vectorEnd = count - count % 16;
    __m256 first = _mm256_setzero_ps();
    __m256 second = _mm256_setzero_ps();
    for (std::size_t i = 0; i < vectorEnd; i += 16) {
        first = _mm256_fmadd_ps(load8(a, i), _mm256_loadu_ps(b + i), first);
        second = _mm256_fmadd_ps(load8(a, i + 8), _mm256_loadu_ps(b + i + 8), second);
    }
    return Avx2Math::sum(_mm256_add_ps(first, second))
        + dotScalar(advanced(a, vectorEnd), b + vectorEnd, count - vectorEnd);
}

// Stored weights come from memory once per decoder step. The processor's own prefetcher runs too
// little ahead of a kernel that also widens every line it reads, so the kernels that stream
// weights ask for the lines this far ahead themselves: on one thread that made a tiny q8_0 step
// a third faster, and at eight threads an f16 one a quarter. Lines past the end of the weights
// are asked for harmlessly: a prefetch never faults.
constexpr std::uintptr_t prefetchDistance = 2048;
constexpr std::uintptr_t cacheLineBytes = 64;

// Asks, without waiting, for the cache lines prefetchDistance bytes past [reading, reading +
// bytes): those the kernel reading there will read next.
void prefetchAhead(const std::byte* reading, std::size_t bytes)
{
    const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(reading) + prefetchDistance;
    for (std::uintptr_t line = ahead & ~(cacheLineBytes - 1); line < ahead + bytes; line += cacheLineBytes) {
        _mm_prefetch(reinterpret_cast<const char*>(line), _MM_HINT_T0);
    }
}

// Each block's scale and codes are copied out: model data has no alignment.
float dotEightBitScalar(const std::byte* stored, const float* b, std::size_t count)
{
    float sum = 0.0f;
    for (std::size_t first = 0; first < count; first += quantisedBlockLength, stored += sizeof(BlockQ8_0)) {
        BlockQ8_0 block;
        std::memcpy(&block, stored, sizeof block);
        float blockSum = 0.0f;
        for (std::size_t j = 0; j < quantisedBlockLength; ++j) {
            blockSum += static_cast<float>(block.codes[j]) * b[first + j];
        }
        sum += halfToFloat(block.scale) * blockSum;
    }
    return sum;
}

// Eight codes widened to floats.
__attribute__((target("avx2,fma,f16c"))) __m256 widenEightCodes(const std::byte* codes)
{
    return _mm256_cvtepi32_ps(_mm256_cvtepi8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(codes))));
}

// The block's two halves go to two accumulators, so consecutive multiply-adds do not wait on
// each other; the block's sum is then scaled into the total with one more.
__attribute__((target("avx2,fma,f16c"))) float dotEightBitAvx2(const std::byte* stored, const float* b,
                                                               std::size_t count)
{
    constexpr std::size_t codesOffset = offsetof(BlockQ8_0, codes);
    __m256 total = _mm256_setzero_ps();
    for (std::size_t first = 0; first < count; first += quantisedBlockLength, stored += sizeof(BlockQ8_0)) {
        std::uint16_t scaleBits;
        std::memcpy(&scaleBits, stored, sizeof scaleBits);
        const std::byte* codes = stored + codesOffset;
        __m256 low = _mm256_mul_ps(widenEightCodes(codes), _mm256_loadu_ps(b + first));
        __m256 high = _mm256_mul_ps(widenEightCodes(codes + 16), _mm256_loadu_ps(b + first + 16));
        low = _mm256_fmadd_ps(widenEightCodes(codes + 8), _mm256_loadu_ps(b + first + 8), low);
        high = _mm256_fmadd_ps(widenEightCodes(codes + 24), _mm256_loadu_ps(b + first + 24), high);
        total = _mm256_fmadd_ps(_mm256_add_ps(low, high), _mm256_set1_ps(_cvtsh_ss(scaleBits)), total);
    }
    return Avx2Math::sum(total);
}

// The bytes of one stored row of `length` numbers.
std::size_t halfRowBytes(std::size_t length)
{
    return length * sizeof(std::uint16_t);
}

std::size_t eightBitRowBytes(std::size_t length)
{
    return length / quantisedBlockLength * sizeof(BlockQ8_0);
}

// One stored form's dot over consecutive rows, in the form's own instruction set so the dot is
// inlined: a decoder step's rows are a dozen blocks long, and a call, a choice of form and a
// reduction per row cost nearly as much as the row's dot.
using StoredDot = float (*)(const std::byte*, const float*, std::size_t);
using StoredRowBytes = std::size_t (*)(std::size_t);

template <StoredDot Dot, StoredRowBytes RowBytes>
void storedRowDotsScalar(const std::byte* stored, std::size_t rowCount, std::size_t length, const float* b, float* out)
{
    for (std::size_t r = 0; r < rowCount; ++r) {
        out[r] = Dot(stored + r * RowBytes(length), b, length);
    }
}

template <StoredDot Dot, StoredRowBytes RowBytes>
__attribute__((target("avx2,fma,f16c"))) void storedRowDotsAvx2(const std::byte* stored, std::size_t rowCount,
                                                                std::size_t length, const float* b, float* out)
{
    for (std::size_t r = 0; r < rowCount; ++r) {
        prefetchAhead(stored + r * RowBytes(length), RowBytes(length));
        out[r] = Dot(stored + r * RowBytes(length), b, length);
    }
}

SPEECH_AVX512_KERNELS_BEGIN

// Sixteen halves widened per instruction, in two accumulators; the rest of the row (under 32
// numbers) goes through the AVX2 form.
__attribute__((target("avx512f,avx2,fma,f16c"))) float dotHalvesAvx512(const std::byte* halves, const float* b,
                                                                       std::size_t count)
{
    const std::size_t vectorEnd = count - count % 32;
    __m512 first = _mm512_setzero_ps();
    __m512 second = _mm512_setzero_ps();
    for (std::size_t i = 0; i < vectorEnd; i += 32) {
        const auto* at = reinterpret_cast<const __m256i*>(halves + i * sizeof(std::uint16_t));
        first = _mm512_fmadd_ps(_mm512_cvtph_ps(_mm256_loadu_si256(at)), _mm512_loadu_ps(b + i), first);
        second = _mm512_fmadd_ps(_mm512_cvtph_ps(_mm256_loadu_si256(at + 1)), _mm512_loadu_ps(b + i + 16), second);
    }
    return _mm512_reduce_add_ps(_mm512_add_ps(first, second))
        + dotAvx2(advanced(halves, vectorEnd), b + vectorEnd, count - vectorEnd);
}

// total + the block's scale · Σ its codes·b, its 32 codes widened sixteen at a time.
__attribute__((target("avx512f,avx2,fma,f16c"))) __m512 addScaledBlockAvx512(const std::byte* block, const float* b,
                                                                             __m512 total)
{
    std::uint16_t scaleBits;
    std::memcpy(&scaleBits, block, sizeof scaleBits);
    const auto* codes = reinterpret_cast<const __m128i*>(block + offsetof(BlockQ8_0, codes));
    const __m512 low = _mm512_cvtepi32_ps(_mm512_cvtepi8_epi32(_mm_loadu_si128(codes)));
    const __m512 high = _mm512_cvtepi32_ps(_mm512_cvtepi8_epi32(_mm_loadu_si128(codes + 1)));
    const __m512 sum = _mm512_fmadd_ps(high, _mm512_loadu_ps(b + 16), _mm512_mul_ps(low, _mm512_loadu_ps(b)));
    return _mm512_fmadd_ps(sum, _mm512_set1_ps(_cvtsh_ss(scaleBits)), total);
}

// Consecutive blocks go to two totals, so their scaling multiply-adds do not wait on each other.
__attribute__((target("avx512f,avx2,fma,f16c"))) float dotEightBitAvx512(const std::byte* stored, const float* b,
                                                                         std::size_t count)
{
    const std::size_t blocks = count / quantisedBlockLength;
    __m512 even = _mm512_setzero_ps();
    __m512 odd = _mm512_setzero_ps();
    std::size_t block = 0;
    for (; block + 2 <= blocks; block += 2) {
        even = addScaledBlockAvx512(stored + block * sizeof(BlockQ8_0), b + block * quantisedBlockLength, even);
        odd =
            addScaledBlockAvx512(stored + (block + 1) * sizeof(BlockQ8_0), b + (block + 1) * quantisedBlockLength, odd);
    }
    if (block < blocks) {
        even = addScaledBlockAvx512(stored + block * sizeof(BlockQ8_0), b + block * quantisedBlockLength, even);
    }
    return _mm512_reduce_add_ps(_mm512_add_ps(even, odd));
}

// Four rows at a time: each block of b is loaded once for the four, and the four rows' chains of
// multiply-adds do not wait on each other. Each row keeps the even and odd totals of
// dotEightBitAvx512, added in its order, so a row's dot is the same number whichever way it is
// taken. A decoder step's rows are a dozen blocks long, and a row at a time spent about as much
// on loading b and waiting on its own chain as on widening its codes.
__attribute__((target("avx512f,avx2,fma,f16c"))) void
eightBitRowDotsAvx512(const std::byte* stored, std::size_t rowCount, std::size_t length, const float* b, float* out)
{
    constexpr std::size_t rowsAtOnce = 4;
    const std::size_t rowBytes = eightBitRowBytes(length);
    const std::size_t blocks = length / quantisedBlockLength;
    std::size_t r = 0;
    for (; r + rowsAtOnce <= rowCount; r += rowsAtOnce) {
        const std::byte* first = stored + r * rowBytes;
        prefetchAhead(first, rowsAtOnce * rowBytes);
        __m512 even[rowsAtOnce];
        __m512 odd[rowsAtOnce];
#pragma GCC unroll 4
        for (std::size_t k = 0; k < rowsAtOnce; ++k) {
            even[k] = _mm512_setzero_ps();
            odd[k] = _mm512_setzero_ps();
        }
        std::size_t block = 0;
        for (; block + 2 <= blocks; block += 2) {
            const float* numbers = b + block * quantisedBlockLength;
#pragma GCC unroll 4
            for (std::size_t k = 0; k < rowsAtOnce; ++k) {
                const std::byte* at = first + k * rowBytes + block * sizeof(BlockQ8_0);
                even[k] = addScaledBlockAvx512(at, numbers, even[k]);
                odd[k] = addScaledBlockAvx512(at + sizeof(BlockQ8_0), numbers + quantisedBlockLength, odd[k]);
            }
        }
        if (block < blocks) {
#pragma GCC unroll 4
            for (std::size_t k = 0; k < rowsAtOnce; ++k) {
                even[k] = addScaledBlockAvx512(first + k * rowBytes + block * sizeof(BlockQ8_0),
                                               b + block * quantisedBlockLength, even[k]);
            }
        }
#pragma GCC unroll 4
        for (std::size_t k = 0; k < rowsAtOnce; ++k) {
            out[r + k] = _mm512_reduce_add_ps(_mm512_add_ps(even[k], odd[k]));
        }
    }
    for (; r < rowCount; ++r) {
        prefetchAhead(stored + r * rowBytes, rowBytes);
        out[r] = dotEightBitAvx512(stored + r * rowBytes, b, length);
    }
}

template <StoredDot Dot, StoredRowBytes RowBytes>
__attribute__((target("avx512f,avx2,fma,f16c"))) void
storedRowDotsAvx512(const std::byte* stored, std::size_t rowCount, std::size_t length, const float* b, float* out)
{
    for (std::size_t r = 0; r < rowCount; ++r) {
        prefetchAhead(stored + r * RowBytes(length), RowBytes(length));
        out[r] = Dot(stored + r * RowBytes(length), b, length);
    }
}

SPEECH_AVX512_KERNELS_END

template <typename Element>
void rowDotsScalar(const Element* a, StridedRows rows, const float* b, float* out)
{
    for (std::size_t r = 0; r < rows.count; ++r) {
        out[r] = dotScalar(advanced(a, r * rows.stride), b, rows.length);
    }
}

// four[k] = the sum of the lanes of sums[k].
__attribute__((target("avx2,fma,f16c"))) void storeSumsOfFour(const __m256 sums[4], float four[4])
{
    // Each 128-bit half of `pairs` holds the four rows' sums over its half of the lanes.
    const __m256 pairs = _mm256_hadd_ps(_mm256_hadd_ps(sums[0], sums[1]), _mm256_hadd_ps(sums[2], sums[3]));
    _mm_storeu_ps(four, _mm_add_ps(_mm256_castps256_ps128(pairs), _mm256_extractf128_ps(pairs, 1)));
}

// Four rows at a time against the same eight numbers of b, so four multiply-adds are in flight
// and b is loaded once for them; their four sums are then reduced together. A head's rows are
// short, so the reduction would otherwise cost as much as the dot.
template <typename Element>
__attribute__((target("avx2,fma,f16c"))) void rowDotsAvx2(const Element* a, StridedRows rows, const float* b,
                                                          float* out)
{
    const std::size_t vectorEnd = rows.length - rows.length % 8;
    std::size_t r = 0;
    for (; r + 4 <= rows.count; r += 4) {
        const Element* row[4];
        __m256 sums[4];
#pragma GCC unroll 4
        for (std::size_t k = 0; k < 4; ++k) {
            row[k] = advanced(a, (r + k) * rows.stride);
            sums[k] = _mm256_setzero_ps();
        }
        for (std::size_t i = 0; i < vectorEnd; i += 8) {
            const __m256 x = _mm256_loadu_ps(b + i);
#pragma GCC unroll 4
            for (std::size_t k = 0; k < 4; ++k) {
                sums[k] = _mm256_fmadd_ps(load8(row[k], i), x, sums[k]);
            }
        }
        float four[4];
        storeSumsOfFour(sums, four);
#pragma GCC unroll 4
        for (std::size_t k = 0; k < 4; ++k) {
            out[r + k] = four[k] + dotScalar(advanced(row[k], vectorEnd), b + vectorEnd, rows.length - vectorEnd);
        }
    }
    for (; r < rows.count; ++r) {
        out[r] = dotAvx2(advanced(a, r * rows.stride), b, rows.length);
    }
}

template <typename Element>
void addScaledRowsScalar(float* y, const float* scales, const Element* x, StridedRows rows, std::size_t firstColumn)
{
    for (std::size_t r = 0; r < rows.count; ++r) {
        const Element* row = advanced(x, r * rows.stride);
        for (std::size_t i = firstColumn; i < rows.length; ++i) {
            y[i] += scales[r] * element(row, i);
        }
    }
}

// Columns go in blocks of 64 held in eight registers while all rows are added in, so y is read
// and written once per block rather than once per row, a row's block is read once, and eight
// multiply-adds that do not wait on each other follow each row.
template <typename Element>
__attribute__((target("avx2,fma,f16c"))) void addScaledRowsAvx2(float* y, const float* scales, const Element* x,
                                                                StridedRows rows)
{
    constexpr std::size_t lanes = 8;
    constexpr std::size_t block = 8 * lanes;
    std::size_t column = 0;
    for (; column + block <= rows.length; column += block) {
        __m256 sums[lanes];
#pragma GCC unroll 8
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            sums[lane] = _mm256_loadu_ps(y + column + 8 * lane);
        }
        for (std::size_t r = 0; r < rows.count; ++r) {
            const __m256 scale = _mm256_set1_ps(scales[r]);
            const Element* row = advanced(x, r * rows.stride + column);
#pragma GCC unroll 8
            for (std::size_t lane = 0; lane < lanes; ++lane) {
                sums[lane] = _mm256_fmadd_ps(scale, load8(row, 8 * lane), sums[lane]);
            }
        }
#pragma GCC unroll 8
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            _mm256_storeu_ps(y + column + 8 * lane, sums[lane]);
        }
    }
    for (; column + 8 <= rows.length; column += 8) {
        __m256 sum = _mm256_loadu_ps(y + column);
        for (std::size_t r = 0; r < rows.count; ++r) {
            sum = _mm256_fmadd_ps(_mm256_set1_ps(scales[r]), load8(advanced(x, r * rows.stride + column), 0), sum);
        }
        _mm256_storeu_ps(y + column, sum);
    }
    if (column < rows.length) {
        addScaledRowsScalar(y, scales, x, rows, column);
    }
}

SPEECH_AVX512_KERNELS_BEGIN

// Sixteen stored halves of a row from its element i on, as floats.
__attribute__((target("avx512f,avx2,fma,f16c"))) __m512 load16(const std::byte* halves, std::size_t i)
{
    return _mm512_cvtph_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(halves + i * sizeof(std::uint16_t))));
}

// The AVX2 form's four rows at a time, sixteen numbers per instruction: a head's 64 halves are
// four loads per key rather than eight.
__attribute__((target("avx512f,avx2,fma,f16c"))) void halfRowDotsAvx512(const std::byte* a, StridedRows rows,
                                                                        const float* b, float* out)
{
    const std::size_t vectorEnd = rows.length - rows.length % 16;
    std::size_t r = 0;
    for (; r + 4 <= rows.count; r += 4) {
        const std::byte* row[4];
        __m512 sums[4];
#pragma GCC unroll 4
        for (std::size_t k = 0; k < 4; ++k) {
            row[k] = advanced(a, (r + k) * rows.stride);
            sums[k] = _mm512_setzero_ps();
        }
        for (std::size_t i = 0; i < vectorEnd; i += 16) {
            const __m512 x = _mm512_loadu_ps(b + i);
#pragma GCC unroll 4
            for (std::size_t k = 0; k < 4; ++k) {
                sums[k] = _mm512_fmadd_ps(load16(row[k], i), x, sums[k]);
            }
        }
        __m256 halvesAdded[4];
#pragma GCC unroll 4
        for (std::size_t k = 0; k < 4; ++k) {
            const __m256 upper = _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(sums[k]), 1));
            halvesAdded[k] = _mm256_add_ps(_mm512_castps512_ps256(sums[k]), upper);
        }
        float four[4];
        storeSumsOfFour(halvesAdded, four);
#pragma GCC unroll 4
        for (std::size_t k = 0; k < 4; ++k) {
            out[r + k] = four[k] + dotScalar(advanced(row[k], vectorEnd), b + vectorEnd, rows.length - vectorEnd);
        }
    }
    for (; r < rows.count; ++r) {
        out[r] = dotHalvesAvx512(advanced(a, r * rows.stride), b, rows.length);
    }
}

// A head's 64 columns in four registers, even and odd rows into two sets of them so that eight
// multiply-adds that do not wait on each other follow each pair of rows; the columns past the
// last 64 go through the AVX2 form.
__attribute__((target("avx512f,avx2,fma,f16c"))) void addScaledHalfRowsAvx512(float* y, const float* scales,
                                                                              const std::byte* x, StridedRows rows)
{
    constexpr std::size_t lanes = 16;
    constexpr std::size_t registers = 4;
    constexpr std::size_t block = registers * lanes;
    std::size_t column = 0;
    for (; column + block <= rows.length; column += block) {
        __m512 even[registers];
        __m512 odd[registers];
#pragma GCC unroll 4
        for (std::size_t j = 0; j < registers; ++j) {
            even[j] = _mm512_loadu_ps(y + column + lanes * j);
            odd[j] = _mm512_setzero_ps();
        }
        std::size_t r = 0;
        for (; r + 2 <= rows.count; r += 2) {
            const __m512 evenScale = _mm512_set1_ps(scales[r]);
            const __m512 oddScale = _mm512_set1_ps(scales[r + 1]);
            const std::byte* evenRow = advanced(x, r * rows.stride + column);
            const std::byte* oddRow = advanced(x, (r + 1) * rows.stride + column);
#pragma GCC unroll 4
            for (std::size_t j = 0; j < registers; ++j) {
                even[j] = _mm512_fmadd_ps(evenScale, load16(evenRow, lanes * j), even[j]);
                odd[j] = _mm512_fmadd_ps(oddScale, load16(oddRow, lanes * j), odd[j]);
            }
        }
        if (r < rows.count) {
            const __m512 scale = _mm512_set1_ps(scales[r]);
            const std::byte* row = advanced(x, r * rows.stride + column);
#pragma GCC unroll 4
            for (std::size_t j = 0; j < registers; ++j) {
                even[j] = _mm512_fmadd_ps(scale, load16(row, lanes * j), even[j]);
            }
        }
#pragma GCC unroll 4
        for (std::size_t j = 0; j < registers; ++j) {
            _mm512_storeu_ps(y + column + lanes * j, _mm512_add_ps(even[j], odd[j]));
        }
    }
    if (column < rows.length) {
        addScaledRowsAvx2(y + column, scales, advanced(x, column),
                          StridedRows {rows.count, rows.length - column, rows.stride});
    }
}

SPEECH_AVX512_KERNELS_END

using StoredRowLoop = void (*)(const std::byte*, std::size_t, std::size_t, const float*, float*);

template <typename Element>
float dotFor(const Element* a, const float* b, std::size_t count, InstructionSet instructions)
{
    return usesAvx2(instructions) ? dotAvx2(a, b, count) : dotScalar(a, b, count);
}

template <typename Element>
void rowDotsFor(const Element* a, StridedRows rows, const float* b, float* out, InstructionSet instructions)
{
    if (usesAvx2(instructions)) {
        rowDotsAvx2(a, rows, b, out);
    } else {
        rowDotsScalar(a, rows, b, out);
    }
}

template <typename Element>
void addScaledRowsFor(float* y, const float* scales, const Element* x, StridedRows rows, InstructionSet instructions)
{
    if (usesAvx2(instructions)) {
        addScaledRowsAvx2(y, scales, x, rows);
    } else {
        addScaledRowsScalar(y, scales, x, rows, 0);
    }
}

} // namespace

float dot(const float* a, const float* b, std::size_t count, InstructionSet instructions)
{
    return dotFor(a, b, count, instructions);
}

void storedHalfRowDots(const std::byte* stored, std::size_t rowCount, std::size_t length, const float* b, float* out,
                       InstructionSet instructions)
{
    const StoredRowLoop form = widestForm<StoredRowLoop>(
        instructions, storedRowDotsScalar<dotScalar<std::byte>, halfRowBytes>,
        storedRowDotsAvx2<dotAvx2<std::byte>, halfRowBytes>, storedRowDotsAvx512<dotHalvesAvx512, halfRowBytes>);
    form(stored, rowCount, length, b, out);
}

void storedEightBitRowDots(const std::byte* stored, std::size_t rowCount, std::size_t length, const float* b,
                           float* out, InstructionSet instructions)
{
    const StoredRowLoop form =
        widestForm<StoredRowLoop>(instructions, storedRowDotsScalar<dotEightBitScalar, eightBitRowBytes>,
                                  storedRowDotsAvx2<dotEightBitAvx2, eightBitRowBytes>, eightBitRowDotsAvx512);
    form(stored, rowCount, length, b, out);
}

void rowDots(const float* a, StridedRows rows, const float* b, float* out, InstructionSet instructions)
{
    rowDotsFor(a, rows, b, out, instructions);
}

void rowDots(const std::byte* a, StridedRows rows, const float* b, float* out, InstructionSet instructions)
{
    using Form = void (*)(const std::byte*, StridedRows, const float*, float*);
    widestForm<Form>(instructions, rowDotsScalar<std::byte>, rowDotsAvx2<std::byte>, halfRowDotsAvx512)(a, rows, b,
                                                                                                        out);
}

void addScaledRows(float* y, const float* scales, const float* x, StridedRows rows, InstructionSet instructions)
{
    addScaledRowsFor(y, scales, x, rows, instructions);
}

void addScaledRows(float* y, const float* scales, const std::byte* x, StridedRows rows, InstructionSet instructions)
{
    if (usableInstructionSet(instructions) == InstructionSet::avx512) {
        addScaledHalfRowsAvx512(y, scales, x, rows);
    } else {
        addScaledRowsFor(y, scales, x, rows, instructions);
    }
}

} // namespace Speech
