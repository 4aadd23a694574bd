#pragma once

#include "Views/Screens/Home/PinnedTimeZone.h"

#include <QLocale>

// American English and the UTC clock while it lives, for relative dates worded by the locale.
class EnglishInUtc {
public:
    EnglishInUtc() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~EnglishInUtc() { QLocale::setDefault(previous_); }
    EnglishInUtc(const EnglishInUtc&) = delete;
    EnglishInUtc& operator=(const EnglishInUtc&) = delete;

private:
    QLocale previous_;
    PinnedTimeZone zone_ {"UTC"};
};
