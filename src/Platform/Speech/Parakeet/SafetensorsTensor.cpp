#include "Platform/Speech/Parakeet/SafetensorsTensor.h"

#include "Platform/Speech/Dequantize.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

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

void SafetensorsTensor::releasePages() const
{
    if (data.empty()) {
        return;
    }
    // Whole pages, taking in the ends shared with neighbouring tensors: those are read-only file
    // pages too and simply come back from the file when a neighbour is read. The file is mapped
    // from a page boundary, so the rounded range stays inside the mapping.
    const auto pageBytes = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data.data()) / pageBytes * pageBytes;
    const auto end =
        (reinterpret_cast<std::uintptr_t>(data.data()) + data.size() + pageBytes - 1) / pageBytes * pageBytes;
    // Advice only: were it refused, the pages would merely stay resident until the file is closed.
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

} // namespace Speech
