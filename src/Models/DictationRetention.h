#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

class DefaultsStore;

// How long dictations stay in the history: for a number of days, as the newest so many, or until
// the user deletes them. Stored by its raw value; the declaration order is the order of the
// choices.
enum class DictationRetention {
    sevenDays,
    fourteenDays,
    thirtyDays,
    ninetyDays,
    oneYear,
    last100,
    last500,
    last1000,
    always,
};

inline constexpr std::array<DictationRetention, 9> allDictationRetentions {
    DictationRetention::sevenDays,  DictationRetention::fourteenDays, DictationRetention::thirtyDays,
    DictationRetention::ninetyDays, DictationRetention::oneYear,      DictationRetention::last100,
    DictationRetention::last500,    DictationRetention::last1000,     DictationRetention::always,
};

inline constexpr DictationRetention defaultDictationRetention = DictationRetention::fourteenDays;
inline constexpr const char* dictationRetentionKey = "historyRetention";

QString toRaw(DictationRetention retention);
// Exactly the raw values ("days7", "entries100", "always", …), case-sensitively.
template <>
std::optional<DictationRetention> fromRaw<DictationRetention>(const QString& raw);

QString title(DictationRetention retention);
// The number of calendar days kept, for the choices by age.
std::optional<int> days(DictationRetention retention);
// The number of newest dictations kept, for the choices by count.
std::optional<int> entries(DictationRetention retention);

// The stored choice; the default when none is stored or it is no raw value.
DictationRetention loadDictationRetention(const DefaultsStore& defaults);
