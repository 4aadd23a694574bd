#include "Platform/Speech/NumericRuntimeWaits.h"

#include <cstdlib>
#include <unistd.h>

namespace Speech {

namespace {

// Looks before a waiting thread sleeps: tens of microseconds, about as long as the numeric
// team's own barrier looks, and longer than the serial work between two of a window's products.
constexpr const char* spinCount = "2000";

} // namespace

void restartWithShortNumericWaits(char** argv)
{
    if (std::getenv("GOMP_SPINCOUNT") != nullptr || std::getenv("OMP_WAIT_POLICY") != nullptr) {
        return;
    }
    if (::setenv("GOMP_SPINCOUNT", spinCount, 1) != 0) {
        return;
    }
    ::execv("/proc/self/exe", argv);
}

} // namespace Speech
