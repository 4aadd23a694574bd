#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// Where an observation behind a note came from: a message the writer typed and sent, or a
// dictation the writer spoke and then edited. Stored by its raw value, the case name.
enum class KnowledgeSource {
    typed,
    dictated,
};

inline constexpr std::array<KnowledgeSource, 2> allKnowledgeSources {KnowledgeSource::typed, KnowledgeSource::dictated};

QString toRaw(KnowledgeSource source);
template <>
std::optional<KnowledgeSource> fromRaw<KnowledgeSource>(const QString& raw);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, KnowledgeSource source);
void from_json(const Json::json& j, KnowledgeSource& source);
