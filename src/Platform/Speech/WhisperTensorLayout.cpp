#include "Platform/Speech/WhisperTensorLayout.h"

namespace Speech {

namespace {

// Both convolutions look at three neighbouring frames.
constexpr std::size_t convolutionTaps = 3;

std::size_t size(int value)
{
    return static_cast<std::size_t>(value);
}

} // namespace

WhisperTensorLayout::WhisperTensorLayout(const WhisperHyperParameters& p)
{
    const std::size_t audio = size(p.nAudioState);
    const std::size_t text = size(p.nTextState);

    shapes_["encoder.positional_embedding"] = {size(p.nAudioCtx), audio};
    shapes_["encoder.conv1.weight"] = {audio, size(p.nMels), convolutionTaps};
    shapes_["encoder.conv1.bias"] = {audio, 1};
    shapes_["encoder.conv2.weight"] = {audio, audio, convolutionTaps};
    shapes_["encoder.conv2.bias"] = {audio, 1};
    for (int layer = 0; layer < p.nAudioLayer; ++layer) {
        const std::string block = "encoder.blocks." + std::to_string(layer);
        addAttention(block + ".attn", audio, audio);
        addLayerNorm(block + ".attn_ln", audio);
        addMlp(block, audio);
    }
    addLayerNorm("encoder.ln_post", audio);

    shapes_["decoder.positional_embedding"] = {size(p.nTextCtx), text};
    shapes_["decoder.token_embedding.weight"] = {size(p.nVocab), text};
    for (int layer = 0; layer < p.nTextLayer; ++layer) {
        const std::string block = "decoder.blocks." + std::to_string(layer);
        addAttention(block + ".attn", text, text);
        addLayerNorm(block + ".attn_ln", text);
        addAttention(block + ".cross_attn", text, audio);
        addLayerNorm(block + ".cross_attn_ln", text);
        addMlp(block, text);
    }
    addLayerNorm("decoder.ln", text);
}

const std::vector<std::size_t>* WhisperTensorLayout::expectedShape(std::string_view name) const
{
    const auto found = shapes_.find(name);
    return found == shapes_.end() ? nullptr : &found->second;
}

// Keys and values read the source sequence (the audio, for cross-attention); the key has no bias.
void WhisperTensorLayout::addAttention(const std::string& prefix, std::size_t width, std::size_t sourceWidth)
{
    shapes_[prefix + ".query.weight"] = {width, width};
    shapes_[prefix + ".query.bias"] = {width};
    shapes_[prefix + ".key.weight"] = {width, sourceWidth};
    shapes_[prefix + ".value.weight"] = {width, sourceWidth};
    shapes_[prefix + ".value.bias"] = {width};
    shapes_[prefix + ".out.weight"] = {width, width};
    shapes_[prefix + ".out.bias"] = {width};
}

void WhisperTensorLayout::addLayerNorm(const std::string& prefix, std::size_t width)
{
    shapes_[prefix + ".weight"] = {width};
    shapes_[prefix + ".bias"] = {width};
}

void WhisperTensorLayout::addMlp(const std::string& prefix, std::size_t width)
{
    shapes_[prefix + ".mlp.0.weight"] = {4 * width, width};
    shapes_[prefix + ".mlp.0.bias"] = {4 * width};
    shapes_[prefix + ".mlp.2.weight"] = {width, 4 * width};
    shapes_[prefix + ".mlp.2.bias"] = {width};
    addLayerNorm(prefix + ".mlp_ln", width);
}

} // namespace Speech
