#pragma once

#include <QString>
#include <array>

// Why a learned item was retired. An item stores the sentence, not the case, and the screens
// show whatever sentence is stored.
enum class RetiredReason {
    removedByUser,
    madeDictionaryRule,
    undoneTwice,
    misfired, // it appeared where the user had not said it
    originalKept, // later dictations kept the wording a trial item would have changed
    // The only reason an item comes back from: it returns to trial when seen again.
    notSeenForSixMonths,
};

inline constexpr std::array<RetiredReason, 6> allRetiredReasons {
    RetiredReason::removedByUser, RetiredReason::madeDictionaryRule, RetiredReason::undoneTwice,
    RetiredReason::misfired,      RetiredReason::originalKept,       RetiredReason::notSeenForSixMonths,
};

// The sentence shown to the user for a retired item.
QString sentence(RetiredReason reason);
