#pragma once

#include "Services/Learning/LanguageIdentifier.h"

// Answers with a set guess and remembers what it was asked, so tests decide what the platform
// would have said.
class FakeLanguageIdentifier final : public LanguageIdentifier {
public:
    explicit FakeLanguageIdentifier(std::optional<Guess> guess = std::nullopt)
        : guess(std::move(guess))
    {
    }

    std::optional<Guess> mostLikely(const QString& text, const QStringList& hints) const override
    {
        askedText = text;
        askedHints = hints;
        ++questions;
        return guess;
    }

    std::optional<Guess> guess;
    mutable QString askedText;
    mutable QStringList askedHints;
    mutable int questions = 0;
};
