#include "Models/TranscriptionEngineKind.h"

QString toRaw(TranscriptionEngineKind kind)
{
    switch (kind) {
    case TranscriptionEngineKind::whisper: return QStringLiteral("whisper");
    case TranscriptionEngineKind::parakeet: return QStringLiteral("parakeet");
    }
    return {};
}

template <>
std::optional<TranscriptionEngineKind> fromRaw<TranscriptionEngineKind>(const QString& raw)
{
    return firstWithRaw<TranscriptionEngineKind>(raw,
                                                 {TranscriptionEngineKind::whisper, TranscriptionEngineKind::parakeet});
}
