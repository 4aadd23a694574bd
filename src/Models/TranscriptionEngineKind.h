#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <optional>

// The on-device engine that runs a speech model, stored as its raw text.
enum class TranscriptionEngineKind {
    whisper,
    parakeet,
};

QString toRaw(TranscriptionEngineKind kind);

// Nothing for a text that names no engine.
template <>
std::optional<TranscriptionEngineKind> fromRaw<TranscriptionEngineKind>(const QString& raw);
