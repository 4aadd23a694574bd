#include "Platform/Speech/Whisper/WhisperDecoderLogits.h"

namespace Speech {

WhisperDecoderLogits::WhisperDecoderLogits(const WhisperDecoder& decoder, ConstMatrixView encodedAudio)
    : decoder_(&decoder)
    , state_(decoder.start(encodedAudio))
{
}

} // namespace Speech
