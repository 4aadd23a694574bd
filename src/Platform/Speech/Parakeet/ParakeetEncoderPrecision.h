#pragma once

namespace Speech {

// How the encoder's weight matrices are read: as the downloaded file stores them, or from the
// 8-bit integer copy made once after a download (a quarter of float32's memory).
enum class ParakeetEncoderPrecision { asStored, int8 };

} // namespace Speech
