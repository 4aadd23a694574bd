#include "Utilities/LocaleDateText.h"
#include "Utilities/RelativeDateText.h"
#include "Views/Screens/Home/PinnedTimeZone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

// A page shows dates and relative dates side by side: both follow Qt's default locale, whatever
// language the process environment names.
TEST(LocaleDateTextTest, DatesTakeTheLocaleThatRelativeDatesTake)
{
    const PinnedTimeZone utc("UTC");
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime moment(QDate(2026, 12, 15), QTime(17, 8), QTimeZone::utc());
    const QString date = LocaleDateText::abbreviatedDate(moment);
    const QString numeric = LocaleDateText::numericDateShortTime(moment);
    const QString yesterday = RelativeDateText::text(moment.addDays(-1), moment, RelativeDateText::Style::namedFull);
    QLocale::setDefault(previous);

    EXPECT_EQ(date, "15.12.2026");
    EXPECT_EQ(numeric, "15.12.26, 17:08");
    EXPECT_EQ(yesterday, "gestern");
    EXPECT_EQ(LocaleDateText::abbreviatedDate(moment, QLocale(QLocale::German)), date);
}
