#pragma once

#include "Platform/Speech/IdleBuffers.h"
#include "Platform/Speech/Whisper/WhisperAttention.h"
#include "Platform/Speech/Whisper/WhisperMlp.h"
#include "Platform/Speech/Whisper/WhisperNorm.h"

#include <memory>
#include <vector>

namespace Speech {

// Whisper's audio encoder: two convolutions (the second halving the frame rate), the positional
// embedding, then pre-normalised transformer layers. Weights stay in the model file in their
// stored type; each layer widens what it needs while it runs.
class WhisperEncoder {
public:
    explicit WhisperEncoder(const WhisperModelFile& file);

    // Mel frames a window holds: twice the encoder's positions (3000 for 30 s).
    std::size_t windowFrames() const { return 2 * positionCount_; }

    // melWindow: [mel bands, windowFrames()], band major as the log-mel gives it (a column block
    // of a longer spectrogram will do). Answers the encoded audio, [positions, width]. Several
    // threads may encode at once.
    Matrix encode(ConstMatrixView melWindow) const;

private:
    struct Layer {
        WhisperNorm attentionNorm;
        WhisperAttention attention;
        WhisperNorm mlpNorm;
        WhisperMlp mlp;
    };

    // What the layers of one encode work in. Kept from one encode to the next, as dictation
    // encodes a window after every utterance: fresh buffers would have their pages faulted in
    // again each time, which cost about as much as the products on them.
    struct Workspace {
        Matrix normalised, keys, values, queries, mixed; // [positions, width]
        Matrix hidden; // [positions, feed-forward width]
        Matrix scores; // a block of positions' scores per thread, see attention()
        Matrix widenedWeight; // the weight of the product at hand, as floats
    };

    Matrix convolve(ConstMatrixView timeMajorInput, const std::string& prefix, std::size_t stride) const;
    std::unique_ptr<Workspace> takeWorkspace(std::size_t width) const;

    const WhisperModelFile* file_;
    std::size_t positionCount_;
    std::vector<Layer> layers_;
    WhisperNorm finalNorm_;
    mutable IdleBuffers<Workspace> idleWorkspaces_;
};

} // namespace Speech
