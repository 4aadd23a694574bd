#pragma once

#include "Models/RawValue.h"
#include "Models/StyleTrait.h"
#include "Utilities/Json.h"

#include <QString>
#include <array>
#include <optional>

// The habits measured style counts, without any language model. Stored by its case name; the
// declaration order is the order of every walk over all habits.
enum class MeasuredTrait {
    language,
    greeting,
    signOff,
    length,
    paragraphBreaks,
    bulletLists,
    finalPeriod,
    initialCapital,
    exclamation,
    emoji,
};

inline constexpr std::array<MeasuredTrait, 10> allMeasuredTraits {
    MeasuredTrait::language,    MeasuredTrait::greeting,        MeasuredTrait::signOff,
    MeasuredTrait::length,      MeasuredTrait::paragraphBreaks, MeasuredTrait::bulletLists,
    MeasuredTrait::finalPeriod, MeasuredTrait::initialCapital,  MeasuredTrait::exclamation,
    MeasuredTrait::emoji,
};

QString toRaw(MeasuredTrait trait);
template <>
std::optional<MeasuredTrait> fromRaw<MeasuredTrait>(const QString& raw);

// The measured trait of an older style-profile habit, which has one of the same name.
MeasuredTrait measuredTrait(StyleTrait trait);

// The key a level counts the trait under: "language" for the language itself, which spans
// languages; otherwise the language code, a full stop and the stored name ("en.finalPeriod").
QString key(MeasuredTrait trait, const QString& language);
bool spansLanguages(MeasuredTrait trait);
// Counted as "yes" or "no", which chooses the smoothing of its shares.
bool isBinary(MeasuredTrait trait);
bool isFormat(MeasuredTrait trait);
// Counted as phrase templates: greetings and sign-offs.
bool isPhrase(MeasuredTrait trait);
