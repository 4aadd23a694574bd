#include "Platform/Speech/Parakeet/SafetensorsTensor.h"

#include "Platform/Speech/Dequantize.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <stdexcept>

namespace Speech {

std::size_t SafetensorsTensor::elementCount() const
{
    return std::accumulate(shape.begin(), shape.end(), std::size_t {1}, std::multiplies<>());
}

void SafetensorsTensor::widen(std::size_t first, std::span<float> output) const
{
    const std::size_t elementBytes = safetensorsElementBytes(type);
    if (first > elementCount() || output.size() > elementCount() - first) {
        throw std::out_of_range("Widened range outside tensor '" + name + "'");
    }
    const std::span<const std::byte> source = data.subspan(first * elementBytes, output.size() * elementBytes);
    switch (type) {
    case SafetensorsType::f32: std::memcpy(output.data(), source.data(), source.size()); return;
    case SafetensorsType::f16: dequantize(GgmlType::f16, source, output); return;
    case SafetensorsType::bf16:
        for (std::size_t i = 0; i < output.size(); ++i) {
            std::uint16_t bits;
            std::memcpy(&bits, source.data() + 2 * i, 2);
            output[i] = std::bit_cast<float>(static_cast<std::uint32_t>(bits) << 16);
        }
        return;
    case SafetensorsType::i8:
        for (std::size_t i = 0; i < output.size(); ++i) {
            output[i] = static_cast<float>(static_cast<std::int8_t>(source[i]));
        }
        return;
    }
}

std::vector<float> SafetensorsTensor::toFloats() const
{
    std::vector<float> values(elementCount());
    widen(0, values);
    return values;
}

} // namespace Speech
