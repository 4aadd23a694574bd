#include "Views/Screens/Statistics/DailyWordCount.h"

#include <QLocale>

QString DailyWordCount::dateString() const
{
    return QLocale().toString(date.toLocalTime().date(), isMonthly ? QStringLiteral("MMM") : QStringLiteral("MMM d"));
}
