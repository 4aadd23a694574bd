#pragma once

#include "Models/LLMProvider.h"

#include <QString>
#include <optional>
#include <stdexcept>

// The one error of every language-model request: rewrites, completions, model lists, the
// connection test, local model management and the agent tools. Each carries a full sentence
// for settings pages and logs, and a short status naming the provider for the recorder pill.
class LLMPostProcessingError : public std::exception {
public:
    enum class Case {
        requestFailed,
        disabled,
        missingModel,
        missingAPIKey,
        unsafeEndpoint,
        invalidEndpoint,
        unavailable,
        invalidResponse,
        rejectedOutput,
        truncatedOutput,
        inputExceedsContext,
        timedOut,
        connectionVerificationFailed,
        cloudConnectionUnverified,
        writingContextCloudConsentRequired,
        harnessNotFound,
        harnessUnsupported,
        harnessSignInRequired,
        harnessModelUnavailable,
        harnessUsageLimit,
        harnessNoResponse,
        harnessFailed,
    };

    // Every case but requestFailed, which carries its HTTP status.
    explicit LLMPostProcessingError(Case errorCase);
    static LLMPostProcessingError requestFailed(int statusCode);

    Case errorCase() const { return case_; }
    // The HTTP status of requestFailed; nothing for the other cases.
    std::optional<int> statusCode() const { return statusCode_; }

    QString errorDescription() const;
    QString fallbackStatusMessage(LLMProvider provider) const;
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const LLMPostProcessingError& other) const
    {
        return case_ == other.case_ && statusCode_ == other.statusCode_;
    }

private:
    LLMPostProcessingError(Case errorCase, std::optional<int> statusCode);

    Case case_;
    std::optional<int> statusCode_;
    std::string description_;
};
