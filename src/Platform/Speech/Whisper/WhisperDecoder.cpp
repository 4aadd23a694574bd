#include "Platform/Speech/Whisper/WhisperDecoder.h"

#include "Platform/Speech/Numeric/StoredWeightProduct.h"
#include "Platform/Speech/NumericCrew.h"

#include <stdexcept>

namespace Speech {

namespace {

// The first `rows` rows of `buffer`, which grows to hold them and keeps its size after.
MatrixView leadingDecoderRows(Matrix& buffer, std::size_t rows, std::size_t columns)
{
    if (buffer.rows() < rows || buffer.columns() != columns) {
        buffer = Matrix(rows, columns);
    }
    return buffer.view().rowBlock(0, rows);
}

} // namespace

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
    startIn(encodedAudio, state);
    return state;
}

std::unique_ptr<WhisperDecoderState> WhisperDecoder::startReusing(ConstMatrixView encodedAudio) const
{
    std::unique_ptr<WhisperDecoderState> state = idleStates_.take();
    if (!state) {
        state = std::make_unique<WhisperDecoderState>();
    }
    startIn(encodedAudio, *state);
    return state;
}

void WhisperDecoder::giveBack(std::unique_ptr<WhisperDecoderState> state) const
{
    idleStates_.giveBack(std::move(state));
}

void WhisperDecoder::startIn(ConstMatrixView encodedAudio, WhisperDecoderState& state) const
{
    WhisperDecoderState::StartBuffers& buffers = state.startBuffers;
    const MatrixView keys = scratchView(buffers.keys, encodedAudio.rows(), width_);
    const MatrixView values = scratchView(buffers.values, encodedAudio.rows(), width_);
    state.layers.resize(layers_.size());
    for (std::size_t index = 0; index < layers_.size(); ++index) {
        const WhisperAttention& crossAttention = layers_[index].crossAttention;
        WhisperDecoderState::Layer& cache = state.layers[index];
        crossAttention.projectKeysAndValues(encodedAudio, keys, values, &buffers.widenedWeight);
        cache.crossKeys.assign(keys, crossAttention.headCount());
        cache.crossValues.assign(values, crossAttention.headCount());
        // What an earlier window left in the caches is never read: a step reads only the rows of
        // the tokens fed since the start.
        if (cache.selfKeys.rows() != contextLength_ || cache.selfKeys.columns() != width_) {
            cache.selfKeys = Matrix(contextLength_, width_);
            cache.selfValues = Matrix(contextLength_, width_);
        }
    }
    state.length = 0;
}

void WhisperDecoder::embed(std::span<const int> tokens, std::size_t firstPosition, MatrixView x) const
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        tokenEmbedding_->dequantizeRow(static_cast<std::size_t>(tokens[i]), x.row(i));
        const std::span<const float> position = positionalEmbedding_.row(firstPosition + i);
        for (std::size_t column = 0; column < width_; ++column) {
            x(i, column) += position[column];
        }
    }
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
    const std::size_t count = tokens.size();
    const std::size_t total = first + count;
    WhisperDecoderState::StepBuffers& buffers = state.buffers;
    const MatrixView x = leadingDecoderRows(buffers.x, count, width_);
    if (!layers_.empty()) {
        const std::size_t headCount = layers_.front().crossAttention.headCount();
        buffers.keyStretches.reserve(count, headCount, width_ / headCount, state.layers.front().crossKeys.rows());
    }
    const WhisperAttentionScratch attentionScratch {leadingDecoderRows(buffers.queries, count, width_),
                                                    leadingDecoderRows(buffers.mixed, count, width_), buffers.scores,
                                                    nullptr, &buffers.keyStretches};
    const MatrixView hidden = leadingDecoderRows(buffers.hidden, count, layers_.front().mlp.hiddenWidth());
    buffers.normalised.resize(static_cast<std::size_t>(numericThreadCount()));
    for (Matrix& normalised : buffers.normalised) {
        leadingDecoderRows(normalised, count, width_);
    }
    embed(tokens, first, x);
    std::vector<float> logits(vocabularySize_);

    // A step of a few tokens is a read of the weights, done by all threads in one region on the
    // crew kept for steps: they share out each attention's heads, and the rows of the other
    // products, and go on to the next once all its pieces are done. More tokens take the many-row
    // products, which share out their pieces in regions of their own. Each thread normalises x for
    // itself; one that comes late, once the others have moved on and write x again, finds every
    // piece of the product that follows taken, and what it normalised is never used.
    onNumericCrew(count <= WhisperLinear::storedWeightRowLimit, [&] {
        const auto thread = static_cast<std::size_t>(NumericRegionMembership::threadOfThisThread());
        const MatrixView normalised = buffers.normalised[thread].view().rowBlock(0, count);
        for (std::size_t index = 0; index < layers_.size(); ++index) {
            const Layer& layer = layers_[index];
            WhisperDecoderState::Layer& cache = state.layers[index];

            layer.selfAttentionNorm.apply(x, normalised);
            layer.selfAttention.attendToItselfAdding(normalised, cache.selfKeys.view().rowBlock(0, total),
                                                     cache.selfValues.view().rowBlock(0, total), AttentionMask::causal,
                                                     attentionScratch, x);
            layer.crossAttentionNorm.apply(x, normalised);
            layer.crossAttention.attendAdding(normalised, cache.crossKeys, cache.crossValues, attentionScratch, x);
            layer.mlpNorm.apply(x, normalised);
            layer.mlp.applyAdding(normalised, hidden, x);
        }
        const MatrixView last = normalised.rowBlock(0, 1);
        finalNorm_.apply(x.rowBlock(count - 1, 1), last);
        multiplyStoredWeight(last, *tokenEmbedding_, {}, MatrixView(logits.data(), 1, vocabularySize_));
    });
    state.length = total;
    return logits;
}

} // namespace Speech
