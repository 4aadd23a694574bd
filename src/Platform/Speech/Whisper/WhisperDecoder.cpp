#include "Platform/Speech/Whisper/WhisperDecoder.h"

#include "Platform/Speech/Numeric/AddInPlace.h"
#include "Platform/Speech/Numeric/StoredWeightProduct.h"

#include <stdexcept>

namespace Speech {

WhisperDecoder::WhisperDecoder(const WhisperModelFile& file)
    : tokenEmbedding_(&file.tensor("decoder.token_embedding.weight"))
    , positionalEmbedding_(file.tensor("decoder.positional_embedding").toMatrix())
    , finalNorm_(file, "decoder.ln")
    , contextLength_(static_cast<std::size_t>(file.hyperParameters().nTextCtx))
    , vocabularySize_(static_cast<std::size_t>(file.hyperParameters().nVocab))
    , width_(static_cast<std::size_t>(file.hyperParameters().nTextState))
{
    const WhisperHyperParameters& p = file.hyperParameters();
    for (int layer = 0; layer < p.nTextLayer; ++layer) {
        const std::string block = "decoder.blocks." + std::to_string(layer);
        layers_.push_back(Layer {
            WhisperNorm(file, block + ".attn_ln"), WhisperAttention(file, block + ".attn", p.nTextHead),
            WhisperNorm(file, block + ".cross_attn_ln"), WhisperAttention(file, block + ".cross_attn", p.nTextHead),
            WhisperNorm(file, block + ".mlp_ln"), WhisperMlp(file, block)});
    }
}

WhisperDecoderState WhisperDecoder::start(ConstMatrixView encodedAudio) const
{
    WhisperDecoderState state;
    Matrix keys(encodedAudio.rows(), width_);
    Matrix values(encodedAudio.rows(), width_);
    for (const Layer& layer : layers_) {
        layer.crossAttention.projectKeysAndValues(encodedAudio, keys, values);
        state.layers.push_back(WhisperDecoderState::Layer {
            HalfMatrix(keys), HalfMatrix(values), Matrix(contextLength_, width_), Matrix(contextLength_, width_)});
    }
    return state;
}

Matrix WhisperDecoder::embed(std::span<const int> tokens, std::size_t firstPosition) const
{
    Matrix x(tokens.size(), width_);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        tokenEmbedding_->dequantizeRow(static_cast<std::size_t>(tokens[i]), x.row(i));
        const std::span<const float> position = positionalEmbedding_.row(firstPosition + i);
        for (std::size_t column = 0; column < width_; ++column) {
            x(i, column) += position[column];
        }
    }
    return x;
}

std::vector<float> WhisperDecoder::advance(WhisperDecoderState& state, std::span<const int> tokens) const
{
    if (tokens.empty()) {
        throw std::invalid_argument("The decoder needs at least one token to advance");
    }
    if (state.layers.size() != layers_.size()) {
        throw std::invalid_argument("The decoder state belongs to another model");
    }
    if (tokens.size() > contextLength_ - state.length) {
        throw std::out_of_range("The tokens do not fit in the decoder's text context of "
                                + std::to_string(contextLength_));
    }
    for (const int token : tokens) {
        if (token < 0 || static_cast<std::size_t>(token) >= vocabularySize_) {
            throw std::out_of_range("Token id " + std::to_string(token) + " is outside the vocabulary");
        }
    }

    const std::size_t first = state.length;
    const std::size_t total = first + tokens.size();
    Matrix x = embed(tokens, first);
    for (std::size_t index = 0; index < layers_.size(); ++index) {
        const Layer& layer = layers_[index];
        WhisperDecoderState::Layer& cache = state.layers[index];

        const Matrix normalised = layer.selfAttentionNorm.apply(x);
        layer.selfAttention.projectKeysAndValues(normalised, cache.selfKeys.view().rowBlock(first, tokens.size()),
                                                 cache.selfValues.view().rowBlock(first, tokens.size()));
        addInPlace(x,
                   layer.selfAttention.attend(normalised, cache.selfKeys.view().rowBlock(0, total),
                                              cache.selfValues.view().rowBlock(0, total), AttentionMask::causal));
        addInPlace(x,
                   layer.crossAttention.attend(layer.crossAttentionNorm.apply(x), cache.crossKeys, cache.crossValues));
        addInPlace(x, layer.mlp.apply(layer.mlpNorm.apply(x)));
    }
    state.length = total;

    Matrix last(1, width_);
    const std::span<const float> lastRow = x.row(tokens.size() - 1);
    std::copy(lastRow.begin(), lastRow.end(), last.row(0).begin());
    finalNorm_.applyInPlace(last);
    std::vector<float> logits(vocabularySize_);
    multiplyStoredWeight(last, *tokenEmbedding_, MatrixView(logits.data(), 1, vocabularySize_));
    return logits;
}

} // namespace Speech
