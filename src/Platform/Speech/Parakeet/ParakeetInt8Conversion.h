#pragma once

#include <filesystem>

namespace Speech {

// Stores the encoder's weight matrices of the model in `folder` as 8-bit integers with one float
// scale per output row (symmetric: scale = largest |w| of the row / 127), in the 8-bit encoder
// file beside the model. Run once after a download, off the main thread; the file appears only
// when complete, replacing any earlier one. Throws SpeechModelError when the model's files are
// unusable (including weights that are not finite) and std::runtime_error when writing fails.
void convertParakeetEncoderToInt8(const std::filesystem::path& folder);

} // namespace Speech
