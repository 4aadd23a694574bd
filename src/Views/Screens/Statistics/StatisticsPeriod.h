#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

// The spans the statistics page sums over, in the order of its buttons. The raw value is the
// button's title and the period's identity.
enum class StatisticsPeriod {
    week,
    month,
    year,
};

inline constexpr std::array<StatisticsPeriod, 3> allStatisticsPeriods {
    StatisticsPeriod::week,
    StatisticsPeriod::month,
    StatisticsPeriod::year,
};

QString toRaw(StatisticsPeriod period);
template <>
std::optional<StatisticsPeriod> fromRaw<StatisticsPeriod>(const QString& raw);

// How many calendar days the period reaches back from now: 6, 29 or 364.
int daysBack(StatisticsPeriod period);
