#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// The failures of the process runner. They carry no sentence for the user: each caller turns
// them into a failure of its own.
class AgentHarnessProcessError : public std::exception {
public:
    enum class Case {
        // The child did not start; code() is the system error number.
        launchFailed,
        // The run's time-out expired before any other outcome.
        timedOut,
        // Standard output grew beyond the run's limit.
        outputTooLarge,
    };

    explicit AgentHarnessProcessError(Case errorCase);
    static AgentHarnessProcessError launchFailed(int32_t code);

    Case errorCase() const { return case_; }
    // The error number of launchFailed; nothing for the other cases.
    std::optional<int32_t> code() const { return code_; }

    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const AgentHarnessProcessError& other) const
    {
        return case_ == other.case_ && code_ == other.code_;
    }

private:
    AgentHarnessProcessError(Case errorCase, std::optional<int32_t> code);

    Case case_;
    std::optional<int32_t> code_;
    std::string description_;
};
