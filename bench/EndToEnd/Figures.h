#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// The spread of a benchmark's measurements and the row that prints it.
namespace Figures {

inline double milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Spread {
    double median, least, most;
};

inline Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

inline void printRow(const char* name, const std::vector<double>& values, const char* unit, const char* note = "")
{
    if (values.empty()) {
        std::printf("  %-38s %s\n", name, "no value");
        return;
    }
    const Spread s = spread(values);
    std::printf("  %-38s %8.1f %s  [%.1f – %.1f]  %s\n", name, s.median, unit, s.least, s.most, note);
}

}
