#pragma once

#include "Services/LLMPostProcessingError.h"
#include "Support/AwaitTask.h"

#include <optional>

// The case a task fails with, or nothing when it succeeds; any other error escapes to the test.
template <typename T>
std::optional<LLMPostProcessingError::Case> llmErrorCaseOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const LLMPostProcessingError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}
