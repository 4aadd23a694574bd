#include "Platform/Speech/Whisper/WhisperAttention.h"

#include <stdexcept>

namespace Speech {

WhisperAttention::WhisperAttention(const WhisperModelFile& file, const std::string& prefix, int headCount)
    : query_(file, prefix + ".query")
    , key_(file, prefix + ".key", false)
    , value_(file, prefix + ".value")
    , out_(file, prefix + ".out")
    , headCount_(static_cast<std::size_t>(headCount))
{
}

void WhisperAttention::projectKeysAndValues(ConstMatrixView source, MatrixView keys, MatrixView values) const
{
    WhisperLinear::applyEach(source, {{key_, keys}, {value_, values}});
}

void WhisperAttention::attendToItselfAdding(ConstMatrixView input, MatrixView keys, MatrixView values,
                                            AttentionMask mask, const WhisperAttentionScratch& scratch,
                                            MatrixView residual) const
{
    if (keys.rows() < input.rows() || values.rows() != keys.rows()) {
        throw std::invalid_argument("Self-attention needs a key and value row for each of its input rows");
    }
    const std::size_t first = keys.rows() - input.rows();
    WhisperLinear::applyEach(input,
                             {{query_, scratch.queries},
                              {key_, keys.rowBlock(first, input.rows())},
                              {value_, values.rowBlock(first, input.rows())}},
                             scratch.widenedWeight);
    attention(scratch.queries, keys, values, headCount_, mask, scratch.mixed, scratch.scores);
    out_.apply(scratch.mixed, residual, ProductOutput::add, scratch.widenedWeight);
}

void WhisperAttention::attendAdding(ConstMatrixView input, const HalfMatrix& keys, const HalfMatrix& values,
                                    const WhisperAttentionScratch& scratch, MatrixView residual) const
{
    query_.apply(input, scratch.queries);
    attention(scratch.queries, keys, values, headCount_, AttentionMask::none, scratch.mixed);
    out_.apply(scratch.mixed, residual, ProductOutput::add);
}

} // namespace Speech
