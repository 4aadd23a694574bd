#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

struct SupportPlace;

// The one person or place a note is limited to ("For Anna", "In Mail"); a note without a scope
// holds generally. Knowledge review makes scopes from the place where disagreeing writing was seen.
struct KnowledgeScope {
    enum class Kind {
        person,
        place,
    };

    Kind kind = Kind::place;
    // The person's display name, or the app or kind of field; cleaned when the scope is made, taken
    // as stored when read.
    QString name;
    // The support key of the place the scope was made from.
    std::optional<QString> context;

    // The person written to, else the app, else the kind of field, else "this place"; a name that
    // cannot be used becomes "one person" or "one place", so it is always safe to show and to give
    // a model.
    static KnowledgeScope make(const SupportPlace& place);

    // "For Anna", "In Mail": for headings and list rows.
    QString label() const;
    // "for Anna", "in Mail": inside sentences.
    QString phrase() const;

    // A person's or place's name taken from the user's writing, made fit to store, show or give
    // to a model: flattened, then the fallback instead when nothing is left, when more than 40
    // user-visible characters are, when it looks like an e-mail address, a web address or a long
    // number (`KnowledgeLearning::isSafe`), or when it holds a colon.
    static QString cleaned(const QString& text, const QString& otherwise);

    // The text on one line: unsafe controls and line and paragraph separators become spaces, and
    // white space collapses to single spaces with none at the ends.
    static QString flattened(const QString& text);

    // C0 and C1 controls, DEL, and the invisible bidirectional marks, embeddings, overrides and
    // isolates, which could make a name read differently from what it holds.
    static bool isUnsafeControl(char32_t scalar);

    bool operator==(const KnowledgeScope&) const = default;
};

inline constexpr std::array<KnowledgeScope::Kind, 2> allKnowledgeScopeKinds {KnowledgeScope::Kind::person,
                                                                             KnowledgeScope::Kind::place};

QString toRaw(KnowledgeScope::Kind kind);
template <>
std::optional<KnowledgeScope::Kind> fromRaw<KnowledgeScope::Kind>(const QString& raw);

void to_json(Json::json& j, KnowledgeScope::Kind kind);
void from_json(const Json::json& j, KnowledgeScope::Kind& kind);

// An object with `kind`, `name` and, when present, `context`. An unknown kind, a missing name or a
// context that is not text fails the scope.
void to_json(Json::json& j, const KnowledgeScope& scope);
void from_json(const Json::json& j, KnowledgeScope& scope);
