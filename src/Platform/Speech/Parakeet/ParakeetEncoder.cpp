#include "Platform/Speech/Parakeet/ParakeetEncoder.h"

#include "Platform/Speech/LayerNorm.h"
#include "Platform/Speech/NumericCrew.h"
#include "Platform/Speech/Parakeet/Activations.h"

#include <algorithm>
#include <cmath>

namespace Speech {

namespace {

// PyTorch's BatchNorm1d default, which NeMo's convolution module keeps.
constexpr float batchNormEpsilon = 1e-5f;

std::vector<float> optionalValues(const ParakeetWeights& weights, const std::string& name, bool present)
{
    return present ? weights.values(name) : std::vector<float> {};
}

Matrix matrixOf(std::vector<float> values, std::size_t rows)
{
    const std::size_t columns = values.size() / rows;
    return Matrix(rows, columns, std::move(values));
}

// Dictations seldom run longer. Longer audio works in memory of its own, given back to the system
// when it is done: kept, one long file's buffers would stay resident as long as the model.
constexpr int longestKeptSeconds = 30;

void copyInto(const Matrix& source, MatrixView target)
{
    std::copy(source.values().begin(), source.values().end(), target.data());
}

std::span<float> valuesOf(MatrixView matrix)
{
    return {matrix.data(), matrix.rows() * matrix.columns()};
}

} // namespace

// The buffers of a workspace as an encode of `frames` frames sees them; the weight scratch holds
// the widened weights of the matrix being applied.
struct ParakeetEncoder::LayerBuffers {
    LayerBuffers(Workspace& workspace, std::size_t frames, std::size_t width, std::size_t feedForwardWidth)
        : normed(scratchView(workspace.normed, frames, width))
        , hidden(scratchView(workspace.hidden, frames, feedForwardWidth))
        , queries(scratchView(workspace.queries, frames, width))
        , keys(scratchView(workspace.keys, frames, width))
        , values(scratchView(workspace.values, frames, width))
        , attended(scratchView(workspace.attended, frames, width))
        , gated(scratchView(workspace.gated, frames, 2 * width))
        , convolved(scratchView(workspace.convolved, frames, width))
        , embeddings(scratchView(workspace.embeddings, relativePositionCount(frames), width))
        , positions(scratchView(workspace.positions, embeddings.rows(), width))
        , attention(workspace.attention)
        , weightScratch(workspace.weightScratch)
    {
    }

    MatrixView normed;
    MatrixView hidden;
    MatrixView queries;
    MatrixView keys;
    MatrixView values;
    MatrixView attended;
    MatrixView gated;
    MatrixView convolved;
    MatrixView embeddings;
    MatrixView positions;
    RelativePositionAttentionScratch& attention;
    Matrix& weightScratch;
};

ParakeetEncoder::ParakeetEncoder(const ParakeetConfig& config, const ParakeetWeights& weights)
    : width_(static_cast<std::size_t>(config.modelWidth))
    , headCount_(static_cast<std::size_t>(config.headCount))
    , subsamplingStages_(config.subsamplingStages())
    , longestKeptFrames_(
          encodedLength(static_cast<std::size_t>(longestKeptSeconds * config.sampleRate / config.hopLength)))
    , subsampling_(config, weights)
{
    for (int layer = 0; layer < config.layerCount; ++layer) {
        layers_.push_back(loadLayer(config, weights, "encoder.layers." + std::to_string(layer) + "."));
    }
}

ParakeetEncoder::Layer ParakeetEncoder::loadLayer(const ParakeetConfig& config, const ParakeetWeights& weights,
                                                  const std::string& prefix)
{
    const bool bias = config.useBias;
    const auto norm = [&](const std::string& name) {
        return Norm {weights.values(prefix + name + ".weight"), weights.values(prefix + name + ".bias")};
    };
    const auto linear = [&](const std::string& name, bool withBias) {
        return LinearLayer {weights.encoderMatrix(prefix + name + ".weight"),
                            optionalValues(weights, prefix + name + ".bias", withBias)};
    };

    // The depthwise kernel [width, kernel, 1] becomes tap-major, with the BatchNorm of inference
    // (running statistics) folded into its weights and bias.
    const auto width = static_cast<std::size_t>(config.modelWidth);
    const auto kernel = static_cast<std::size_t>(config.convolutionKernel);
    const std::vector<float> depthwise = weights.values(prefix + "conv.depthwise_conv.weight");
    const std::vector<float> depthwiseBias = optionalValues(weights, prefix + "conv.depthwise_conv.bias", bias);
    const std::vector<float> scale = weights.values(prefix + "conv.batch_norm.weight");
    const std::vector<float> shift = weights.values(prefix + "conv.batch_norm.bias");
    const std::vector<float> mean = weights.values(prefix + "conv.batch_norm.running_mean");
    const std::vector<float> variance = weights.values(prefix + "conv.batch_norm.running_var");
    Matrix foldedKernel(kernel, width);
    std::vector<float> foldedBias(width);
    for (std::size_t channel = 0; channel < width; ++channel) {
        const float factor = scale[channel] / std::sqrt(variance[channel] + batchNormEpsilon);
        for (std::size_t tap = 0; tap < kernel; ++tap) {
            foldedKernel(tap, channel) = depthwise[channel * kernel + tap] * factor;
        }
        const float channelBias = depthwiseBias.empty() ? 0.0f : depthwiseBias[channel];
        foldedBias[channel] = (channelBias - mean[channel]) * factor + shift[channel];
    }

    const auto heads = static_cast<std::size_t>(config.headCount);
    return Layer {
        .feedForward1Norm = norm("norm_feed_forward1"),
        .feedForward1In = linear("feed_forward1.linear1", bias),
        .feedForward1Out = linear("feed_forward1.linear2", bias),
        .attentionNorm = norm("norm_self_att"),
        .query = linear("self_attn.linear_q", bias),
        .key = linear("self_attn.linear_k", bias),
        .value = linear("self_attn.linear_v", bias),
        .attentionOut = linear("self_attn.linear_out", bias),
        .position = linear("self_attn.linear_pos", false),
        .contentBias = matrixOf(weights.values(prefix + "self_attn.pos_bias_u"), heads),
        .positionBias = matrixOf(weights.values(prefix + "self_attn.pos_bias_v"), heads),
        .convolutionNorm = norm("norm_conv"),
        .pointwiseIn = linear("conv.pointwise_conv1", bias),
        .depthwise = std::move(foldedKernel),
        .depthwiseBias = std::move(foldedBias),
        .pointwiseOut = linear("conv.pointwise_conv2", bias),
        .feedForward2Norm = norm("norm_feed_forward2"),
        .feedForward2In = linear("feed_forward2.linear1", bias),
        .feedForward2Out = linear("feed_forward2.linear2", bias),
        .outNorm = norm("norm_out"),
    };
}

std::size_t ParakeetEncoder::encodedLength(std::size_t melFrames) const
{
    return ParakeetSubsampling::outputLength(melFrames, subsamplingStages_);
}

Matrix ParakeetEncoder::encode(ConstMatrixView mel, std::size_t validMelFrames) const
{
    // Frames past the valid ones are masked out of attention and zeroed before the depthwise
    // convolution, so they reach no valid frame: leaving them out gives the same result.
    const std::size_t frames = encodedLength(std::min(validMelFrames, mel.rows()));
    const bool kept = frames <= longestKeptFrames_;
    std::unique_ptr<Workspace> workspace = kept ? takeWorkspace() : std::make_unique<Workspace>();
    Matrix x = subsampling_.apply(mel, frames, workspace->subsampling);
    if (!kept) {
        // Long audio's peak stays what it was when the subsampling's buffers lived only as long as it.
        workspace->subsampling = {};
    }
    if (x.rows() != 0) {
        LayerBuffers buffers(*workspace, x.rows(), width_, feedForwardWidth());
        fillRelativePositionEmbeddings(buffers.embeddings);
        for (const Layer& layer : layers_) {
            runLayer(layer, x, buffers);
        }
    }
    if (kept) {
        idleWorkspaces_.giveBack(std::move(workspace));
    }
    return x;
}

void ParakeetEncoder::prepareWorkingMemory() const
{
    std::unique_ptr<Workspace> workspace = takeWorkspace();
    subsampling_.reserve(workspace->subsampling);
    // Views of that size grow the buffers, which writes every page.
    LayerBuffers(*workspace, longestKeptFrames_, width_, feedForwardWidth());
    reserveRelativePositionAttention(workspace->attention, longestKeptFrames_, width_ / headCount_);
    idleWorkspaces_.giveBack(std::move(workspace));
}

std::unique_ptr<ParakeetEncoder::Workspace> ParakeetEncoder::takeWorkspace() const
{
    std::unique_ptr<Workspace> workspace = idleWorkspaces_.take();
    return workspace ? std::move(workspace) : std::make_unique<Workspace>();
}

std::size_t ParakeetEncoder::feedForwardWidth() const
{
    return layers_.empty() ? 0 : layers_.front().feedForward1In.weight.rows();
}

void ParakeetEncoder::runLayer(const Layer& layer, Matrix& x, LayerBuffers& buffers) const
{
    feedForward(layer.feedForward1Norm, layer.feedForward1In, layer.feedForward1Out, x, buffers);

    copyInto(x, buffers.normed);
    layerNorm(buffers.normed, layer.attentionNorm.weight, layer.attentionNorm.bias);
    layer.query.apply(buffers.normed, buffers.queries, buffers.weightScratch);
    layer.key.apply(buffers.normed, buffers.keys, buffers.weightScratch);
    layer.value.apply(buffers.normed, buffers.values, buffers.weightScratch);
    layer.position.apply(buffers.embeddings, buffers.positions, buffers.weightScratch);
    relativePositionAttention(buffers.queries, buffers.keys, buffers.values, buffers.positions, layer.contentBias,
                              layer.positionBias, buffers.attended, buffers.attention);
    layer.attentionOut.apply(buffers.attended, x, buffers.weightScratch, 1.0f, 1.0f);

    convolutionModule(layer, x, buffers);
    feedForward(layer.feedForward2Norm, layer.feedForward2In, layer.feedForward2Out, x, buffers);
    layerNorm(x, layer.outNorm.weight, layer.outNorm.bias);
}

void ParakeetEncoder::feedForward(const Norm& norm, const LinearLayer& in, const LinearLayer& out, Matrix& x,
                                  LayerBuffers& buffers) const
{
    copyInto(x, buffers.normed);
    layerNorm(buffers.normed, norm.weight, norm.bias);
    in.apply(buffers.normed, buffers.hidden, buffers.weightScratch);
    silu(valuesOf(buffers.hidden));
    out.apply(buffers.hidden, x, buffers.weightScratch, 0.5f, 1.0f);
}

void ParakeetEncoder::convolutionModule(const Layer& layer, Matrix& x, LayerBuffers& buffers) const
{
    copyInto(x, buffers.normed);
    layerNorm(buffers.normed, layer.convolutionNorm.weight, layer.convolutionNorm.bias);
    layer.pointwiseIn.apply(buffers.normed, buffers.gated, buffers.weightScratch);
    gatedLinearUnit(buffers.gated, buffers.normed);

    const std::size_t frames = x.rows();
    const std::size_t kernel = layer.depthwise.rows();
    const std::size_t padding = (kernel - 1) / 2;
    const ConstMatrixView input = buffers.normed;
    const MatrixView output = buffers.convolved;
    shareOutOnNumericTeam(frames * width_ >= (1 << 14), frames, [&](std::size_t begin, std::size_t end) {
        for (std::size_t frame = begin; frame < end; ++frame) {
            float* out = output.row(frame).data();
            std::copy(layer.depthwiseBias.begin(), layer.depthwiseBias.end(), out);
            for (std::size_t tap = 0; tap < kernel; ++tap) {
                // Input frame frame + tap − padding, left out where it falls in the zero padding.
                if (frame + tap < padding || frame + tap - padding >= frames) {
                    continue;
                }
                const float* in = input.row(frame + tap - padding).data();
                const float* weight = layer.depthwise.row(tap).data();
                for (std::size_t channel = 0; channel < width_; ++channel) {
                    out[channel] += in[channel] * weight[channel];
                }
            }
        }
    });
    silu(valuesOf(output));
    layer.pointwiseOut.apply(output, x, buffers.weightScratch, 1.0f, 1.0f);
}

} // namespace Speech
