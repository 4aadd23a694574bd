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
Matrix WhisperAttention::attendTo(ConstMatrixView input, const KeysAndValues& keys, const KeysAndValues& values,
                                  AttentionMask mask) const
{
    const Matrix queries = query_.apply(input);
    Matrix mixed(input.rows(), queries.columns());
    attention(queries, keys, values, headCount_, mask, mixed);
    return out_.apply(mixed);
}

Matrix WhisperAttention::attend(ConstMatrixView input, ConstMatrixView keys, ConstMatrixView values,
                                AttentionMask mask) const
{
    return attendTo(input, keys, values, mask);
}

Matrix WhisperAttention::attend(ConstMatrixView input, const HalfMatrix& keys, const HalfMatrix& values) const
{
    return attendTo(input, keys, values, AttentionMask::none);
}

Matrix WhisperAttention::attendToItself(ConstMatrixView input) const
{
    Matrix keys(input.rows(), key_.outputWidth());
    Matrix values(input.rows(), value_.outputWidth());
    projectKeysAndValues(input, keys, values);
    return attend(input, keys, values, AttentionMask::none);
}

} // namespace Speech
