#include "Platform/Speech/Whisper/WhisperDecoderLogits.h"

namespace Speech {

WhisperDecoderLogits::WhisperDecoderLogits(const WhisperDecoder& decoder, ConstMatrixView encodedAudio)
    : decoder_(&decoder)
    , state_(decoder.startReusing(encodedAudio))
{
}

WhisperDecoderLogits::~WhisperDecoderLogits()
{
    decoder_->giveBack(std::move(state_));
}

} // namespace Speech
