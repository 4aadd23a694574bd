#include "Models/TranscriptionEngineKind.h"

QString toRaw(TranscriptionEngineKind kind)
{
    switch (kind) {
    case TranscriptionEngineKind::whisper:
        return QStringLiteral("whisper");
    case TranscriptionEngineKind::parakeet:
        return QStringLiteral("parakeet");
    }
    return {};
}

template <>
std::optional<TranscriptionEngineKind> fromRaw<TranscriptionEngineKind>(const QString& raw)
{
    for (const auto kind : {TranscriptionEngineKind::whisper, TranscriptionEngineKind::parakeet}) {
        if (toRaw(kind) == raw) {
            return kind;
        }
    }
    return std::nullopt;
}
