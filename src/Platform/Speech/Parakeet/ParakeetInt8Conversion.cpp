#include "Platform/Speech/Parakeet/ParakeetInt8Conversion.h"

#include "Platform/Speech/Parakeet/ParakeetConfig.h"
#include "Platform/Speech/Parakeet/ParakeetModelFiles.h"
#include "Platform/Speech/Parakeet/ParakeetTensorLayout.h"
#include "Platform/Speech/Parakeet/ParakeetWeights.h"
#include "Platform/Speech/Parakeet/SafetensorsFile.h"
#include "Platform/Speech/Parakeet/SafetensorsWriter.h"
#include "Platform/Speech/SpeechModelError.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Speech {

namespace {

void quantiseRows(const SafetensorsTensor& tensor, std::size_t rows, std::vector<std::byte>& values,
                  std::vector<std::byte>& scales)
{
    const std::size_t columns = tensor.elementCount() / rows;
    values.resize(rows * columns);
    scales.resize(rows * sizeof(float));
    std::vector<float> row(columns);
    for (std::size_t index = 0; index < rows; ++index) {
        tensor.widen(index * columns, row);
        float largest = 0.0f;
        for (const float value : row) {
            if (!std::isfinite(value)) {
                throw SpeechModelError(SpeechModelError::Case::malformedTensor,
                                       "The speech model file has a value that is not a finite number in tensor '"
                                           + tensor.name + "'.");
            }
            largest = std::max(largest, std::fabs(value));
        }
        const float scale = largest / 127.0f;
        const float inverse = scale > 0.0f ? 1.0f / scale : 0.0f;
        for (std::size_t column = 0; column < columns; ++column) {
            const auto quantised =
                static_cast<std::int8_t>(std::clamp(std::lround(row[column] * inverse), -127L, 127L));
            values[index * columns + column] = static_cast<std::byte>(quantised);
        }
        std::memcpy(scales.data() + index * sizeof(float), &scale, sizeof(float));
    }
}

} // namespace

void convertParakeetEncoderToInt8(const std::filesystem::path& folder)
{
    const ParakeetConfig config = ParakeetConfig::read(folder / ParakeetModelFiles::configuration);
    const SafetensorsFile model = SafetensorsFile::open(folder / ParakeetModelFiles::weights);
    const ParakeetTensorLayout layout(config);
    ParakeetWeights::checkAgainstLayout(model, layout);

    std::vector<SafetensorsEntry> entries;
    for (const std::string& name : layout.encoderMatrixNames()) {
        const SafetensorsTensor& tensor = *model.find(name);
        const std::size_t rows = tensor.shape.front();
        entries.push_back({name, SafetensorsType::i8, {rows, tensor.elementCount() / rows}});
        entries.push_back({name + std::string(ParakeetModelFiles::int8ScaleSuffix), SafetensorsType::f32, {rows}});
    }
    const std::map<std::string, std::string> metadata {
        {std::string(ParakeetModelFiles::int8FormatKey), std::string(ParakeetModelFiles::int8FormatValue)},
        {std::string(ParakeetModelFiles::int8SourceBytesKey), std::to_string(model.byteCount())},
    };
    // Each matrix yields its values and then its scales, consecutive entries; both are made at once.
    std::vector<std::byte> pendingScales;
    writeSafetensors(folder / ParakeetModelFiles::int8Encoder, entries, metadata,
                     [&](const SafetensorsEntry& entry, std::vector<std::byte>& bytes) {
                         if (entry.type == SafetensorsType::i8) {
                             const SafetensorsTensor& source = *model.find(entry.name);
                             quantiseRows(source, entry.shape.front(), bytes, pendingScales);
                             // Otherwise every matrix read stays mapped in, and the first run holds
                             // the whole float model beside what it loads next.
                             source.releasePages();
                         } else {
                             bytes = std::move(pendingScales);
                         }
                     });
}

} // namespace Speech
