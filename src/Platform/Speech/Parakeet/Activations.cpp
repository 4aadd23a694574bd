#include "Platform/Speech/Parakeet/Activations.h"

#include "Platform/Speech/Avx2Math.h"
#include "Platform/Speech/NumericCrew.h"

#include <cmath>
#include <stdexcept>

namespace Speech {

namespace {

// Below this many values a parallel region costs more than it saves.
constexpr std::size_t parallelFrom = 1 << 14;

float sigmoid(float x)
{
    return 1.0f / (1.0f + std::exp(-x));
}

void gateScalar(const float* values, const float* gates, float* output, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        output[i] = values[i] * sigmoid(gates[i]);
    }
}

__attribute__((target("avx2,fma"))) void gateAvx2(const float* values, const float* gates, float* output,
                                                  std::size_t count)
{
    const std::size_t vectorEnd = count - count % 8;
    const __m256 one = _mm256_set1_ps(1.0f);
    for (std::size_t i = 0; i < vectorEnd; i += 8) {
        const __m256 negated = _mm256_sub_ps(_mm256_setzero_ps(), _mm256_loadu_ps(gates + i));
        const __m256 gate = _mm256_div_ps(one, _mm256_add_ps(one, Avx2Math::exp(negated)));
        _mm256_storeu_ps(output + i, _mm256_mul_ps(_mm256_loadu_ps(values + i), gate));
    }
    gateScalar(values + vectorEnd, gates + vectorEnd, output + vectorEnd, count - vectorEnd);
}

using GateKernel = void (*)(const float*, const float*, float*, std::size_t);

GateKernel gateKernel(InstructionSet instructions)
{
    return usesAvx2(instructions) ? gateAvx2 : gateScalar;
}

} // namespace

void silu(std::span<float> values, InstructionSet instructions)
{
    const GateKernel gate = gateKernel(instructions);
    constexpr std::size_t chunk = 4096;
    shareOutOnNumericTeam(values.size() >= parallelFrom, (values.size() + chunk - 1) / chunk,
                          [&](std::size_t begin, std::size_t end) {
                              for (std::size_t index = begin; index < end; ++index) {
                                  const std::size_t first = index * chunk;
                                  const std::size_t count = std::min(chunk, values.size() - first);
                                  gate(values.data() + first, values.data() + first, values.data() + first, count);
                              }
                          });
}

void gatedLinearUnit(ConstMatrixView input, MatrixView output, InstructionSet instructions)
{
    const std::size_t width = output.columns();
    if (input.columns() != 2 * width || input.rows() != output.rows()) {
        throw std::invalid_argument("The gated linear unit needs twice the output's columns and its rows");
    }
    const GateKernel gate = gateKernel(instructions);
    shareOutOnNumericTeam(input.rows() * width >= parallelFrom, input.rows(), [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            const std::span<const float> source = input.row(row);
            gate(source.data(), source.data() + width, output.row(row).data(), width);
        }
    });
}

} // namespace Speech
