#pragma once

#include <QByteArray>
#include <ctime>
#include <memory>
#include <qglobal.h>
#include <unicode/timezone.h>

// The process's local time zone, for Qt and ICU alike, set to `zone` for the object's life.
class PinnedTimeZone {
public:
    explicit PinnedTimeZone(const char* zone)
        : previous_(qgetenv("TZ"))
        , hadPrevious_(qEnvironmentVariableIsSet("TZ"))
        , previousIcu_(icu::TimeZone::createDefault())
    {
        set(zone);
    }
    ~PinnedTimeZone()
    {
        if (hadPrevious_) {
            qputenv("TZ", previous_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
        icu::TimeZone::adoptDefault(previousIcu_.release());
    }
    PinnedTimeZone(const PinnedTimeZone&) = delete;
    PinnedTimeZone& operator=(const PinnedTimeZone&) = delete;

private:
    static void set(const char* zone)
    {
        qputenv("TZ", zone);
        tzset();
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    }

    QByteArray previous_;
    bool hadPrevious_;
    std::unique_ptr<icu::TimeZone> previousIcu_;
};
