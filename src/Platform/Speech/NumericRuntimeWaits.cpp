#include "Platform/Speech/NumericRuntimeWaits.h"

#include <cstdlib>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

namespace Speech {

namespace {

constexpr const char* spinCountVariable = "GOMP_SPINCOUNT";
// Looks before a waiting thread sleeps: tens of microseconds, about as long as the numeric
// team's own barrier looks, and longer than the serial work between two of a window's products.
constexpr const char* spinCount = "2000";
// Beside the count, so the started-again program can tell the count it added from the user's.
constexpr const char* addedMarker = "TARVIK_ADDED_GOMP_SPINCOUNT";

void forgetAddedCount()
{
    ::unsetenv(spinCountVariable);
    ::unsetenv(addedMarker);
}

// The started path and headers the kernel gave are this program's own: a dynamic loader run as a
// program hands its own on, unless it puts the program's in their place (as glibc's does). The
// first object the loader lists is the program.
bool startedAsThisProgram()
{
    const ElfW(Phdr)* programHeaders = nullptr;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            *static_cast<const ElfW(Phdr)**>(found) = info->dlpi_phdr;
            return 1;
        },
        &programHeaders);
    return programHeaders != nullptr && reinterpret_cast<unsigned long>(programHeaders) == ::getauxval(AT_PHDR);
}

} // namespace

void restartWithShortNumericWaits(char** argv)
{
    if (std::getenv(addedMarker) != nullptr) {
        // The runtime has read the count by now.
        forgetAddedCount();
        return;
    }
    if (std::getenv(spinCountVariable) != nullptr || std::getenv("OMP_WAIT_POLICY") != nullptr) {
        return;
    }
    // The path as the program was started, so the process keeps the name it was started under
    // (the kernel names a process after the path it ran, and "/proc/self/exe" names it "exe").
    const auto* startedAs = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    if (startedAs == nullptr || !startedAsThisProgram()) {
        return;
    }
    if (::setenv(spinCountVariable, spinCount, 1) == 0 && ::setenv(addedMarker, "1", 1) == 0) {
        ::execv(startedAs, argv);
    }
    forgetAddedCount();
}

} // namespace Speech
