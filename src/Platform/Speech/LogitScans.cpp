#include "Platform/Speech/LogitScans.h"

#include "Platform/Speech/Avx2Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Speech {

namespace {

float largestScalar(std::span<const float> values)
{
    return *std::max_element(values.begin(), values.end());
}

__attribute__((target("avx2,fma"))) float largestAvx2(std::span<const float> values)
{
    const float* data = values.data();
    const std::size_t vectorEnd = values.size() - values.size() % 8;
    float largest = -std::numeric_limits<float>::infinity();
    if (vectorEnd > 0) {
        __m256 maxima = _mm256_loadu_ps(data);
        for (std::size_t i = 8; i < vectorEnd; i += 8) {
            maxima = _mm256_max_ps(maxima, _mm256_loadu_ps(data + i));
        }
        largest = Avx2Math::maximum(maxima);
    }
    for (std::size_t i = vectorEnd; i < values.size(); ++i) {
        largest = std::max(largest, data[i]);
    }
    return largest;
}

// Whether `value` stands in the relation of the vector comparison `Predicate` to `x`.
template <int Predicate>
bool holds(float value, float x)
{
    static_assert(Predicate == _CMP_EQ_OQ || Predicate == _CMP_GT_OQ);
    return Predicate == _CMP_EQ_OQ ? value == x : value > x;
}

// The first position from `from` on whose value holds `Predicate` against `x`, or values.size().
template <int Predicate>
std::size_t firstWhereScalar(std::span<const float> values, float x, std::size_t from)
{
    const auto found = std::find_if(values.begin() + static_cast<std::ptrdiff_t>(from), values.end(),
                                    [x](float value) { return holds<Predicate>(value, x); });
    return static_cast<std::size_t>(found - values.begin());
}

template <int Predicate>
__attribute__((target("avx2,fma"))) std::size_t firstWhereAvx2(std::span<const float> values, float x, std::size_t from)
{
    const float* data = values.data();
    const __m256 xs = _mm256_set1_ps(x);
    std::size_t i = from;
    for (; i + 8 <= values.size(); i += 8) {
        const int found = _mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(data + i), xs, Predicate));
        if (found != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(found)));
        }
    }
    return firstWhereScalar<Predicate>(values, x, i);
}

std::size_t indexOfLargestScalar(std::span<const float> values)
{
    return static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
}

std::size_t indexOfLargestAvx2(std::span<const float> values)
{
    return firstWhereAvx2<_CMP_EQ_OQ>(values, largestAvx2(values), 0);
}

double sumOfExponentialsScalar(std::span<const float> values, float largest)
{
    double sum = 0.0;
    for (const float value : values) {
        sum += std::exp(static_cast<double>(value) - largest);
    }
    return sum;
}

// exp(x − largest) eight at a time in single precision, each added to a double-precision total:
// the terms are at most 1, so single precision costs them nothing that matters, while a sum of
// fifty thousand of them would lose digits in it.
__attribute__((target("avx2,fma"))) double sumOfExponentialsAvx2(std::span<const float> values, float largest)
{
    const float* data = values.data();
    const std::size_t vectorEnd = values.size() - values.size() % 8;
    const __m256 largests = _mm256_set1_ps(largest);
    __m256d low = _mm256_setzero_pd();
    __m256d high = _mm256_setzero_pd();
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        const __m256 exponentials = Avx2Math::exp(_mm256_sub_ps(_mm256_loadu_ps(data + i), largests));
        low = _mm256_add_pd(low, _mm256_cvtps_pd(_mm256_castps256_ps128(exponentials)));
        high = _mm256_add_pd(high, _mm256_cvtps_pd(_mm256_extractf128_ps(exponentials, 1)));
    }
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, _mm256_add_pd(low, high));
    return lanes[0] + lanes[1] + lanes[2] + lanes[3] + sumOfExponentialsScalar(values.subspan(vectorEnd), largest);
}

} // namespace

float largest(std::span<const float> values, InstructionSet instructions)
{
    return usesAvx2(instructions) ? largestAvx2(values) : largestScalar(values);
}

std::size_t indexOfLargest(std::span<const float> values, InstructionSet instructions)
{
    return usesAvx2(instructions) ? indexOfLargestAvx2(values) : indexOfLargestScalar(values);
}

std::size_t firstAbove(std::span<const float> values, float threshold, std::size_t from, InstructionSet instructions)
{
    from = std::min(from, values.size());
    return usesAvx2(instructions) ? firstWhereAvx2<_CMP_GT_OQ>(values, threshold, from)
                                  : firstWhereScalar<_CMP_GT_OQ>(values, threshold, from);
}

double logSumExp(std::span<const float> values, InstructionSet instructions)
{
    if (values.empty()) {
        return -std::numeric_limits<double>::infinity();
    }
    const float top = largest(values, instructions);
    if (std::isinf(top)) {
        return top;
    }
    const double sum =
        usesAvx2(instructions) ? sumOfExponentialsAvx2(values, top) : sumOfExponentialsScalar(values, top);
    return top + std::log(sum);
}

} // namespace Speech
