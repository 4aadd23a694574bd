#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// What a knowledge note is about. Stored by its raw value, the case name, which is also its
// identity; the declaration order is the order in which the screens list the kinds.
enum class KnowledgeKind {
    person,
    project,
    topic,
    goal,
    preference,
    habit,
    phrase,
};

inline constexpr std::array<KnowledgeKind, 7> allKnowledgeKinds {
    KnowledgeKind::person,     KnowledgeKind::project, KnowledgeKind::topic,  KnowledgeKind::goal,
    KnowledgeKind::preference, KnowledgeKind::habit,   KnowledgeKind::phrase,
};

QString toRaw(KnowledgeKind kind);
template <>
std::optional<KnowledgeKind> fromRaw<KnowledgeKind>(const QString& raw);

// The plural heading the knowledge screens show ("People").
QString title(KnowledgeKind kind);
// The one line under the heading.
QString explanation(KnowledgeKind kind);
// The name of the symbol shown beside the kind; the screens map it to an icon.
QString systemImage(KnowledgeKind kind);
// The singular name inside a guidance line ("person", "view").
QString singularTitle(KnowledgeKind kind);
// Goals, preferences, habits and wording: kinds about the writer in general rather than about
// someone or something named, which the index scores with floors of their own.
bool isGeneral(KnowledgeKind kind);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, KnowledgeKind kind);
void from_json(const Json::json& j, KnowledgeKind& kind);
