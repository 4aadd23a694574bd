#pragma once

#include <QtGlobal>
#include <cmath>

// A length in seconds as whole seconds, cut toward zero; one that is no finite number of seconds
// within 64 bits counts as 0, so a damaged stored length still reads as a length.
inline qint64 wholeSeconds(double seconds)
{
    // 2^63: the first whole number past what 64 bits hold.
    constexpr double beyond64Bits = 9223372036854775808.0;
    return std::isfinite(seconds) && std::abs(seconds) < beyond64Bits ? static_cast<qint64>(seconds) : 0;
}
