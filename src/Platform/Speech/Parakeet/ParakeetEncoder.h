#pragma once

#include "Platform/Speech/IdleBuffers.h"
#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/Parakeet/LinearLayer.h"
#include "Platform/Speech/Parakeet/ParakeetConfig.h"
#include "Platform/Speech/Parakeet/ParakeetSubsampling.h"
#include "Platform/Speech/Parakeet/ParakeetWeights.h"
#include "Platform/Speech/Parakeet/RelativePositionAttention.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Speech {

// The FastConformer encoder: subsampling, then per layer ½·feed-forward, relative-position
// self-attention, the convolution module (pointwise, GLU, depthwise, BatchNorm, SiLU, pointwise)
// and ½·feed-forward, each on a layer-normed residual, and a closing layer norm. Weight matrices
// stored in another type than float32 are widened one matrix at a time as the layers reach them.
// Safe to call from several threads at once: every call has its own working memory, which it
// keeps for the next call when the audio was no longer than a dictation usually is.
class ParakeetEncoder {
public:
    ParakeetEncoder(const ParakeetConfig& config, const ParakeetWeights& weights);

    // The encoder frames of the first `validMelFrames` frames of mel [frames, melBands], as the
    // model would see them with the frames after masked: [encodedLength(validMelFrames), width].
    Matrix encode(ConstMatrixView mel, std::size_t validMelFrames) const;

    std::size_t encodedLength(std::size_t melFrames) const;
    std::size_t width() const { return width_; }

    // Puts aside working memory, its pages faulted in, for the longest audio whose working memory
    // is kept, so that the first encode of a dictation runs at the speed of the next.
    void prepareWorkingMemory() const;

private:
    struct Norm {
        std::vector<float> weight;
        std::vector<float> bias;
    };

    struct Layer {
        Norm feedForward1Norm;
        LinearLayer feedForward1In;
        LinearLayer feedForward1Out;
        Norm attentionNorm;
        LinearLayer query;
        LinearLayer key;
        LinearLayer value;
        LinearLayer attentionOut;
        LinearLayer position;
        Matrix contentBias; // u [heads, headWidth]
        Matrix positionBias; // v [heads, headWidth]
        Norm convolutionNorm;
        LinearLayer pointwiseIn; // [2·width, width]
        Matrix depthwise; // [kernel, width], BatchNorm folded in
        std::vector<float> depthwiseBias; // BatchNorm folded in
        LinearLayer pointwiseOut;
        Norm feedForward2Norm;
        LinearLayer feedForward2In;
        LinearLayer feedForward2Out;
        Norm outNorm;
    };

    // What encodes work in, grown to the longest encode it served.
    struct Workspace {
        ParakeetSubsampling::Scratch subsampling;
        Matrix normed, hidden, queries, keys, values, attended, gated, convolved, embeddings, positions;
        RelativePositionAttentionScratch attention;
        Matrix weightScratch;
    };
    struct LayerBuffers;

    std::unique_ptr<Workspace> takeWorkspace() const;
    std::size_t feedForwardWidth() const;
    static Layer loadLayer(const ParakeetConfig& config, const ParakeetWeights& weights, const std::string& prefix);
    void runLayer(const Layer& layer, Matrix& x, LayerBuffers& buffers) const;
    void feedForward(const Norm& norm, const LinearLayer& in, const LinearLayer& out, Matrix& x,
                     LayerBuffers& buffers) const;
    void convolutionModule(const Layer& layer, Matrix& x, LayerBuffers& buffers) const;

    std::size_t width_;
    std::size_t headCount_;
    int subsamplingStages_;
    std::size_t longestKeptFrames_;
    ParakeetSubsampling subsampling_;
    std::vector<Layer> layers_;
    mutable IdleBuffers<Workspace> idleWorkspaces_;
};

} // namespace Speech
