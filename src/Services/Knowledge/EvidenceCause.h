#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

struct WrittenMessage;

// What kind of event an observation behind a note was. Stored by its raw value, the case name.
enum class EvidenceCause {
    message, // a message the writer typed
    dictation,
    suggestionTaken,
    suggestionChanged, // taken, then changed before the message was sent
    turnedDown, // turned down, or taken and then removed
    draftNotUsed, // the writer wrote their own text instead of a draft that was offered
    consolidation, // only ever set by knowledge review
    check, // only ever set by knowledge review's with-and-without check
};

inline constexpr std::array<EvidenceCause, 8> allEvidenceCauses {
    EvidenceCause::message,           EvidenceCause::dictation,  EvidenceCause::suggestionTaken,
    EvidenceCause::suggestionChanged, EvidenceCause::turnedDown, EvidenceCause::draftNotUsed,
    EvidenceCause::consolidation,     EvidenceCause::check,
};

QString toRaw(EvidenceCause cause);
template <>
std::optional<EvidenceCause> fromRaw<EvidenceCause>(const QString& raw);

// The cause of a finished message: a dictation is always `dictation`; a typed message is told by
// the most telling of its suggestions (a changed one before an unused draft, before one turned
// down, before one taken as it was), and is a plain `message` without any.
EvidenceCause evidenceCauseOf(const WrittenMessage& message);

// A single string, the raw value; an unknown raw value fails the enclosing record.
void to_json(Json::json& j, EvidenceCause cause);
void from_json(const Json::json& j, EvidenceCause& cause);
