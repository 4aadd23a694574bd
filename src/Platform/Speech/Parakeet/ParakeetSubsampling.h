#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/Parakeet/LinearLayer.h"
#include "Platform/Speech/Parakeet/ParakeetConfig.h"
#include "Platform/Speech/Parakeet/ParakeetWeights.h"

#include <cstddef>
#include <vector>

namespace Speech {

// The FastConformer's depthwise-striding subsampling: a 3×3 stride-2 convolution from one channel,
// then per further factor of two a 3×3 stride-2 depthwise and a pointwise convolution, each stage
// ending in ReLU; the channels × frequencies of each frame (channel-major) then go through a linear
// layer to the model width. Time and frequency are zero-padded by one on each side.
// Computed a stretch of output frames at a time, so long audio never holds a whole stage at once.
class ParakeetSubsampling {
public:
    // Where the stages of a stretch are worked out. Its buffers only ever grow, to the size of one
    // stretch whatever the audio's length, so a scratch kept between uses has its pages in already.
    struct Scratch {
        Matrix unfolded; // the first stage's 3 × 3 patches
        std::vector<Matrix> stageOutputs; // one per stage
        Matrix depthwise; // a later stage before its pointwise convolution
        Matrix flattened; // the last stage's frames, channel-major
        Matrix weight; // the closing linear layer's weight, widened
    };

    ParakeetSubsampling(const ParakeetConfig& config, const ParakeetWeights& weights);

    // The frames a stage sequence of this many stride-2 steps makes of `frames` input frames.
    static std::size_t outputLength(std::size_t frames, int stages);

    // The first `outputFrames` subsampled frames of mel [frames, melBands]: [outputFrames, width].
    Matrix apply(ConstMatrixView mel, std::size_t outputFrames, Scratch& scratch) const;

    // Grows `scratch` to what the longest stretch takes, touching every page.
    void reserve(Scratch& scratch) const;

private:
    struct Stage {
        std::vector<float> depthwise; // [9, channels]: tap-major
        std::vector<float> depthwiseBias;
        ResidentMatrix pointwise; // [channels, channels]
        std::vector<float> pointwiseBias;
    };

    // The widths of the mel bands and of each stage's output.
    std::vector<std::size_t> stageWidths() const;
    // Each stage's output frames, in its own buffer of `scratch`; `index` counts the stages from the
    // first at 0.
    MatrixView firstStage(ConstMatrixView mel, std::size_t first, std::size_t count, std::size_t outputWidth,
                          Scratch& scratch) const;
    MatrixView laterStage(std::size_t index, ConstMatrixView input, std::size_t inputFirst, std::size_t inputFrames,
                          std::size_t inputWidth, std::size_t first, std::size_t count, std::size_t outputWidth,
                          Scratch& scratch) const;

    std::size_t channels_;
    std::size_t melBands_;
    float inputScale_;
    ResidentMatrix firstKernel_; // [channels, 9]
    std::vector<float> firstBias_;
    std::vector<Stage> stages_;
    LinearLayer out_;
};

} // namespace Speech
