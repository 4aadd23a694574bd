#pragma once

#include "Services/LLMPostProcessingError.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

// What a dictation rewrite answers: always a text to paste, and why it is not the model's.
struct LLMPostProcessingResult {
    QString text; // the model's rewrite when refined, otherwise the transcript unchanged
    bool refined = false;
    std::optional<LLMPostProcessingError> failure; // absent exactly when refined
    std::vector<QUuid> knowledgeUsed; // the notes whose lines made the rewrite; empty unless refined

    static LLMPostProcessingResult raw(const QString& text, std::optional<LLMPostProcessingError> failure)
    {
        return {text, false, std::move(failure), {}};
    }

    bool operator==(const LLMPostProcessingResult&) const = default;
};
