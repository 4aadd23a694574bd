#pragma once

#include "Platform/Speech/Parakeet/ParakeetConfig.h"
#include "Platform/Speech/Parakeet/ParakeetEncoderPrecision.h"
#include "Platform/Speech/Parakeet/ParakeetTensorLayout.h"
#include "Platform/Speech/Parakeet/SafetensorsFile.h"
#include "Platform/Speech/Parakeet/StoredMatrix.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace Speech {

// The tensors of a Parakeet model folder, mapped and checked against the layout its configuration
// implies: every tensor present with its shape, nothing unknown. At 8-bit precision the encoder's
// weight matrices come from the converted file instead.
class ParakeetWeights {
public:
    // Throws SpeechModelError naming the first problem found.
    ParakeetWeights(const ParakeetConfig& config, const std::filesystem::path& folder,
                    ParakeetEncoderPrecision precision);

    const SafetensorsTensor& tensor(std::string_view name) const;
    std::vector<float> values(std::string_view name) const { return tensor(name).toFloats(); }
    StoredMatrix matrix(std::string_view name) const { return StoredMatrix(tensor(name)); }
    // One of the layout's encoder matrices, at the precision the weights were opened with.
    StoredMatrix encoderMatrix(std::string_view name) const;

    // Throws SpeechModelError (unknownTensor, missingTensor, wrongShape, unsupportedTensorType).
    static void checkAgainstLayout(const SafetensorsFile& file, const ParakeetTensorLayout& layout);

private:
    SafetensorsFile model_;
    std::optional<SafetensorsFile> int8Encoder_;
};

} // namespace Speech
