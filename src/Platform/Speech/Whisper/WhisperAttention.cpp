#include "Platform/Speech/Whisper/WhisperAttention.h"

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
    key_.apply(source, keys);
    value_.apply(source, values);
}

template <typename KeysAndValues>
void WhisperAttention::attendTo(ConstMatrixView input, const KeysAndValues& keys, const KeysAndValues& values,
                                AttentionMask mask, const WhisperAttentionScratch& scratch, MatrixView residual) const
{
    query_.apply(input, scratch.queries);
    attention(scratch.queries, keys, values, headCount_, mask, scratch.mixed);
    out_.apply(scratch.mixed, residual, ProductOutput::add);
}

void WhisperAttention::attendAdding(ConstMatrixView input, ConstMatrixView keys, ConstMatrixView values,
                                    AttentionMask mask, const WhisperAttentionScratch& scratch,
                                    MatrixView residual) const
{
    attendTo(input, keys, values, mask, scratch, residual);
}

void WhisperAttention::attendAdding(ConstMatrixView input, const HalfMatrix& keys, const HalfMatrix& values,
                                    const WhisperAttentionScratch& scratch, MatrixView residual) const
{
    attendTo(input, keys, values, AttentionMask::none, scratch, residual);
}

} // namespace Speech
