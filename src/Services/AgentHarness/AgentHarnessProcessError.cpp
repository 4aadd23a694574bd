#include "Services/AgentHarness/AgentHarnessProcessError.h"

#include <cstring>

namespace {

std::string describe(AgentHarnessProcessError::Case errorCase, std::optional<int32_t> code)
{
    switch (errorCase) {
    case AgentHarnessProcessError::Case::launchFailed:
        return "The process could not be started: " + std::string(std::strerror(code.value_or(0)));
    case AgentHarnessProcessError::Case::timedOut: return "The process did not finish in time.";
    case AgentHarnessProcessError::Case::outputTooLarge: return "The process wrote more output than is accepted.";
    }
    return {};
}

}

AgentHarnessProcessError::AgentHarnessProcessError(Case errorCase)
    : AgentHarnessProcessError(errorCase, std::nullopt)
{
}

AgentHarnessProcessError AgentHarnessProcessError::launchFailed(int32_t code)
{
    return AgentHarnessProcessError(Case::launchFailed, code);
}

AgentHarnessProcessError::AgentHarnessProcessError(Case errorCase, std::optional<int32_t> code)
    : case_(errorCase)
    , code_(code)
    , description_(describe(errorCase, code))
{
}
