#pragma once

#include "Platform/Speech/Whisper/WhisperDecoder.h"
#include "Platform/Speech/Whisper/WhisperLogitSource.h"

namespace Speech {

// The text decoder over one window of encoded audio, with its key/value cache.
class WhisperDecoderLogits final : public WhisperLogitSource {
public:
    // Starts in the buffers of a window the decoder was given back (see startReusing) and gives
    // them back for the next when it goes.
    WhisperDecoderLogits(const WhisperDecoder& decoder, ConstMatrixView encodedAudio);
    ~WhisperDecoderLogits() override;
    WhisperDecoderLogits(const WhisperDecoderLogits&) = delete;
    WhisperDecoderLogits& operator=(const WhisperDecoderLogits&) = delete;

    std::size_t contextLength() const override { return decoder_->contextLength(); }
    void rewind() override { state_->rewind(); }
    std::vector<float> advance(std::span<const int> tokens) override { return decoder_->advance(*state_, tokens); }

private:
    const WhisperDecoder* decoder_;
    std::unique_ptr<WhisperDecoderState> state_;
};

} // namespace Speech
