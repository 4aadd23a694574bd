#include "Platform/Speech/Parakeet/ParakeetTensorLayout.h"

namespace Speech {

ParakeetTensorLayout::ParakeetTensorLayout(const ParakeetConfig& config)
{
    const auto d = static_cast<std::size_t>(config.modelWidth);
    const auto channels = static_cast<std::size_t>(config.subsamplingChannels);

    const std::string subsampling = "encoder.pre_encode.";
    add(subsampling + "conv.0.weight", {channels, 3, 3, 1});
    add(subsampling + "conv.0.bias", {channels});
    std::size_t frequencies = static_cast<std::size_t>(config.melBands);
    frequencies = (frequencies - 1) / 2 + 1;
    for (int stage = 1; stage < config.subsamplingStages(); ++stage) {
        const std::string depthwise = subsampling + "conv." + std::to_string(3 * stage - 1) + ".";
        const std::string pointwise = subsampling + "conv." + std::to_string(3 * stage) + ".";
        add(depthwise + "weight", {channels, 3, 3, 1});
        add(depthwise + "bias", {channels});
        add(pointwise + "weight", {channels, 1, 1, channels});
        add(pointwise + "bias", {channels});
        frequencies = (frequencies - 1) / 2 + 1;
    }
    addEncoderMatrix(subsampling + "out", {d, channels * frequencies}, true);

    for (int layer = 0; layer < config.layerCount; ++layer) {
        addLayer(config, "encoder.layers." + std::to_string(layer) + ".");
    }

    const auto vocabulary = static_cast<std::size_t>(config.vocabularySize);
    const auto prediction = static_cast<std::size_t>(config.predictionWidth);
    const auto joint = static_cast<std::size_t>(config.jointWidth);
    add("decoder.prediction.embed.weight", {vocabulary + 1, prediction});
    for (int layer = 0; layer < config.predictionLayers; ++layer) {
        const std::string lstm = "decoder.prediction.dec_rnn.lstm." + std::to_string(layer) + ".";
        add(lstm + "Wx", {4 * prediction, prediction});
        add(lstm + "Wh", {4 * prediction, prediction});
        add(lstm + "bias", {4 * prediction});
    }
    add("joint.pred.weight", {joint, prediction});
    add("joint.pred.bias", {joint});
    add("joint.enc.weight", {joint, d});
    add("joint.enc.bias", {joint});
    add("joint.joint_net.2.weight", {config.jointOutputCount(), joint});
    add("joint.joint_net.2.bias", {config.jointOutputCount()});
}

void ParakeetTensorLayout::addLayer(const ParakeetConfig& config, const std::string& prefix)
{
    const auto d = static_cast<std::size_t>(config.modelWidth);
    const auto heads = static_cast<std::size_t>(config.headCount);
    const auto feedForward = static_cast<std::size_t>(config.feedForwardWidth);
    const auto kernel = static_cast<std::size_t>(config.convolutionKernel);
    const bool bias = config.useBias;

    for (const char* norm : {"norm_feed_forward1", "norm_self_att", "norm_conv", "norm_feed_forward2", "norm_out"}) {
        add(prefix + norm + ".weight", {d});
        add(prefix + norm + ".bias", {d});
    }
    for (const char* feedForwardModule : {"feed_forward1.", "feed_forward2."}) {
        addEncoderMatrix(prefix + feedForwardModule + "linear1", {feedForward, d}, bias);
        addEncoderMatrix(prefix + feedForwardModule + "linear2", {d, feedForward}, bias);
    }
    for (const char* projection : {"linear_q", "linear_k", "linear_v", "linear_out"}) {
        addEncoderMatrix(prefix + "self_attn." + projection, {d, d}, bias);
    }
    addEncoderMatrix(prefix + "self_attn.linear_pos", {d, d}, false);
    add(prefix + "self_attn.pos_bias_u", {heads, d / heads});
    add(prefix + "self_attn.pos_bias_v", {heads, d / heads});

    const std::string convolution = prefix + "conv.";
    addEncoderMatrix(convolution + "pointwise_conv1", {2 * d, 1, d}, bias);
    add(convolution + "depthwise_conv.weight", {d, kernel, 1});
    if (bias) {
        add(convolution + "depthwise_conv.bias", {d});
    }
    for (const char* statistic : {"weight", "bias", "running_mean", "running_var"}) {
        add(convolution + "batch_norm." + statistic, {d});
    }
    addEncoderMatrix(convolution + "pointwise_conv2", {d, 1, d}, bias);
}

void ParakeetTensorLayout::add(const std::string& name, std::vector<std::size_t> shape)
{
    shapes_.emplace(name, std::move(shape));
}

void ParakeetTensorLayout::addEncoderMatrix(const std::string& name, std::vector<std::size_t> shape, bool withBias)
{
    const std::size_t rows = shape.front();
    add(name + ".weight", std::move(shape));
    encoderMatrixNames_.push_back(name + ".weight");
    if (withBias) {
        add(name + ".bias", {rows});
    }
}

const std::vector<std::size_t>* ParakeetTensorLayout::expectedShape(std::string_view name) const
{
    const auto found = shapes_.find(name);
    return found == shapes_.end() ? nullptr : &found->second;
}

bool ParakeetTensorLayout::isIgnored(std::string_view name)
{
    return name.starts_with("ctc_decoder.") || name.ends_with(".num_batches_tracked");
}

} // namespace Speech
