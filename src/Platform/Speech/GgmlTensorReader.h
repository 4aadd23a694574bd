#pragma once

#include "Platform/Speech/ByteReader.h"
#include "Platform/Speech/GgmlTensor.h"

#include <functional>
#include <map>
#include <string>

namespace Speech {

using GgmlTensorMap = std::map<std::string, GgmlTensor, std::less<>>;

// Reads tensor records from the reader's position to the end of the file, checking each header
// and that its data is all there. Throws SpeechModelError (truncated, tooManyDimensions,
// malformedTensor, unsupportedTensorType, duplicateTensor).
GgmlTensorMap readGgmlTensors(ByteReader& reader);

} // namespace Speech
