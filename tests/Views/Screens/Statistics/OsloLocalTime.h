#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <ctime>

// The local clock of Oslo and English month names while it lives, for figures reckoned on the
// local calendar, and the earlier ones again after. Made before the dates it is to govern.
class OsloLocalTime {
public:
    OsloLocalTime()
    {
        qputenv("TZ", "Europe/Oslo");
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~OsloLocalTime()
    {
        if (previousZone_.isNull()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", previousZone_);
        }
        tzset();
        QLocale::setDefault(previousLocale_);
    }
    OsloLocalTime(const OsloLocalTime&) = delete;
    OsloLocalTime& operator=(const OsloLocalTime&) = delete;

    // That local day and time in Oslo.
    static QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute));
    }

private:
    QByteArray previousZone_ = qgetenv("TZ");
    QLocale previousLocale_;
};
