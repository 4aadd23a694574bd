#pragma once

namespace Speech {

// What a multilingual model is asked to write: the speech's own language, or English.
enum class WhisperTask { transcribe, translate };

} // namespace Speech
