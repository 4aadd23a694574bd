#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/MeasuredTrait.h"
#include "Services/Learning/LanguageIdentifier.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

// Measuring one finished message without a language model: its language, how it opens and signs
// off, its length and six yes-or-no habits of form, each value with the weight it counts with.
// Pure functions, any thread.
namespace StyleMeasure {

struct Measurement {
    // The detected language, or else the normalised fallback language.
    std::optional<QString> language;
    std::map<MeasuredTrait, QString> values;
    // 1.0, or 0.25 for a habit of form the pasted text already had and the user merely kept.
    std::map<MeasuredTrait, double> weights;

    bool operator==(const Measurement&) const = default;
};

// Search fields and code editors measure nothing; slides and terminals no greeting or sign-off.
bool measures(MeasuredTrait trait, InterfaceSurface surface);

// An emoji shown as a picture, the emoji variation selector, or a text emoticon such as ":)" or
// ";-P" that is not glued to a word.
bool containsEmoji(const QString& text);

// The values of a trimmed text of `words` words: the habits of form it allows a judgement on and
// its length; from 3 words emoji and exclamation marks; from 6 words greeting and sign-off.
std::map<MeasuredTrait, QString> values(const QString& text, qsizetype words, const std::optional<QString>& recipient,
                                        const std::optional<QString>& writer);

// The measurement of a message written in a field of the given kind to `recipient` by `writer`.
// `baseline` is what a dictation pasted before the user's edits; a message with `structure`
// false took in suggested text and measures nothing.
Measurement measure(const QString& text, InterfaceSurface surface, const std::optional<QString>& recipient,
                    const std::optional<QString>& writer, const std::optional<QString>& baseline, bool structure,
                    const QStringList& languageHints, const std::optional<QString>& fallbackLanguage,
                    const LanguageIdentifier& identifier = LanguageIdentifier::standard());

}
