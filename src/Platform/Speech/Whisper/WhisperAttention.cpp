#include "Platform/Speech/Whisper/WhisperAttention.h"

#include "Platform/Speech/NumericThreads.h"

#include <stdexcept>
#include <vector>

namespace Speech {

WhisperAttention::WhisperAttention(const WhisperModelFile& file, const std::string& prefix, int headCount)
    : query_(file, prefix + ".query")
    , key_(file, prefix + ".key", false)
    , value_(file, prefix + ".value")
    , out_(file, prefix + ".out")
    , headCount_(static_cast<std::size_t>(headCount))
{
}

void WhisperAttention::projectKeysAndValues(ConstMatrixView source, MatrixView keys, MatrixView values,
                                            Matrix* widenedWeight) const
{
    WhisperLinear::applyEach(source, {{key_, keys}, {value_, values}}, widenedWeight);
}

template <typename HeadTask>
void WhisperAttention::byHead(const HeadTask& task) const
{
    const std::size_t headWidth = query_.outputWidth() / headCount_;
    onNumericThreads(true, [&] {
        std::vector<float> scores;
        shareOutOnNumericThreads(headCount_, [&](std::size_t firstHead, std::size_t endHead) {
            for (std::size_t head = firstHead; head < endHead; ++head) {
                task(head * headWidth, headWidth, scores);
            }
        });
    });
}

void WhisperAttention::attendToItselfAdding(ConstMatrixView input, MatrixView keys, MatrixView values,
                                            AttentionMask mask, const WhisperAttentionScratch& scratch,
                                            MatrixView residual) const
{
    if (keys.rows() < input.rows() || values.rows() != keys.rows()) {
        throw std::invalid_argument("Self-attention needs a key and value row for each of its input rows");
    }
    const std::size_t first = keys.rows() - input.rows();
    const MatrixView newKeys = keys.rowBlock(first, input.rows());
    const MatrixView newValues = values.rowBlock(first, input.rows());
    if (input.rows() <= WhisperLinear::storedWeightRowLimit) {
        byHead([&](std::size_t firstColumn, std::size_t headWidth, std::vector<float>& scores) {
            query_.applyOutputs(input, firstColumn, scratch.queries.columnBlock(firstColumn, headWidth));
            key_.applyOutputs(input, firstColumn, newKeys.columnBlock(firstColumn, headWidth));
            value_.applyOutputs(input, firstColumn, newValues.columnBlock(firstColumn, headWidth));
            attendOneHead(scratch.queries.columnBlock(firstColumn, headWidth), keys, values, firstColumn, mask,
                          scratch.mixed.columnBlock(firstColumn, headWidth), scores);
        });
    } else {
        WhisperLinear::applyEach(input, {{query_, scratch.queries}, {key_, newKeys}, {value_, newValues}},
                                 scratch.widenedWeight);
        attention(scratch.queries, keys, values, headCount_, mask, scratch.mixed, scratch.scores);
    }
    out_.apply(scratch.mixed, residual, ProductOutput::add, scratch.widenedWeight);
}

void WhisperAttention::attendAdding(ConstMatrixView input, const HalfMatrix& keys, const HalfMatrix& values,
                                    const WhisperAttentionScratch& scratch, MatrixView residual) const
{
    if (input.rows() <= WhisperLinear::storedWeightRowLimit) {
        if (scratch.keyStretches == nullptr) {
            throw std::invalid_argument("A decoder step's cross-attention needs room for its stretches of keys");
        }
        scratch.keyStretches->attend(
            input.rows(),
            [&](std::size_t firstColumn, MatrixView queries) { query_.applyOutputs(input, firstColumn, queries); },
            keys, values, headCount_, scratch.mixed);
    } else {
        query_.apply(input, scratch.queries);
        attention(scratch.queries, keys, values, headCount_, AttentionMask::none, scratch.mixed);
    }
    out_.apply(scratch.mixed, residual, ProductOutput::add);
}

} // namespace Speech
