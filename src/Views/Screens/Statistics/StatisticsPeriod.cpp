#include "Views/Screens/Statistics/StatisticsPeriod.h"

QString toRaw(StatisticsPeriod period)
{
    switch (period) {
    case StatisticsPeriod::week: return QStringLiteral("Week");
    case StatisticsPeriod::month: return QStringLiteral("Month");
    case StatisticsPeriod::year: return QStringLiteral("Year");
    }
    return {};
}

template <>
std::optional<StatisticsPeriod> fromRaw<StatisticsPeriod>(const QString& raw)
{
    return firstWithRaw<StatisticsPeriod>(raw, allStatisticsPeriods);
}

int daysBack(StatisticsPeriod period)
{
    switch (period) {
    case StatisticsPeriod::week: return 6;
    case StatisticsPeriod::month: return 29;
    case StatisticsPeriod::year: return 364;
    }
    return 0;
}
