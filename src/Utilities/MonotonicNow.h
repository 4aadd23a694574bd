#pragma once

#include <chrono>

// The steady clock's reading as a plain duration, the form in which key and input events carry
// their time stamps.
inline std::chrono::nanoseconds monotonicNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}
