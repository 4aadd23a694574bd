#pragma once

#include "Models/LearnedItem.h"
#include "Services/Transcription/TranscriptionLearning.h"
#include "Utilities/IcuRegex.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Applies the learned corrections of a language to a new transcript: active items change it, trial
// items are only noted where they would have matched. Pure: the caller keeps the compiled
// expressions. Any thread.
namespace LearnedCorrector {

// The corrected text with the applied corrections and trial predictions, in the order the items
// were tried.
using Result = TranscriptionLearning::Corrected;
// The compiled expression of a heard text, or none.
using ExpressionLookup = std::function<std::optional<IcuRegex>(const QString& heard)>;

// Longer heard texts are tried first and claim their words; every match is searched in the text
// as given, and the edits are made at the end, from the back. `language` must be normalised
// already: items compare it exactly.
Result apply(const QString& text, const std::vector<LearnedItem>& items, const QString& language, const QDateTime& now,
             const ExpressionLookup& expression);

// The heard words, matched literally and case-insensitively, with any white space between them
// and no letter or number of any script directly before or after; none without a word.
std::optional<IcuRegex> pattern(const QString& heard);

// The written form, with its first letter raised when the transcript began the match with a
// capital where the written form begins with a small letter ("Teh" → "The"); otherwise exactly
// as written.
QString casedReplacement(const QString& written, const QString& matched);

}
