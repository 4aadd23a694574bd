#pragma once

#include "Models/LLMPostProcessingConfiguration.h"
#include "Services/Learning/RefinementGuidance.h"

#include <QString>
#include <optional>

// The yardstick a candidate style guide is judged by: word edits per hundred words between a
// rewrite and what the writer kept, summed up over held-out samples into a verdict; and the hash
// of a rewriting setup that tells whether a kept rewrite was made under today's conditions. Pure
// functions, any thread.
namespace StyleGuideLearning {

// Scores of the held-out samples rewritten without and with a candidate guide.
struct Comparison {
    double before = 0;
    double after = 0;
    // Pairs whose score went down, or up, by more than 0.001.
    qsizetype improved = 0;
    qsizetype worsened = 0;
    qsizetype samples = 0;

    bool operator==(const Comparison&) const = default;
};

// More words than this on either side of a score are not aligned, so such a pair has no score.
inline constexpr qsizetype scoredWordLimit = 600;

// The text trimmed, each line feed a word "¶" of its own, so line structure counts as edits.
QString marked(const QString& text);

// Word edits, comparing words exactly, per 100 words of the kept text: 0 for the same words in
// the same order; 100 for any output against a kept text without words. Nothing when either
// marked text has more than `scoredWordLimit` words: callers leave such a pair out.
std::optional<double> score(const QString& output, const QString& finished);

// The scores paired by position, up to the shorter list.
Comparison compare(const std::vector<double>& before, const std::vector<double>& after);

// Enough pairs (2 for a first guide, else 3), a mean at least one edit per hundred words better,
// and fewer pairs worse than better.
bool accepts(const Comparison& comparison, bool firstGuide);

// 64-bit FNV-1a, in lower-case hex, of everything that shapes a rewrite: provider, model, mode,
// the app's instruction, the language and the learned guidance (without guidance, empty parts).
// Example identifiers count only for a local provider, whose prompt carries the examples.
QString fingerprint(const LLMPostProcessingConfiguration& configuration, const std::optional<QString>& bundleIdentifier,
                    const QString& language, const RefinementGuidance* guidance);

}
