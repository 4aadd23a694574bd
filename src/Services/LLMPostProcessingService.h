#pragma once

#include "Models/LocalLLMGenerationSettings.h"

#include <QString>
#include <optional>

// The rewriting service. These operations assemble a rewrite's instruction and judge the
// model's reply; they are pure, cheap and independent of the text's language.
class LLMPostProcessingService {
public:
    // The base with the language line after a blank line, when a speech language is known.
    static QString prompt(const QString& base, const std::optional<QString>& transcriptionLanguageCode);
    // The base with the learned section after a blank line, when there is one.
    static QString prompt(const QString& base, const QString& learned);

    // Whether a request stays inside a local model's context window, one UTF-8 byte counted
    // as one token so that no tokenizer has to run.
    static bool inputFitsContext(const QString& transcript, const QString& prompt, const LocalLLMGenerationSettings& settings);

    // A reply that is not empty and not runaway long, in characters as the user sees them.
    static bool isSafeOutput(const QString& output, const QString& transcript);

    // Whether the output is within a small edit distance of the transcript, in Unicode scalars.
    static bool isCloseEdit(const QString& output, const QString& transcript);

    // Whether the reply was copied from the writing context rather than made from the dictation.
    static bool copiesReference(const QString& output, const QString& transcript, const QString& reference);

    // The English name of a language code, or the code in upper case when none is known.
    static QString languageName(const QString& languageCode);
};
