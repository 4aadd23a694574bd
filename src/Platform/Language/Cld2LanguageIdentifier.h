#pragma once

#include "Services/Learning/LanguageIdentifier.h"

// Language identification by CLD2, which needs no model files and is safe on any thread. It
// answers only when it calls its result reliable, with the share of the text in the language as
// the probability; a language it does not know is no answer.
class Cld2LanguageIdentifier final : public LanguageIdentifier {
public:
    std::optional<Guess> mostLikely(const QString& text, const QStringList& hints) const override;
};
