#include "Platform/Speech/Parakeet/ParakeetTestModel.h"

#include "Platform/Speech/Parakeet/SafetensorsFile.h"
#include "Platform/Speech/Parakeet/SafetensorsWriter.h"
#include "Support/TemporaryFolder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace Speech;

namespace {

// Round to nearest even, as numpy's astype does.
std::uint16_t toBfloat16(float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    return static_cast<std::uint16_t>((bits + 0x7fffu + ((bits >> 16) & 1u)) >> 16);
}

std::uint16_t toHalf(float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    const float magnitude = std::fabs(value);
    if (magnitude >= 65520.0f) {
        return static_cast<std::uint16_t>(sign | 0x7c00u);
    }
    if (magnitude < 6.103515625e-05f) { // subnormal: multiples of 2^-24
        return static_cast<std::uint16_t>(sign | static_cast<std::uint32_t>(std::nearbyint(magnitude * 16777216.0f)));
    }
    const std::uint32_t magnitudeBits = std::bit_cast<std::uint32_t>(magnitude);
    const std::uint32_t rounded = magnitudeBits + 0xfffu + ((magnitudeBits >> 13) & 1u);
    return static_cast<std::uint16_t>(sign | ((rounded - (112u << 23)) >> 13));
}

} // namespace

std::filesystem::path microModelFolder()
{
    return speechFixturePath("parakeet/parakeet-micro-mlx").toStdString();
}

ParakeetTestModel ParakeetTestModel::loadMicro()
{
    ParakeetTestModel model;
    std::ifstream configuration(microModelFolder() / "config.json");
    std::ostringstream text;
    text << configuration.rdbuf();
    model.configuration = text.str();
    const SafetensorsFile file = SafetensorsFile::open(microModelFolder() / "model.safetensors");
    for (const auto& [name, tensor] : file.tensors()) {
        model.tensors[name] = {tensor.shape, tensor.toFloats()};
    }
    return model;
}

void ParakeetTestModel::write(const std::filesystem::path& folder, SafetensorsType type) const
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "config.json") << configuration;
    std::vector<SafetensorsEntry> entries;
    for (const auto& [name, tensor] : tensors) {
        entries.push_back({name, type, tensor.shape});
    }
    writeSafetensors(folder / "model.safetensors", entries, {{"format", "mlx"}},
                     [&](const SafetensorsEntry& entry, std::vector<std::byte>& bytes) {
                         const std::vector<float>& values = tensors.at(entry.name).values;
                         bytes.resize(values.size() * safetensorsElementBytes(type));
                         for (std::size_t i = 0; i < values.size(); ++i) {
                             if (type == SafetensorsType::f32) {
                                 std::memcpy(bytes.data() + 4 * i, &values[i], 4);
                             } else {
                                 const std::uint16_t bits =
                                     type == SafetensorsType::f16 ? toHalf(values[i]) : toBfloat16(values[i]);
                                 std::memcpy(bytes.data() + 2 * i, &bits, 2);
                             }
                         }
                     });
}

double relativeL2Error(std::span<const float> actual, std::span<const float> expected)
{
    double squaredError = 0.0;
    double squaredValue = 0.0;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        squaredError += std::pow(static_cast<double>(actual[i]) - expected[i], 2.0);
        squaredValue += std::pow(static_cast<double>(expected[i]), 2.0);
    }
    return actual.size() == expected.size() ? std::sqrt(squaredError / squaredValue) : 1.0;
}
