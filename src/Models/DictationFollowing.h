#pragma once

#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// Why following a pasted dictation in its field stopped. Stored by its raw value, the case name.
enum class DictationFollowing {
    sent,
    removed,
    changed,
    timeLimit,
    fieldClosed,
    anotherPaste,
    tooManyFields,
    notFound,
};

inline constexpr std::array<DictationFollowing, 8> allDictationFollowings {
    DictationFollowing::sent,          DictationFollowing::removed,     DictationFollowing::changed,
    DictationFollowing::timeLimit,     DictationFollowing::fieldClosed, DictationFollowing::anotherPaste,
    DictationFollowing::tooManyFields, DictationFollowing::notFound,
};

QString toRaw(DictationFollowing following);
// Exactly the raw values, case-sensitively; a reason from a later version of the app gives none.
template <>
std::optional<DictationFollowing> fromRaw<DictationFollowing>(const QString& raw);

// The sentence shown with the history entry: one for when a final text of the user's was kept,
// one for when nothing was learned.
QString summary(DictationFollowing following, bool kept);

void to_json(Json::json& j, DictationFollowing following);
// An unknown raw value fails the enclosing record.
void from_json(const Json::json& j, DictationFollowing& following);
