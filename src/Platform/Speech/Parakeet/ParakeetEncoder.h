#pragma once

#include "Platform/Speech/Matrix.h"
#include "Platform/Speech/Parakeet/LinearLayer.h"
#include "Platform/Speech/Parakeet/ParakeetConfig.h"
#include "Platform/Speech/Parakeet/ParakeetSubsampling.h"
#include "Platform/Speech/Parakeet/ParakeetWeights.h"

#include <cstddef>
#include <vector>

namespace Speech {

// The FastConformer encoder: subsampling, then per layer ½·feed-forward, relative-position
// self-attention, the convolution module (pointwise, GLU, depthwise, BatchNorm, SiLU, pointwise)
// and ½·feed-forward, each on a layer-normed residual, and a closing layer norm. Weight matrices
// stored in another type than float32 are widened one matrix at a time as the layers reach them.
// Safe to call from several threads at once: every call has its own working memory.
class ParakeetEncoder {
public:
    ParakeetEncoder(const ParakeetConfig& config, const ParakeetWeights& weights);

    // The encoder frames of the first `validMelFrames` frames of mel [frames, melBands], as the
    // model would see them with the frames after masked: [encodedLength(validMelFrames), width].
    Matrix encode(ConstMatrixView mel, std::size_t validMelFrames) const;

    std::size_t encodedLength(std::size_t melFrames) const;
    std::size_t width() const { return width_; }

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

    struct Workspace;

    static Layer loadLayer(const ParakeetConfig& config, const ParakeetWeights& weights, const std::string& prefix);
    void runLayer(const Layer& layer, Matrix& x, Workspace& workspace) const;
    void feedForward(const Norm& norm, const LinearLayer& in, const LinearLayer& out, Matrix& x,
                     Workspace& workspace) const;
    void convolutionModule(const Layer& layer, Matrix& x, Workspace& workspace) const;

    std::size_t width_;
    int subsamplingStages_;
    ParakeetSubsampling subsampling_;
    std::vector<Layer> layers_;
};

} // namespace Speech
